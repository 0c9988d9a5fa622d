#include "elements/TypedProp.h"

#include "elements/GenericGameElement.h"
#include "elements/PropBody.h"
#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"

namespace
{

const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");
const int SET_START_POSITION = MessageServer::Instance()->GetMessageId("set start position");

const Vector3 ZERO;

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
    : shared(shared), type(startType), typeHint(typeHint)
{
    if (!shared)
        models = LoadModels(modelFiles);
    else if (shared->living++ == 0)
        shared->models = LoadModels(modelFiles);
    SelectType(startType);
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

// The clone goes before the shared models it was made from.
TypedProp::~TypedProp()
{
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
    MessageServer::Instance()->UnregisterListener(this);
    delete clump;
    DeleteModels(models);
    if (shared && --shared->living == 0)
        DeleteModels(shared->models);
}

void TypedProp::SetPosition(const Vector3& newPosition)
{
    body->GetEntity()->Unfix();
    position = newPosition;
    GetClump()->SetPosition(newPosition);
    body->SetPosition(newPosition);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    body->Activate();
    startPosition = newPosition;
    body->GetEntity()->Fix();
}

void TypedProp::SetRotation(const Quaternion& newRotation)
{
    body->GetEntity()->Unfix();
    rotation = newRotation;
    GetClump()->SetRotation(newRotation);
    body->SetRotation(newRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    body->Activate();
    startRotation = newRotation;
    body->GetEntity()->Fix();
}

void TypedProp::Render()
{
    if (IsInDisplayRange(1.0f))
        GetClump()->Render();
}

void TypedProp::Update(float dt)
{
    if (!IsInDisplayRange(1.0f))
        return;
    Clump* drawn = GetClump();
    drawn->SetPosition(body->GetPosition());
    drawn->SetRotation(body->GetRotation());
    drawn->Update(dt);
}

void TypedProp::Reset()
{
    body->GetEntity()->Unfix();
    position = startPosition;
    rotation = startRotation;
    hitPoints = startHitPoints;
    GetClump()->SetPosition(startPosition);
    GetClump()->SetRotation(startRotation);
    body->SetPosition(startPosition);
    body->SetRotation(startRotation);
    body->SetAngularVelocity(ZERO);
    body->SetLinearVelocity(ZERO);
    HavokEngine::Instance()->AddRigidBody(body);
    body->GetEntity()->Fix();
}

int TypedProp::OnMessage(int message, const void* /*data*/)
{
    if (message == RESET_GAME) {
        Reset();
    } else if (message == SET_START_POSITION) {
        startPosition = body->GetPosition();
        startRotation = body->GetRotation();
        Reset();
    }
    return 0;
}

void TypedProp::CreateBody(Clump* model)
{
    if (body) {
        HavokEngine::Instance()->RemoveRigidBody(body);
        delete body;
    }
    body = CreatePropBody(model, this);
    body->GetEntity()->Fix();
}

void TypedProp::SerializeSettings(Serializer* serializer, const char* sectionName, const char* name)
{
    int listedType = type;
    serializer->BeginSection(sectionName, name);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Value("Start Hit Points", &startHitPoints);
    serializer->Hint(typeHint.c_str(), "");
    serializer->Value("type", &listedType);
    serializer->EndSection();
    if (!serializer->IsReading())
        return;
    SelectType(listedType);
    Reset();
}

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
        delete clump;
        clump = shared->models[type]->Clone();
    }
    CreateBody(GetClump());
}
