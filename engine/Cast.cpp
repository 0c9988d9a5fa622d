/*
 * Keeps a list of name records and searches it linearly from the front, so with duplicates the
 * earliest entry wins both lookup and removal.
 */
#include "engine/Cast.h"

#include "engine/Debug.h"

#include <algorithm>

bool Cast::Add(Object* object, const char* name, bool dynamic)
{
    members.push_back(std::make_unique<CastMember>(object, name, dynamic));
    return true;
}

bool Cast::Remove(Object* object)
{
    auto found = std::find_if(members.begin(), members.end(), [object](const std::unique_ptr<CastMember>& member) {
        return member->GetObject() == object;
    });
    if (found == members.end())
        return false;
    // Frees the CastMember, so pointers to it from GetMember dangle and later indices drop by one.
    members.erase(found);
    return true;
}

void Cast::Clear()
{
    members.clear();
}

Object* Cast::Find(const char* name) const
{
    for (const auto& member : members) {
        if (member->GetName() == name)
            return member->GetObject();
    }
    return nullptr;
}

void Cast::Print() const
{
    DebugPrint("Cast Members:\n");
    for (const auto& member : members)
        DebugPrint("  %s\n", member->GetName().c_str());
}
