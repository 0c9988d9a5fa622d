#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"

#include <memory>
#include <vector>

class Object;

// One named object: "group|name", or a plain name for singletons and level objects.
class CastMember
{
public:
    CastMember(Object* object, const char* name, bool dynamic) : object(object), name(name), dynamic(dynamic) {}

    Object* GetObject() const { return object; }
    const String& GetName() const { return name; }
    void SetName(const char* newName) { name = newName; }
    // Created at run time rather than built by the level.
    bool IsDynamic() const { return dynamic; }

private:
    Object* object;
    String name;
    bool dynamic;
};

// The registry of named, editable objects, in the order of entry. It refers to the objects and never owns them.
class Cast : public Singleton<Cast>
{
public:
    // Neither the name nor the object is checked for an earlier entry.
    bool Add(Object* object, const char* name, bool dynamic);
    // Removes the first entry of the object; false when it has none.
    bool Remove(Object* object);
    void Clear();
    // The object of the first entry with the name, or null.
    Object* Find(const char* name) const;
    void Print() const;

    int GetMemberCount() const { return static_cast<int>(members.size()); }
    CastMember* GetMember(int index) const { return members[index].get(); }

private:
    std::vector<std::unique_ptr<CastMember>> members;
};
