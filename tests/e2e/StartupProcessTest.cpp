// The real program, run as a subprocess in a temporary game directory.
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

namespace
{

using namespace std::chrono_literals;

// Matches the log's first 20 lines, one pattern to each by position, so an added or missing banner
// line shifts all that follow; later lines are not looked at. A failed ASSERT here leaves only
// this helper, and the calling test goes on.
void ExpectBanner(const GameDirectory& directory)
{
    std::string start = std::filesystem::canonical(directory.Path()).string();
    // The directory is literal text, so a regex character in it gets a backslash: /tmp/a.b becomes
    // /tmp/a\.b, and the pattern then ends in one escaped backslash. The build day may begin with
    // a space, as __DATE__ pads it.
    const std::vector<std::string> patterns = {
        "-{51}",
        "Veskaline: Dunmarrow",
        "-{51}",
        "Build: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}",
        "Version 1\\.01",
        "",
        "Started at: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}",
        "Windows version: [0-9a-f]+\\.[0-9a-f]{2,} build [0-9a-f]{4,}",
        "Starting in directory " + std::regex_replace(start, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") + "\\\\",
        "Vendor Name: .*",
        "CPU Model: .*",
        "  Support for MMX: (Yes|No)",
        "  Support for SSE: (Yes|No)",
        "  Support for SSE2: (Yes|No)",
        "  Support for 3DNOW: (Yes|No)",
        "  OS Support for MMX: (Yes|No)",
        "  OS Support for SSE: (Yes|No)",
        "  OS Support for SSE2: (Yes|No)",
        "  OS Support for 3DNOW: (Yes|No)",
        "",
    };
    std::vector<std::string> lines = directory.LogLines();
    ASSERT_GE(lines.size(), patterns.size());
    for (size_t i = 0; i < patterns.size(); i++)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << "line " << i << ": " << lines[i];
}

} // namespace

TEST(StartupProcess, AnUnknownProjectShowsBothBoxesAndEndsWithStatus3)
{
    // The project is looked up with a prefix: Nowhere is asked of the factory as GameNowhere.
    GameDirectory directory("Nowhere");
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_EQ(game.Wait(), 3);
    ExpectBanner(directory);
    std::string errors = directory.ReadFile("stderr.txt");
    // In stderr the message is one text with a line break; the log check below sees it as two
    // lines.
    size_t factory = errors.find("Factory: could not create\n\"GameNowhere\"");
    size_t unknown = errors.find("MainProgram::SetGame Unknown Project <GameNowhere>");
    EXPECT_NE(factory, std::string::npos) << errors;
    EXPECT_NE(unknown, std::string::npos) << errors;
    // npos is the largest size_t, so a missing second message would pass here; the check before it
    // catches that.
    EXPECT_LT(factory, unknown);
    EXPECT_TRUE(ContainsInOrder(directory.LogLines(), {"Factory: could not create", "\"GameNowhere\"",
                                                       "MainProgram::SetGame Unknown Project <GameNowhere>"}));
}

TEST(StartupProcess, WithoutTheArchiveTheProgramEndsWithStatus1)
{
    GameDirectory directory("WW2Menu", false);
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_EQ(game.Wait(), 1);
    ExpectBanner(directory);
    std::vector<std::string> lines = directory.LogLines();
    // The size check in ExpectBanner can't end this test, and back() on an empty vector is
    // undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "***ERROR: could not open datafile data\\data.dat");
}

TEST(StartupProcess, SigtermShutsDownInOrderWithExitCode123)
{
    GameDirectory directory("Probe");
    GameProcess game(PROBE_EXECUTABLE, directory);
    // The signal waits for the first update, so it meets a running state and not the startup.
    ASSERT_TRUE(WaitForLogLine(directory, "ProbeState::Update first"));
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(), 123);
    ExpectBanner(directory);
    std::vector<std::string> lines = directory.LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ProbeState::Init"), 1);
    // The order shows the nesting: the state exits inside MainProgram's Exit, and sound and
    // RenderWare are shut down between the start and the end of renderWindow.Destroy().
    EXPECT_TRUE(ContainsInOrder(lines, {
                                           "ProbeState::Init",
                                           "ProbeState::Update first",
                                           "RenderWindow: Exit",
                                           "MainProgram::Instance()->Exit()",
                                           "ProbeState::Exit",
                                           "MainProgram::Instance()->Exit() ok",
                                           "InputController::Instance()->Exit() ok",
                                           "renderWindow.Destroy() ",
                                           "RenderWindow Destroy",
                                           "SoundEngine::Instance()->Clear()",
                                           "SampleManager::Instance()->RemoveAllSamples()",
                                           "SoundEngine::Instance()->Exit()",
                                           "SampleManager::Instance()->Exit()",
                                           "RenderWare::Instance()->Exit()",
                                           "RenderWare exited gracefully.",
                                           "RenderWare::Instance()->Exit() ok",
                                           "renderWindow.Destroy() ok",
                                           "RenderWindow: Exit 2",
                                           "",
                                           "AfxPostQuitMesage",
                                           "AfxPostQuitMesage ok",
                                       }));
    EXPECT_EQ(lines.back(), "AfxPostQuitMesage ok");
}

TEST(StartupProcess, AHugeEditorRegistryIsNotReadWithoutTheEditor)
{
    TempDirectory home{"registry-home"};
    std::filesystem::path store = home.Path() / ".config" / "dunmarrow" / "registry.txt";
    std::filesystem::create_directories(store.parent_path());
    std::string junk;
    // Stops at the first line that reaches 32 MiB, so the size may pass that by less than a line.
    for (int line = 0; junk.size() < 32 * 1024 * 1024; line++)
        junk += "line " + std::to_string(line) + " of a store that went wrong\n";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program starts; binary mode keeps its size equal to junk.size().
    std::ofstream(store, std::ios::binary) << junk;

    // Copied, because setenv may invalidate what getenv returned. Later, config only tells whether
    // the variable was set, so an absent one stays absent.
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string savedConfig = config ? config : "";
    setenv("HOME", home.Path().c_str(), 1);
    // If set, this variable would take the place of HOME's .config, and the planted file would not
    // be in the program's way.
    unsetenv("XDG_CONFIG_HOME");
    GameDirectory directory("Probe");
    GameProcess game(PROBE_EXECUTABLE, directory);
    // The child has its own copy of the environment by now; restoring before the assertions keeps
    // a failed one from leaving the temporary home to later tests.
    setenv("HOME", savedHome.c_str(), 1);
    if (config)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);

    ASSERT_TRUE(WaitForLogLine(directory, "ProbeState::Update first"));
    game.Signal(SIGTERM);
    ASSERT_EQ(game.Wait(), 123);
    EXPECT_EQ(directory.ReadFile("stderr.txt").find("registry"), std::string::npos);
    // An unchanged size shows that the program did not truncate or extend the store either.
    EXPECT_EQ(std::filesystem::file_size(store), junk.size());
}
