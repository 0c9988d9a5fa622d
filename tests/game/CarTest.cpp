/*
 * Sets up the world that car tests run in and gives them helpers to turn an object's settings into
 * text and back. The text travels through one scratch file: WriteSettings returns a listing,
 * ReplaceValue edits it and ReadSettings feeds it to an object. The fixture starts the physics
 * before it adds the ground, and its teardown undoes the global state that outlives a test.
 */
#include "tests/game/CarTest.h"

#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "game/ExplosionManager.h"
#include "game/Player.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"

namespace
{

const char* const SETTINGS_FILE = "listing.txt";

std::string ReadWholeFile(const char* name)
{
    std::string text;
    File* file = FileSystem::Instance()->OpenReadText(name);
    if (!file)
        return text;
    char line[1024];
    while (file->gets(line, sizeof(line)))
        text += line;
    FileSystem::Instance()->Close(file);
    return text;
}

} // namespace

std::string WriteSettings(Object& object, const char* name)
{
    File* file = FileSystem::Instance()->OpenWriteText(SETTINGS_FILE);
    // A file that can't be opened gives an empty listing.
    if (!file)
        return "";
    {
        // The scope ends the serializer before its file is closed.
        AsciiSerializer writer(file, true);
        object.Serialize(&writer, name);
    }
    FileSystem::Instance()->Close(file);
    return ReadWholeFile(SETTINGS_FILE);
}

void ReadSettings(Object& object, const char* name, const std::string& text)
{
    File* file = FileSystem::Instance()->OpenWriteText(SETTINGS_FILE);
    if (!file)
        return;
    // Passed as an argument, since a percent sign in the text would be taken as a format.
    file->printf("%s", text.c_str());
    FileSystem::Instance()->Close(file);
    file = FileSystem::Instance()->OpenReadText(SETTINGS_FILE);
    {
        AsciiSerializer reader(file, false);
        object.Serialize(&reader, name);
    }
    FileSystem::Instance()->Close(file);
}

void ReplaceValue(std::string& text, const char* key, const char* value)
{
    // The opening quote keeps "mass" from matching inside "fuel mass".
    std::string quoted = std::string("\"") + key + "\" ";
    size_t start = text.find(quoted);
    if (start == std::string::npos)
        return;
    start += quoted.size();
    // Changes the first match up to the line's end, so "mass" 1200 becomes "mass" 900; on a last
    // line without a newline it replaces the rest of the text.
    text.replace(start, text.find('\n', start) - start, value);
}

float HeldInput::GetValue(const char* name)
{
    // Looking up with find adds no entry for a name that isn't held.
    auto found = values.find(name);
    return found == values.end() ? UNKNOWN_VALUE : found->second;
}

void CarTest::SetUp()
{
    DemoGameTest::SetUp();
    // A skip or fatal failure in the base setup returns from that function alone, so it has to be
    // checked here.
    if (IsSkipped() || HasFatalFailure())
        return;
    HavokEngine::Instance()->Init();
    levelPath = projectPath + "level06\\";
    RenderWare::Instance()->SetCamera(RenderWare::Instance()->GetPrimaryCamera());
    InputController::Instance()->RegisterInputMapper(&input);
    // Centred half its height below zero, the ground has its top at y = 0.
    AddBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(2000.0f, 1.0f, 2000.0f), 0.0f);
}

void CarTest::TearDown()
{
    // The mapper is a member of the fixture and must be unregistered before it dies.
    InputController::Instance()->UnregisterInputMapper(&input);
    bodies.clear();
    HavokEngine::Instance()->Exit();
    levelPath = "";
    // Shots leave their dust and flashes with the explosion manager, which outlives the test.
    ExplosionManager::Instance()->Exit();
    // The rides hurt the player through a level's damage divisor.
    Player::Instance()->health = 100.0f;
    Player::Instance()->damageDivisor = 1.0f;
    DemoGameTest::TearDown();
}

RigidBody* CarTest::AddBox(const Vector3& centre, const Vector3& size, float mass)
{
    RigidBody* body = RigidBodyFactory::CreateBox(centre, size, mass);
    // The fixture owns the body; the returned pointer is good until TearDown clears the list.
    bodies.emplace_back(body);
    HavokEngine::Instance()->AddRigidBody(body);
    return body;
}

void CarTest::StepPhysics(float seconds)
{
    HavokEngine::Instance()->Step(seconds);
}
