#include "game/CharacterPlayerControl.h"

#include "engine/HavokVector4.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/Player.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/hkCharacterController.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/World.h"
#include "render/Frame.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"

namespace
{

constexpr float HIT_CYLINDER_HEIGHT = 2.0f;
constexpr float HIT_CYLINDER_RADIUS = 0.3f;
constexpr float VIEW_WINDOW = 0.8f;
constexpr float SNIPER_ZOOM_RANGE = 0.6f;

} // namespace

CharacterPlayerControl::CharacterPlayerControl()
{
    CreateController();
    TakeWeaponsFromOptions();
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

CharacterPlayerControl::~CharacterPlayerControl()
{
    MessageServer::Instance()->UnregisterListener(this);
    if (controller) {
        phys::World* world = HavokEngine::Instance()->GetWorld();
        if (world)
            world->RemovePhantom(controller->GetPhantom());
        controller->RemoveReference();
    }
}

void CharacterPlayerControl::CreateController()
{
    CharacterControllerInfo info;
    info.position = {3.0f, 0.0f, 1.0f, 0.0f};
    info.halfExtents = ToHavok(playerSize * 0.5f);
    info.upAxis = 1;
    phys::World* world = HavokEngine::Instance()->GetWorld();
    phys::Vector4 gravity = world ? world->GetGravity() : phys::Vector4{};
    info.gravity = {gravity.x * 2.0f, gravity.y * 2.0f, gravity.z * 2.0f, 0.0f};
    controller = new hkCharacterController(info);
    if (!world)
        return;
    controller->AddToWorld(world);
    controller->GetPhantom()->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(this)));
}

void CharacterPlayerControl::TakeWeaponsFromOptions()
{
    const WW2Parameters* options = WW2Parameters::Instance();
    for (int i = 0; i < WEAPON_COUNT; i++)
        weaponAvailable[i] = options->weaponAvailable[i];
}

void CharacterPlayerControl::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Character Player Control", name);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
    serializer->Hint("angle", nullptr);
    serializer->Value("Start angle y", &startAngleY);
    serializer->Value("Position", &position);
    serializer->Value("Rotation", &rotation);
    serializer->Value("Angle X", &angleX);
    serializer->Value("Angle Y", &angleY);
    serializer->Value("Move Speed", &moveSpeed);
    serializer->Value("Run Speed", &runSpeed);
    serializer->Value("Rotation Speed X", &rotationSpeedX);
    serializer->Value("Rotation Speed Y", &rotationSpeedY);
    serializer->Value("Jump Height", &jumpHeight);
    serializer->Value("Player Offset Y", &eyeOffset);
    serializer->Value("Player Size", &playerSize);
    serializer->Value("controller", controller);
    serializer->EndSection();
    if (serializer->IsReading())
        Reset();
}

bool CharacterPlayerControl::Activate()
{
    return ActivateInput();
}

bool CharacterPlayerControl::Deactivate()
{
    return DeactivateInput();
}

void CharacterPlayerControl::Reset()
{
    position = startPosition;
    rotation = startRotation;
    angleY = startAngleY;
    angleX = 0.0f;
    sniperMode = false;
    sniperZoom = 0.0f;
    TakeWeaponsFromOptions();
    MoveControllerTo(position);
    if (!controller)
        return;
    controller->SetHalfExtents(ToHavok(playerSize * 0.5f));
    phys::ShapePhantom* phantom = controller->GetPhantom();
    if (phantom && !phantom->HasProperty(PROPERTY_OWNER))
        phantom->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(this)));
}

void CharacterPlayerControl::Render() {}

void CharacterPlayerControl::Update(float dt)
{
    if (shakeTimer > 0.0f)
        shakeTimer -= dt;
    if (!controller || !HavokEngine::Instance()->GetWorld())
        return;
    controller->Step(dt, HavokVector4{0.0f, 0.0f, 0.0f, 0.0f});
    position = ControllerEyePosition();
}

void CharacterPlayerControl::ApplyCamera(Frame& cameraFrame)
{
    cameraFrame.SetAxisRotation(VECTOR3_X, angleX);
    cameraFrame.Rotate(VECTOR3_Y, angleY, gfx::Combine::Postcat);
    cameraFrame.Translate(position, gfx::Combine::Postcat);
    if (shakeTimer > 0.0f) {
        Vector3 shake{RandomSigned(), RandomSigned(), RandomSigned()}; // braces: drawn in order
        cameraFrame.Translate(shake * (shakeStrength * shakeTimer), gfx::Combine::Postcat);
    }
    float window = sniperMode ? VIEW_WINDOW - sniperZoom * SNIPER_ZOOM_RANGE : VIEW_WINDOW;
    if (PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera())
        camera->SetViewWindow(window, window);
}

void CharacterPlayerControl::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    MoveControllerTo(newPosition);
}

bool CharacterPlayerControl::HitTest(const Vector3& from, const Vector3& to, RaycastResult* out)
{
    return HitTestCylinder(from, to, position, HIT_CYLINDER_HEIGHT, HIT_CYLINDER_RADIUS, out);
}

void CharacterPlayerControl::SerializeState(Serializer* serializer, const char* name)
{
    if (serializer->IsReading())
        Reset();
    serializer->BeginSection("CharacterPlayerControl", name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    serializer->Value("angleX", &angleX);
    serializer->Value("angleY", &angleY);
    serializer->Value("isLocked", &isLocked);
    serializer->Value("hitpoints", &Player::Instance()->health);
    serializer->EndSection();
    if (!serializer->IsReading())
        return;
    MoveControllerTo(position);
    isLocked = false;
    weaponsOff = false;
}

bool CharacterPlayerControl::OnInput(float /*dt*/)
{
    return true;
}

intptr_t CharacterPlayerControl::OnMessage(int /*message*/, const void* /*data*/)
{
    return 0;
}

bool CharacterPlayerControl::IsWeaponAvailable(int index) const
{
    return index >= 0 && index < WEAPON_COUNT && weaponAvailable[index];
}

void CharacterPlayerControl::MoveControllerTo(const Vector3& point)
{
    if (controller)
        controller->SetPosition(ToHavok(point));
}

Vector3 CharacterPlayerControl::ControllerEyePosition() const
{
    return FromHavok(controller->GetPosition()) + Vector3(0.0f, eyeOffset, 0.0f);
}
