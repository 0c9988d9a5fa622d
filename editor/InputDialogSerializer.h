#pragma once

#include <cmath>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "engine/Vector3.h"

#include <list>
#include <vector>

class CInputDialog;

// One recorded value of a listing; only the slot of its own kind means anything. The rows of the dialog
// edit these slots, so entries never move once made.
struct DialogEntry {
    enum Kind { FLOAT = 0, INT = 1, BOOL = 2, COLOR = 3, VECTOR = 4, STRING = 5, QUATERNION = 6, CHILD = 7 };
    int kind = INT;
    float floatValue = 0.0f;
    // What the object held as the last reading pass gave it floatValue; NaN once a refresh has compared it.
    float floatBefore = NAN;
    int intValue = 0;
    bool boolValue = false;
    Color colorValue;
    Vector3 vectorValue;
    Quaternion quaternionValue;
    String stringValue;
    String name;
};

// Turns an object's listing into the rows of a settings dialog (writing), and later writes the edited
// values back by running the same listing again (reading). Hints shape the rows: "hide", "angle",
// "combobox [..]", "filename [..]", "popup", "notitle" and "changed", scoped by "once", "section",
// "children" or "child".
class InputDialogSerializer : public Serializer
{
public:
    explicit InputDialogSerializer(CInputDialog* dialog) : dialog(dialog), cursor(entries.end()) {}
    ~InputDialogSerializer() override;

    using Serializer::Value;
    bool IsWriting() override { return writing || refreshing; }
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
    void Hint(const char* hint, const char* extra) override;

    void SetWriting(bool on) { writing = on; }
    // After a reading pass: the object's listing runs once more as writing, and every entry takes the value the
    // object holds now. The names of the int, bool and text entries whose value the object did not keep, in
    // listing order.
    std::vector<String> Refresh(Object* object);
    // The last refresh met every recorded value once and found an entry for every value listed: the object's
    // listing still has the shape of the dialog.
    bool LinedUp() const;
    bool HasChanged() const { return changed; }
    // The cursor to the first entry; hints and the changed flag are dropped, the entries stay.
    void Rewind();
    // Puts the cursor on the entry of that name within the current section's range.
    bool FindEntry(const char* name);
    // The index of the first hint in force of the kind, or -1.
    int FindHint(const char* kind) const;
    void ExpireHints();

    int GetDepth() const { return depth; }

private:
    struct HintRecord {
        String text;
        int depth;
    };

    DialogEntry& Append(int kind, const char* name);
    bool Has(const char* kind) const { return FindHint(kind) >= 0; }
    // The entry at the cursor for a value being read, the cursor moved past it; null when not found.
    DialogEntry* Take(const char* name);
    // Reading: the value from the entry's slot. Refreshing: the slot from the value, and for the noted kinds
    // the entry's name when they differ.
    template <class T> void Exchange(T& slot, T& value);
    template <class T> void ExchangeNoted(const DialogEntry& entry, T& slot, T& value);

    CInputDialog* dialog;
    bool writing = false;
    bool refreshing = false;
    std::vector<String> notKept;
    int missed = 0;
    size_t taken = 0;
    std::list<DialogEntry> entries;
    std::list<DialogEntry>::iterator cursor;
    std::vector<HintRecord> hints;
    bool changed = false;
    int depth = 0;
};

// The items of a "combobox [A][B]" hint: the texts between brackets, in order.
std::vector<String> ComboBoxItems(const String& hint);
// The filter of a "filename [..]" hint, or "All|*.*||" without brackets.
String FilenameFilter(const String& hint);
