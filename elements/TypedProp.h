#pragma once

#include "elements/StaticProp.h"
#include "engine/String.h"

#include <vector>

class Clump;

// The variant models of a class whose elements share them, with the count of its living elements: the first
// element constructed loads them, the last one destroyed deletes them.
struct SharedPropModels {
    std::vector<Clump*> models;
    int living = 0;
};

// A static prop that shows one of a fixed list of model variants, chosen by its listed "type". Its body is
// always fixed (lifted only for the instant of a move or a reset) and is rebuilt when the type changes; a
// bullet hit neither pushes nor damages it. Elements either load every variant themselves or share the
// class's table and draw a clone of the model of their type.
class TypedProp : public StaticProp
{
public:
    // The model files in variant order, loaded with the props' texture path; the combobox hint that
    // names them; the variant a new element shows. Without a shared table the element owns its models.
    TypedProp(const std::vector<String>& modelFiles, const String& typeHint, int startType, SharedPropModels* shared);
    ~TypedProp() override;

    // The model of the type, or the element's clone of it.
    Clump* GetClump() const override { return shared ? clump : models[type]; }
    int GetType() const { return type; }

    // Replaces the body by one built from the model, fixed and not yet in the world.
    void CreateBody(Clump* model);
    // Besides the start-pose messages, "bullet hit" raises dust where the bullet struck. Always 0.
    intptr_t OnMessage(int message, const void* data) override;

protected:
    // The settings of the classes: one section named after the class; reading builds the body of the
    // listed type and resets. A type outside the table keeps the previous one.
    void SerializeSettings(Serializer* serializer, const char* sectionName, const char* name);

private:
    void SelectType(int newType);

    std::vector<Clump*> models; // the element's own variants, or empty with a shared table
    SharedPropModels* shared;
    Clump* clump = nullptr; // the clone of the shared model of the type
    int type;
    String typeHint;
};

// The model files of the variant names under the project path: prefix + name + ".dff".
std::vector<String> PropVariantFiles(const char* prefix, const std::vector<const char*>& names);
// The combobox hint of the variant names: "combobox [name][name]...".
String PropVariantHint(const std::vector<const char*>& names);
