/*
 * Counts the updates and paints a running program gives it, for tests to read through Current. The
 * registrar makes the state available by name, and the constructor publishes the instance. Exit
 * blocks for as long as a file named exit-hangs exists in the working directory.
 */
#include "tests/e2e/states/ProbeState.h"

#include "engine/Debug.h"
#include "engine/Factories.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{

ProbeState* current = nullptr;

FactoryRegistrar<GameStateFactory, ProbeState> registrar("GameProbe");

} // namespace

ProbeState::ProbeState()
{
    current = this;
}

ProbeState::~ProbeState()
{
    // A newer instance may have taken the pointer already, and must keep it.
    if (current == this)
        current = nullptr;
}

ProbeState* ProbeState::Current()
{
    return current;
}

bool ProbeState::Init()
{
    DebugPrint("ProbeState::Init\n");
    initialised = true;
    return true;
}

bool ProbeState::Exit()
{
    DebugPrint("ProbeState::Exit\n");
    // A shutdown held up for good, for the tests of what ends it.
    while (std::filesystem::exists("exit-hangs"))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    initialised = false;
    return true;
}

bool ProbeState::Update(float dt)
{
    if (updates == 0)
        DebugPrint("ProbeState::Update first\n");
    ++updates;
    lastDt = dt;
    return true;
}

bool ProbeState::Render()
{
    ++paints;
    return true;
}
