/*
 * Keeps a fixed prop's drawn model and its physics body in step with the selected variant.
 * Construction loads the variants, per element or once into the shared table, and then SelectType
 * picks one and builds the body from it. A settings read goes through SelectType too, followed by
 * Reset. The shared table lives as long as its count of living elements is above zero, so each
 * constructor's increment must be matched by the destructor's decrement.
 */
#include "elements/TypedProp.h"

#include "elements/GenericGameElement.h"
#include "elements/PropBody.h"
#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "render/Clump.h"

namespace
{

const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");
constexpr float DUST_SIZE = 0.6f;

std::vector<Clump*> LoadModels(const std::vector<String>& modelFiles)
{
    std::vector<Clump*> loaded;
    String textures = PropTexturePath();
    for (const String& file : modelFiles) {
        loaded.push_back(new Clump());
        loaded.back()->LoadClump(file.c_str(), textures.c_str());
    }
    return loaded;
}

void DeleteModels(std::vector<Clump*>& models)
{
    for (Clump* model : models)
        delete model;
    models.clear();
}

} // namespace

std::vector<String> PropVariantFiles(const char* prefix, const std::vector<const char*>& names)
{
    std::vector<String> files;
    for (const char* name : names)
        files.push_back(projectPath + prefix + name + ".dff");
    return files;
}

String PropVariantHint(const std::vector<const char*>& names)
{
    String hint = "combobox ";
    for (const char* name : names)
        hint += String("[") + name + "]";
    return hint;
}

TypedProp::TypedProp(const std::vector<String>& modelFiles, const String& typeHint, int startType,
                     SharedPropModels* shared)
    : StaticProp(true, false), shared(shared), type(startType), typeHint(typeHint)
{
    if (!shared)
        models = LoadModels(modelFiles);
    else if (shared->living++ == 0)
        shared->models = LoadModels(modelFiles);
    SelectType(startType);
}

// The clone goes before the shared models it was made from.
TypedProp::~TypedProp()
{
    delete clump;
    DeleteModels(models);
    if (shared && --shared->living == 0)
        DeleteModels(shared->models);
}

void TypedProp::CreateBody(Clump* model)
{
    SetBody(CreatePropBody(model, this));
}

intptr_t TypedProp::OnMessage(int message, const void* data)
{
    if (message != BULLET_HIT)
        return StaticProp::OnMessage(message, data);
    if (data)
        ExplosionManager::Instance()->AddEffect(EFFECT_DUST, static_cast<const BulletHitInfo*>(data)->point, DUST_SIZE);
    return 0;
}

void TypedProp::SerializeSettings(Serializer* serializer, const char* sectionName, const char* name)
{
    // A copy is listed so that type stays a valid index for GetClump until SelectType has checked
    // the value read.
    int listedType = type;
    serializer->BeginSection(sectionName, name);
    SerializeStartValues(serializer);
    serializer->Hint(typeHint.c_str(), "");
    serializer->Value("type", &listedType);
    serializer->EndSection();
    if (!serializer->IsReading())
        return;
    // The start values are already read here, and the rebuilt body stays outside the world until
    // Reset places it at the new start pose.
    SelectType(listedType);
    Reset();
}

// An index outside the loaded variants falls back to the current type: with three models, both 3
// and -1 do. The body is rebuilt even when the type stays the same.
void TypedProp::SelectType(int newType)
{
    int count = int(shared ? shared->models.size() : models.size());
    if (newType < 0 || newType >= count) {
        DebugWarning("%s: type %d is not one of its %d models; it keeps type %d\n", GetClassName(), newType, count,
                     type);
        newType = type;
    }
    type = newType;
    if (shared) {
        // On the first call the clone is still null, which delete accepts.
        delete clump;
        clump = shared->models[type]->Clone();
    }
    CreateBody(GetClump());
}
