#include "tests/game/CarTest.h"

#include "engine/Globals.h"
#include "engine/InputController.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"

float HeldInput::GetValue(const char* name)
{
    auto found = values.find(name);
    return found == values.end() ? UNKNOWN_VALUE : found->second;
}

void CarTest::SetUp()
{
    DemoGameTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    HavokEngine::Instance()->Init();
    levelPath = projectPath + "level06\\";
    RenderWare::Instance()->SetCamera(RenderWare::Instance()->GetPrimaryCamera());
    InputController::Instance()->RegisterInputMapper(&input);
    AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(2000.0f, 1.0f, 2000.0f), 0.0f);
}

void CarTest::TearDown()
{
    InputController::Instance()->UnregisterInputMapper(&input);
    bodies.clear();
    HavokEngine::Instance()->Exit();
    levelPath = "";
    DemoGameTest::TearDown();
}

RigidBody* CarTest::AddBox(const Vector3& centre, const Vector3& size, float mass)
{
    RigidBody* body = RigidBodyFactory::CreateBox(centre, size, mass);
    bodies.emplace_back(body);
    HavokEngine::Instance()->AddRigidBody(body);
    return body;
}

void CarTest::StepPhysics(float seconds)
{
    HavokEngine::Instance()->Step(seconds);
}
