/*
 * Stands in for a real serializer in the tests: it records what a page sends and, when reading,
 * feeds prepared texts back. String, int and float values pass through Take as text and are listed
 * afterwards, so the listing shows the value after any replacement. A test fills values before a
 * reading pass and compares listing after a writing one.
 */
#pragma once

#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/String.h"

#include <map>
#include <string>
#include <vector>

// Lists every call as a line of text; reading takes values by key from a table (a missing key leaves the
// value as it is).
class ListingSerializer : public Serializer
{
public:
    explicit ListingSerializer(bool writing) : writing(writing) {}

    bool IsWriting() override { return writing; }
    void Value(const char* name, Quaternion*) override { listing.push_back(name); }
    void Value(const char* name, Color*) override { listing.push_back(name); }
    void Value(const char* name, Vector3*) override { listing.push_back(name); }
    void Value(const char* name, String* value) override
    {
        Take(name, *value);
        listing.push_back(std::string(name) + "=" + static_cast<const std::string&>(*value));
    }
    void Value(const char* name, bool* value) override
    {
        int number = *value;
        // Goes through the int overload, which also lists it: true appears as name=1, and a table
        // entry must be a number.
        Value(name, &number);
        *value = number != 0;
    }
    void Value(const char* name, float* value) override
    {
        std::string text = std::to_string(*value);
        Take(name, text);
        *value = std::stof(text);
        // std::to_string gives six decimals, so 1.0f is listed as 1.000000.
        listing.push_back(std::string(name) + "=" + std::to_string(*value));
    }
    void Value(const char* name, int* value) override
    {
        std::string text = std::to_string(*value);
        Take(name, text);
        *value = std::stoi(text);
        listing.push_back(std::string(name) + "=" + text);
    }
    void Value(const char* name, Object* child) override
    {
        listing.push_back(std::string("child ") + name);
        // The child lists itself here, so its lines follow the child line directly.
        child->Serialize(this, name);
    }
    void BeginSection(const char* typeName, const char* name) override
    {
        listing.push_back(std::string("[") + typeName + "] " + name);
    }
    void EndSection() override { listing.push_back("end"); }
    void Hint(const char* hint, const char*) override { listing.push_back(std::string("hint ") + hint); }

    using Serializer::Value;

    std::map<std::string, std::string> values;
    std::vector<std::string> listing;

private:
    template <class Text> void Take(const char* name, Text& text)
    {
        auto found = values.find(name);
        // Only reading consults the table; when writing, the text stays as it was even if the key
        // exists.
        if (!writing && found != values.end()) {
            text = found->second;
        }
    }

    bool writing;
};
