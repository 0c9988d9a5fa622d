#pragma once

#include "engine/String.h"

#include <vector>

class IniFile;

namespace phys
{
class Shape;
} // namespace phys

// The ragdoll description of a level: "Ragdoll\Ragdoll.ini" under the project path, whose section "General"
// lists the objects (bodies and joints), and one point file "ragdoll\<section name>.tk" per body, whose convex
// hull becomes the body's shape. All ragdolls of the level share these shapes.

// One object of the description, as "General" lists it: its type and the name of its own section.
struct RagdollObject {
    String type; // "RigidBody", "ConstraintHinge" or "ConstraintRagdoll"; others are skipped
    String name;

    // A body object whose section name starts with "DisplayRagdoll"; other bodies are not used.
    bool IsUsedBody() const;
    // The section name with every "Display" removed: DisplayRagdollPelvis is the body RagdollPelvis.
    String GetBodyName() const;
};

// Reads the description and makes the shapes; a description already loaded is dropped first. Everything
// missing or unreadable is logged.
void LoadRagdollDefinition();
void UnloadRagdollDefinition();

// Null while no description is loaded.
IniFile* GetRagdollDefinition();
std::vector<RagdollObject> ListRagdollObjects(IniFile& definition);
// The shared shape of a body by its name without "Display"; null when its point file made none.
phys::Shape* FindRagdollShape(const String& bodyName);
