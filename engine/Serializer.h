#pragma once

class Color;
class Object;
class Quaternion;
class String;
class Vector3;
struct HavokVector4;

// The visitor an object lists its values to, section by section and with a name for every value. One
// implementation writes or reads settings text, another builds the editor's property dialogs.
// An implementation that overrides some Value overloads adds `using Serializer::Value;` to keep the others.
class Serializer
{
public:
    virtual ~Serializer() = default;

    virtual bool IsWriting() = 0;
    virtual bool IsReading() { return !IsWriting(); }

    // Listed as its first three components through the Vector3 overload; w becomes 0 either way.
    virtual void Value(const char* name, HavokVector4* value);
    virtual void Value(const char* name, Quaternion* value) = 0;
    virtual void Value(const char* name, Color* value) = 0;
    virtual void Value(const char* name, Vector3* value) = 0;
    virtual void Value(const char* name, String* value) = 0;
    virtual void Value(const char* name, bool* value) = 0;
    virtual void Value(const char* name, float* value) = 0;
    virtual void Value(const char* name, int* value) = 0;
    // A child object, listed through its own Serialize under the name; a null child is skipped.
    virtual void Value(const char* name, Object* child) = 0;

    virtual void BeginSection(const char* typeName, const char* name) = 0;
    virtual void EndSection() = 0;
    virtual void Comment(const char* /*text*/) {}
    // Hints shape only the editor's dialogs, for example "angle", "hide" or "combobox [low][medium][high]".
    virtual void Hint(const char* /*hint*/, const char* /*extra*/) {}
};
