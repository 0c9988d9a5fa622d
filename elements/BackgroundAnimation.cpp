/*
 * Loads an animated model for each entry of a table and shows the one that the type selects.
 * Serialize changes the type and start pose, and Reset carries that pose over to the current
 * model. Update and Render simply drive that model, whose looping control keeps the animation
 * running.
 */
#include "elements/BackgroundAnimation.h"

#include "elements/AnimationControlLooping.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "render/AnimatedClump.h"

namespace
{

FactoryRegistrar<GameElementFactory, BackgroundAnimation> registrar("BackgroundAnimation");

const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");

// Models under "items\objects\", each with its animation of the same name.
const char* const TYPES[] = {"me109"};
constexpr int TYPE_COUNT = int(sizeof(TYPES) / sizeof(TYPES[0]));

// Builds the choices from the same table that the type indexes, here "combobox [me109]".
String TypeHint()
{
    String hint = "combobox ";
    for (const char* name : TYPES)
        hint += String("[") + name + "]";
    return hint;
}

} // namespace

BackgroundAnimation::BackgroundAnimation()
{
    String textures = projectPath + "items\\" + texturePath;
    for (const char* name : TYPES) {
        String file = projectPath + "items\\objects\\" + name;
        AnimatedClump* clump = new AnimatedClump;
        clump->LoadClump((file + ".dff").c_str(), textures.c_str());
        clump->AddAnimation((file + ".anm").c_str());
        // Each model gets a control of its own, because the model owns it.
        clump->SetAnimationControl(new AnimationControlLooping);
        clumps.push_back(clump);
    }
    current = clumps[type];
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

BackgroundAnimation::~BackgroundAnimation()
{
    // Unregistering comes first, so that no reset message can reach models that are already
    // deleted.
    MessageServer::Instance()->UnregisterListener(this);
    for (AnimatedClump* clump : clumps)
        delete clump;
}

void BackgroundAnimation::Serialize(Serializer* serializer, const char* name)
{
    // Reading goes into a copy, so a bad number never becomes an index into the models.
    int listed = type;
    serializer->BeginSection("BackgroundAnimation", name);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Hint(TypeHint().c_str(), "");
    serializer->Value("type", &listed);
    serializer->EndSection();
    if (!serializer->IsReading())
        return;
    // With one table entry only 0 passes; a 1 is reported and the old type stays.
    if (listed >= 0 && listed < TYPE_COUNT)
        type = listed;
    else
        DebugWarning("BackgroundAnimation: type %d is not within 0..%d, keeping %d\n", listed, TYPE_COUNT - 1, type);
    current = clumps[type];
    // The newly selected model has not been given this pose yet.
    Reset();
}

void BackgroundAnimation::SetPosition(const Vector3& newPosition)
{
    // The start pose moves along, so a later reset returns here and not to the place that was
    // loaded.
    position = newPosition;
    startPosition = newPosition;
    current->SetPosition(newPosition);
}

void BackgroundAnimation::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    startRotation = newRotation;
    current->SetRotation(newRotation);
}

void BackgroundAnimation::Render()
{
    current->Render();
}

void BackgroundAnimation::Update(float dt)
{
    current->Update(dt);
}

// Only the pose is restored; the animation is not rewound.
void BackgroundAnimation::Reset()
{
    position = startPosition;
    rotation = startRotation;
    current->SetPosition(position);
    current->SetRotation(rotation);
}

intptr_t BackgroundAnimation::OnMessage(int message, const void* /*data*/)
{
    if (message == RESET_GAME)
        Reset();
    return 0;
}
