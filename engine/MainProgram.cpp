#include "engine/MainProgram.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/GameState.h"
#include "engine/Globals.h"
#include "engine/SettingsManager.h"
#include "platform/os/HeapTuning.h"
#include "platform/os/Process.h"

namespace
{

constexpr int UNKNOWN_STATE_EXIT_CODE = 3;

// The text after the setting's name, or empty when the setting is missing.
String ReadTextSetting(const char* name)
{
    Tokenizer tokens = SettingsManager::Instance()->GetTokens(name, nullptr);
    tokens.Skip(1);
    return tokens.NextString();
}

} // namespace

bool MainProgram::Init()
{
    SettingsManager::Instance()->LoadSettings("data\\config.txt");
    String project = ReadTextSetting("Project");
    projectPath = ReadTextSetting("ProjectPath");
    current = nullptr;
    changeRequest = "Game" + project;
    SetGame();
    return true;
}

bool MainProgram::Update(float dt)
{
    if (current)
        current->Update(dt);
    if (!changeRequest.empty())
        SetGame();
    if (!pushRequest.empty()) {
        if (suspended) {
            // Only one state can wait: the one already waiting would never be resumed.
            DebugError("MainProgram::Update: push of %s while a state is suspended; the suspended one is exited\n",
                       pushRequest.c_str());
            Release(suspended);
        }
        suspended = current;
        current = nullptr;
        changeRequest = pushRequest;
        SetGame();
        pushRequest.clear();
    }
    if (popRequest) {
        Release(current);
        current = suspended;
        suspended = nullptr;
        popRequest = false;
    }
    return true;
}

bool MainProgram::Render()
{
    if (!current)
        return false;
    current->Render();
    return true;
}

bool MainProgram::IsRunning()
{
    return current && current->IsInitialised();
}

void MainProgram::SetGame()
{
    if (current) {
        Release(current);
        ReleaseFreedHeapMemory();
    }
    current = GameStateFactory::Instance()->Create(changeRequest.c_str());
    if (!current) {
        DebugMessageBox("MainProgram::SetGame Unknown Project <%s>", changeRequest.c_str());
        AbnormalEnd(UNKNOWN_STATE_EXIT_CODE);
    }
    current->Init();
    changeRequest.clear();
}

int MainProgram::Command(const char* name, void* argument, void* data)
{
    return current ? current->Command(name, argument, data) : 0;
}

bool MainProgram::Exit()
{
    Release(current);
    // A close while the pause menu is up leaves the play state suspended; it must let go of its sounds and
    // models before the sound and the renderer stop.
    Release(suspended);
    return true;
}

void MainProgram::Release(GameState*& state)
{
    if (!state)
        return;
    state->Exit();
    delete state;
    state = nullptr;
}
