// The real program under signals: a second SIGTERM waits for the shutdown the first began, and a message box
// on a real display closes on a SIGTERM, its helper process never outliving the program. On a real display the
// editor's box ends on any close and the program shuts down; a window destroyed from outside shuts it down too.
#include "platform/os/ProcessSignals.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/CloseRequest.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace
{

using namespace std::chrono_literals;

// The menu has loaded its pictures: its first frame follows.
const char* const MENU_READY = "Create New Texture: game\\menu\\slider2.bmp ";

// The processes whose parent is pid and that have not ended (a zombie has).
std::vector<pid_t> LiveChildren(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        if (sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &ppid) == 2 && ppid == parent && state != 'Z')
            children.push_back(pid_t(std::stoi(entry.path().filename().string())));
    }
    return children;
}

// The program's first live child: a message box's helper process.
pid_t WaitForBoxHelper(const GameProcess& game)
{
    for (auto end = std::chrono::steady_clock::now() + PROGRAM_PATIENCE; std::chrono::steady_clock::now() < end;) {
        std::vector<pid_t> children = LiveChildren(game.Pid());
        if (!children.empty())
            return children.front();
        if (!IsLive(game.Pid()))
            return -1;
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

} // namespace

TEST(SignalsProcess, ASecondTermWaitsForTheShutdownTheFirstBegan)
{
    GameDirectory directory("WW2Menu", DemoCopy{1});
    // Back to back as timeout sends them, a little apart, and once the shutdown has begun.
    for (int round = 0; round < 3; round++) {
        std::filesystem::remove(directory.Path() / "options.txt");
        GameProcess game(DUNMARROW_EXECUTABLE, directory);
        ASSERT_TRUE(WaitForLogLine(directory, MENU_READY)) << round;
        game.Signal(SIGTERM);
        if (round == 1)
            std::this_thread::sleep_for(2ms);
        if (round == 2) {
            ASSERT_TRUE(WaitForLogLine(directory, "MainProgram::Instance()->Exit()"));
        }
        game.Signal(SIGTERM);
        ASSERT_EQ(game.Wait(), 123) << round;
        std::vector<std::string> lines = directory.LogLines();
        EXPECT_TRUE(ContainsInOrder(lines, {"RenderWindow: Exit", "MainProgram::Instance()->Exit() ok",
                                            "renderWindow.Destroy() ok", "AfxPostQuitMesage ok"}))
            << round;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "RenderWindow: Exit"), 1) << round;
        EXPECT_NE(directory.ReadFile("options.txt").find("sfx volume 0.500000"), std::string::npos) << round;
    }
}

// The program of an unknown project on a virtual display, its first message box open.
class SignalsProcessBox : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!display.IsUp())
            GTEST_SKIP() << "no Xvfb to show a message box on";
        environment.emplace(display.Name());
        game.emplace(DUNMARROW_EXECUTABLE, directory);
        helper = WaitForBoxHelper(*game);
        ASSERT_GT(helper, 0) << "no box helper; stderr: " << directory.ReadFile("stderr.txt");
    }

    VirtualDisplay display;
    std::optional<DisplayEnvironment> environment;
    GameDirectory directory{"Nowhere"};
    std::optional<GameProcess> game;
    pid_t helper = -1;
};

TEST_F(SignalsProcessBox, ATermClosesAnOpenBoxAndItsHelperEndsWithTheProgram)
{
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(IsLive(helper)) << "the box waits for its click";

    game->Signal(SIGTERM);
    // The box closes, the second box of an unknown project opens no more, and the program ends as that path does.
    EXPECT_EQ(game->Wait(), 3);
    EXPECT_TRUE(EndsWithin(helper, PROGRAM_PATIENCE));
    EXPECT_NE(directory.ReadFile("stderr.txt").find("MainProgram::SetGame Unknown Project <GameNowhere>"),
              std::string::npos);
    EXPECT_TRUE(ContainsInOrder(directory.LogLines(), {"Factory: could not create", "\"GameNowhere\"",
                                                       "MainProgram::SetGame Unknown Project <GameNowhere>"}));
}

TEST_F(SignalsProcessBox, TheBoxHelperDiesWithAKilledProgram)
{
    game->Signal(SIGKILL);
    EXPECT_EQ(game->Wait(), 128 + SIGKILL);
    EXPECT_TRUE(EndsWithin(helper, PROGRAM_PATIENCE));
}

// The X server goes away under the running game: the log says so and the game ends with a status of its own.
TEST(SignalsProcess, ALostDisplayEndsTheGameWithALineAndAStatusOfItsOwn)
{
    std::optional<VirtualDisplay> display;
    display.emplace();
    if (!display->IsUp())
        GTEST_SKIP() << "no Xvfb to lose";
    GameDirectory directory("WW2Menu", DemoCopy{1});
    std::optional<GameProcess> game;
    {
        DisplayEnvironment environment(display->Name());
        game.emplace(DUNMARROW_EXECUTABLE, directory);
    }
    ASSERT_TRUE(WaitForLogLine(directory, MENU_READY)) << directory.ReadFile("stderr.txt");
    display.reset();
    ASSERT_EQ(game->Wait(), DISPLAY_LOST_EXIT_CODE) << directory.ReadFile("stderr.txt");
    EXPECT_EQ(directory.LogLines().back(), "***ERROR: the connection to the display was lost: the process ends");
}

namespace
{

// Runs xdotool with the arguments on the display of the environment, ended after the seconds given; its first
// line of output.
std::string Xdotool(const std::string& arguments, const std::string& seconds = "60")
{
    std::string output;
    if (FILE* pipe = popen(("timeout " + seconds + " xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
        char line[256];
        if (fgets(line, sizeof(line), pipe))
            output = line;
        pclose(pipe);
    }
    return output.substr(0, output.find('\n'));
}

// A key held long enough for a frame to see it.
void HoldKey(const char* key)
{
    Xdotool(std::string("keydown ") + key);
    std::this_thread::sleep_for(300ms);
    Xdotool(std::string("keyup ") + key);
    std::this_thread::sleep_for(700ms);
}

// Held as a key is: the editor's windows read the buttons once a frame, and while the game stands still they draw
// few frames a second.
void ClickAt(int x, int y, int button = 1)
{
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
    std::this_thread::sleep_for(300ms);
    Xdotool("mousedown " + std::to_string(button));
    std::this_thread::sleep_for(300ms);
    Xdotool("mouseup " + std::to_string(button));
    std::this_thread::sleep_for(1000ms);
}

// The editor over level 5 on a virtual display of its own, with a registry of its own, so that the objects
// browser opens in the middle of the frame.
class RealEditor
{
public:
    RealEditor()
    {
        if (!display.IsUp() || !HasCommand("xdotool"))
            return;
        std::ofstream(directory.Path() / "data" / "config.txt", std::ios::app) << "editor 1\n";
        environment.emplace(display.Name());
        const char* configuration = std::getenv("XDG_CONFIG_HOME");
        savedConfiguration = configuration ? std::optional<std::string>(configuration) : std::nullopt;
        setenv("XDG_CONFIG_HOME", directory.Path().c_str(), 1);
        game.emplace(DUNMARROW_EXECUTABLE, directory);
    }

    ~RealEditor()
    {
        savedConfiguration ? setenv("XDG_CONFIG_HOME", savedConfiguration->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    }

    bool IsUp() const { return game.has_value(); }

    // The level loaded and past its start screen; the frame's X window, or 0.
    unsigned long StartLevel()
    {
        if (!WaitForLogLineStart(directory, "PERFORMANCE TIMER: komplette init zeit"))
            return 0;
        // Until the frame's window is there, within the program's patience.
        std::string patience = std::to_string(std::chrono::seconds(PROGRAM_PATIENCE).count());
        unsigned long window = std::stoul("0" + Xdotool("search --sync --class dunmarrow", patience));
        Xdotool("windowfocus " + std::to_string(window));
        HoldKey("space");
        return window;
    }

    // F10 gives the pointer to the editor; Edit > Objects Browser, "Ambient Light" selected, then Delete in its
    // context menu: it is no game element, and the box "only game elements!" opens.
    void DeleteTheAmbientLight()
    {
        HoldKey("F10");
        ClickAt(68, 10);
        ClickAt(100, 32);
        ClickAt(335, 250);
        ClickAt(335, 250, 3);
        ClickAt(357, 311);
    }

    VirtualDisplay display;
    std::optional<DisplayEnvironment> environment;
    std::optional<std::string> savedConfiguration;
    GameDirectory directory{"WW2", DemoCopy{5}};
    std::optional<GameProcess> game;
};

struct BoxCloseCase {
    const char* name;
    // 0: the window's close box.
    int signal;
};

void PrintTo(const BoxCloseCase& closeCase, std::ostream* out)
{
    *out << closeCase.name;
}

// The editor started on its display, past the level's start screen.
class EditorOnDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!editor.IsUp())
            GTEST_SKIP() << "no Xvfb or xdotool for the editor";
        window = editor.StartLevel();
        ASSERT_NE(window, 0u) << editor.directory.ReadFile("stderr.txt");
    }

    RealEditor editor;
    unsigned long window = 0;
};

class EditorBoxCloseTest : public EditorOnDisplay, public testing::WithParamInterface<BoxCloseCase>
{
};

const BoxCloseCase BOX_CASES[] = {{"Term", SIGTERM}, {"Int", SIGINT}, {"Hup", SIGHUP}, {"Close", 0}};

} // namespace

// The editor's box waits for its click; a close ends it, and the program shuts down in order.
TEST_P(EditorBoxCloseTest, TheBoxEndsAndTheGameShutsDown)
{
    editor.DeleteTheAmbientLight();
    pid_t helper = WaitForBoxHelper(*editor.game);
    ASSERT_GT(helper, 0) << "no box; stderr: " << editor.directory.ReadFile("stderr.txt");
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(IsLive(helper)) << "the box waits for its click";

    if (GetParam().signal)
        editor.game->Signal(GetParam().signal);
    else
        ASSERT_TRUE(SendCloseRequest(window));
    EXPECT_TRUE(EndsWithin(helper, 10s));
    ASSERT_EQ(editor.game->Wait(), 123) << editor.directory.ReadFile("stderr.txt");
    EXPECT_NE(editor.directory.ReadFile("log.txt").find("only game elements!"), std::string::npos);
    EXPECT_TRUE(ContainsInOrder(editor.directory.LogLines(),
                                {"MainProgram::Instance()->Exit() ok", "renderWindow.Destroy() ok"}));
}

INSTANTIATE_TEST_SUITE_P(Closes, EditorBoxCloseTest, testing::ValuesIn(BOX_CASES),
                         [](const testing::TestParamInfo<BoxCloseCase>& info) { return info.param.name; });

// Destroyed as a window manager that dies with it or xkill would: the game shuts down in order and ends with
// the lost display's status and a line of its own.
TEST_F(EditorOnDisplay, AWindowDestroyedFromOutsideShutsTheGameDownWithTheLostDisplaysStatus)
{
    Xdotool("windowclose " + std::to_string(window));
    ASSERT_EQ(editor.game->Wait(), DISPLAY_LOST_EXIT_CODE) << editor.directory.ReadFile("stderr.txt");
    std::vector<std::string> lines = editor.directory.LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"MainProgram::Instance()->Exit() ok", "renderWindow.Destroy() ok"}));
    EXPECT_EQ(lines.back(), "***ERROR: a window of the program was destroyed from outside: the process ends");
}
