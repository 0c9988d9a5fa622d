#pragma once

#include "engine/Serializer.h"
#include "engine/String.h"

#include <vector>

class File;

// Writes and reads settings text: a section is "[Type] "name"" with its lines in braces, each value a line
// of its quoted name and the value, indented four blanks per open section. A reading serializer parses one
// top-level section at construction, from the file's current position, and leaves the file after it, so a
// file of several objects is read by one serializer per object, constructed in turn.
class AsciiSerializer : public Serializer
{
public:
    // The file stays the caller's to close; a reader names it (source) in its warnings about values it refuses.
    AsciiSerializer(File* file, bool writing, const char* source = nullptr);

    bool IsWriting() override { return writing; }

    using Serializer::Value;
    void Value(const char* name, Quaternion* value) override;
    void Value(const char* name, Color* value) override;
    void Value(const char* name, Vector3* value) override;
    void Value(const char* name, String* value) override;
    void Value(const char* name, bool* value) override;
    void Value(const char* name, float* value) override;
    void Value(const char* name, int* value) override;
    void Value(const char* name, Object* child) override;

    void BeginSection(const char* typeName, const char* name) override;
    void EndSection() override;
    void Comment(const char* text) override;

    // Searches the whole current section, nested sections included, whatever the order of the lookups.
    bool FindEntry(const char* name);
    // The name "***BADHACK***" matches the section at the cursor by its type alone.
    bool FindSection(const char* typeName, const char* name);

private:
    enum EntryKind { VALUE_ENTRY, SECTION_ENTRY, END_ENTRY };

    struct Entry {
        EntryKind kind;
        String key;   // the value's or the section's name
        String value; // the rest of a value line after its key, or the section's type
        int depth;
    };

    void Parse();
    void ParseLine(const char* line, int& depth);
    void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The value text of the named entry, moving the cursor past it; null when the entry is missing.
    const String* ReadValue(const char* name);
    // The first count numbers of the text ("%f"; missing ones 0); false, with a warning and nothing stored, when
    // one is not finite, which no field may take.
    bool ReadFloats(const char* name, const String& text, float* numbers, int count);
    void Refuse(const char* name, const String& text, const char* why);
    bool Matches(int at, EntryKind kind, const char* key, const char* type) const;
    // The run search: back to the start of the run of entries at the cursor's depth or deeper, then forward
    // through it; the last entry is never examined.
    bool Search(EntryKind kind, const char* key, const char* type);

    std::vector<Entry> entries;
    File* file;
    bool writing;
    String source;
    int indentation = 0;
    int cursor = 0;
};
