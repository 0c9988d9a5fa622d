/*
 * Checks the order in which the main program creates, initialises, updates, ends and deletes game
 * states. The factory makes the states by name, and the fixture fills it with scripted ones that
 * write each call into one event list. A change, push or pop asked for during an update is carried
 * out after it, so a test gives the current state a script, runs Update and compares the list.
 * Program, factory and settings are process-wide, so TearDown ends the states and clears the
 * settings.
 */
#include "engine/MainProgram.h"
#include "engine/Factories.h"
#include "engine/GameState.h"
#include "engine/Globals.h"
#include "engine/SettingsManager.h"
#include "tests/engine/LogTest.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Global because the factory calls plain functions without arguments, which have no way to hand a
// test's own list to the new state. Tests clear it before the part they compare.
std::vector<std::string> events;

// Records what MainProgram does to it; its update runs the script set for its name.
class ScriptedState : public GameState
{
public:
    explicit ScriptedState(std::string name) : name(std::move(name)) {}
    // Noted apart from the exit, so the lists can show that a state is ended before it is deleted.
    ~ScriptedState() override { events.push_back(name + " deleted"); }

    bool Init() override
    {
        events.push_back(name + " init");
        // IsRunning depends on this flag: once Exit has cleared it, the program no longer counts
        // as running.
        initialised = true;
        return true;
    }
    bool Exit() override
    {
        events.push_back(name + " exit");
        initialised = false;
        return true;
    }
    bool Update(float dt) override
    {
        // std::to_string writes six decimals, so 0.02f becomes "0.020000" and is cut to "0.02".
        events.push_back(name + " update " + std::to_string(dt).substr(0, 4));
        // Counted before the script runs, so a script that looks at updates sees 1 in the first
        // call.
        ++updates;
        if (script)
            script(*this);
        return true;
    }
    bool Render() override
    {
        events.push_back(name + " render");
        return true;
    }
    int Command(const char* command, void*, void*) override { return std::string(command) == "answer" ? 42 : 0; }

    std::string name;
    int updates = 0;
    std::function<void(ScriptedState&)> script;
};

// Each letter yields a separate function without arguments, which is the form Register is given;
// 'A' makes a state named "GameA".
template <char Letter> GameState* CreateState()
{
    return new ScriptedState(std::string("Game") + Letter);
}

class MainProgramTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        GameStateFactory::Instance()->Register("GameA", &CreateState<'A'>);
        GameStateFactory::Instance()->Register("GameB", &CreateState<'B'>);
        GameStateFactory::Instance()->Register("GameC", &CreateState<'C'>);
        events.clear();
    }

    void TearDown() override
    {
        // Also runs after tests that have called Exit themselves, so a second Exit with no state
        // left has to be harmless.
        program->Exit();
        SettingsManager::Instance()->Clear();
        LogTest::TearDown();
    }

    // Makes the named state current with the given update script.
    ScriptedState* Enter(const char* name, std::function<void(ScriptedState&)> script = nullptr)
    {
        program->ChangeState(name);
        // ChangeState only notes the name. SetGame makes the state current straight away, without
        // a frame and its update event.
        program->SetGame();
        // The cast holds because the fixture registers only functions that make a ScriptedState.
        auto* state = static_cast<ScriptedState*>(program->GetCurrentState());
        state->script = std::move(script);
        // Drops the events of entering, so a test's list starts with its first update.
        events.clear();
        return state;
    }

    MainProgram* program = MainProgram::Instance();
};

} // namespace

TEST_F(MainProgramTest, InitEntersTheProjectOfTheConfiguration)
{
    std::filesystem::create_directory("data");
    // The lines end in CR LF, and the checks below fail if the CR stays on a value. "Project B"
    // leads to the state "GameB": the name is put behind "Game".
    std::ofstream("data/config.txt") << "# demo\r\nProject B\r\nProjectPath game\\\r\nlevel 1\r\n";
    ASSERT_TRUE(program->Init());
    EXPECT_EQ(events, (std::vector<std::string>{"GameB init"}));
    EXPECT_EQ(projectPath, "game\\");
    // The configuration stays loaded for later lookups.
    EXPECT_EQ(SettingsManager::Instance()->GetInt("level", nullptr), 1);
}

TEST_F(MainProgramTest, ChangeRunsAfterTheUpdateAndTheNewStateStartsNextFrame)
{
    Enter("GameA", [this](ScriptedState&) { program->ChangeState("GameB"); });
    program->Update(0.02f);
    // The old state is ended and deleted before the new one is initialised, and GameB gets no
    // update in this frame.
    EXPECT_EQ(events, (std::vector<std::string>{"GameA update 0.02", "GameA exit", "GameA deleted", "GameB init"}));
    events.clear();
    program->Update(0.03f);
    EXPECT_EQ(events, (std::vector<std::string>{"GameB update 0.03"}));
}

TEST_F(MainProgramTest, RequestsOfOneFrameRunInTheOrderChangePushPop)
{
    Enter("GameA", [this](ScriptedState&) {
        // Asked for in the reverse of the order they run in, so the result cannot come from the
        // order of the calls.
        program->PopState();
        program->PushState("GameC");
        program->ChangeState("GameB");
    });
    program->Update(0.02f);
    // GameC is pushed over GameB and popped again in the same frame, so it is initialised and
    // ended without an update. GameB comes back without a second init.
    EXPECT_EQ(events, (std::vector<std::string>{"GameA update 0.02", "GameA exit", "GameA deleted", "GameB init",
                                                "GameC init", "GameC exit", "GameC deleted"}));
    auto* current = static_cast<ScriptedState*>(program->GetCurrentState());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, "GameB");
    EXPECT_EQ(program->GetSuspendedState(), nullptr);
}

TEST_F(MainProgramTest, PushThenPopResumesTheSameStateWithoutASecondInit)
{
    ScriptedState* game = Enter("GameA", [this](ScriptedState& self) {
        if (self.updates == 2)
            program->PushState("GameB");
    });
    program->Update(0.02f);
    program->Update(0.02f);
    // The very same object is kept while suspended, neither ended nor deleted.
    EXPECT_EQ(program->GetSuspendedState(), game);
    auto* menu = static_cast<ScriptedState*>(program->GetCurrentState());
    menu->script = [this](ScriptedState&) { program->PopState(); };
    program->Render();
    events.clear();

    // GameB pops itself in this update; the next one goes to GameA as its third.
    program->Update(0.0f);
    program->Update(0.02f);
    program->Render();
    EXPECT_EQ(events, (std::vector<std::string>{"GameB update 0.00", "GameB exit", "GameB deleted", "GameA update 0.02",
                                                "GameA render"}));
    EXPECT_EQ(program->GetCurrentState(), game);
    EXPECT_EQ(game->updates, 3);
}

TEST_F(MainProgramTest, ExitAlsoEndsASuspendedState)
{
    Enter("GameA", [this](ScriptedState&) { program->PushState("GameB"); });
    program->Update(0.02f);
    events.clear();
    program->Exit();
    // The current state goes first, then the suspended one beneath it.
    EXPECT_EQ(events, (std::vector<std::string>{"GameB exit", "GameB deleted", "GameA exit", "GameA deleted"}));
    EXPECT_FALSE(program->IsRunning());
    EXPECT_EQ(program->GetSuspendedState(), nullptr);
}

TEST_F(MainProgramTest, APushWhileAStateIsSuspendedEndsTheSuspendedOne)
{
    Enter("GameA", [this](ScriptedState&) { program->PushState("GameB"); });
    program->Update(0.02f);
    // GameB is current after the push, so the script that pushes again belongs to it.
    static_cast<ScriptedState*>(program->GetCurrentState())->script = [this](ScriptedState&) {
        program->PushState("GameC");
    };
    events.clear();
    program->Update(0.02f);
    // There is room for one suspended state. GameA is ended to make way for GameB, and GameC
    // becomes current.
    EXPECT_EQ(events, (std::vector<std::string>{"GameB update 0.02", "GameA exit", "GameA deleted", "GameC init"}));
    EXPECT_EQ(static_cast<ScriptedState*>(program->GetSuspendedState())->name, "GameB");
    EXPECT_NE(ReadLog().find("***ERROR: MainProgram::Update: push of GameC while a state is suspended"),
              std::string::npos);
}

TEST_F(MainProgramTest, WithoutAStateNothingRendersOrAnswers)
{
    EXPECT_FALSE(program->Render());
    EXPECT_FALSE(program->IsRunning());
    EXPECT_EQ(program->Command("answer", nullptr, nullptr), 0);
    Enter("GameA");
    EXPECT_TRUE(program->IsRunning());
    EXPECT_EQ(program->Command("answer", nullptr, nullptr), 42);
    // Ends the state without telling the program, which still holds it as current but stops
    // counting as running.
    program->GetCurrentState()->Exit();
    EXPECT_FALSE(program->IsRunning());
}

TEST_F(MainProgramTest, PopWithoutASuspendedStateLeavesNone)
{
    Enter("GameA", [this](ScriptedState&) { program->PopState(); });
    program->Update(0.02f);
    // The pop ends GameA with nothing to go back to, so no state is current.
    EXPECT_EQ(program->GetCurrentState(), nullptr);
    EXPECT_FALSE(program->Render());
}

using MainProgramDeathTest = MainProgramTest;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is what the alias
// is for.
TEST_F(MainProgramDeathTest, AnUnknownStateShowsBothBoxesAndEndsWithStatus3)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* boxes =
        "Factory: could not create\n\"GameNowhere\".*MainProgram::SetGame Unknown Project <GameNowhere>";
    Enter("GameA", [this](ScriptedState&) { program->ChangeState("GameNowhere"); });
    // The update runs and ends in a child process. In this one GameA is still current, so the
    // second check starts from the same place.
    EXPECT_EXIT(program->Update(0.02f), testing::ExitedWithCode(3), boxes);
    EXPECT_EXIT(
        {
            program->PushState("GameNowhere");
            program->Update(0.02f);
        },
        testing::ExitedWithCode(3), "MainProgram::SetGame Unknown Project <GameNowhere>");
}

TEST_F(MainProgramDeathTest, AMissingConfigurationNamesTheStateGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The fresh directory holds no data/config.txt, so no project name follows the "Game" prefix.
    EXPECT_EXIT(program->Init(), testing::ExitedWithCode(3), "MainProgram::SetGame Unknown Project <Game>");
}
