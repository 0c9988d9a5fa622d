// Two copies of the real program in one game directory, each on a virtual display of its own, both pressing F7
// again and again: every quicksave is whole, neither copy's save removes the other's temporary files, and the
// quicksave's text and picture never come from the two copies for longer than a few milliseconds. Skipped where
// Xvfb or xdotool is not installed.
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"
#include "tests/engine/Temporaries.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <sys/inotify.h>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* INIT_ENDED = "PERFORMANCE TIMER: komplette init zeit:";
constexpr int PRESSES = 60;
// What a reader may find mixed: the two renames of one save, never the files of two saves.
constexpr std::chrono::milliseconds MIXED_AT_MOST{100};

// A key held long enough for a frame of the program on display to see it.
void Press(const std::string& display, const char* key, std::chrono::milliseconds hold)
{
    std::string xdotool = "DISPLAY=" + display + " xdotool ";
    std::system((xdotool + "keydown " + key + " 2>/dev/null").c_str());
    std::this_thread::sleep_for(hold);
    std::system((xdotool + "keyup " + key + " 2>/dev/null").c_str());
}

// Which writer's temporary file each of the quicksave's files was renamed from, as the folder's rename events
// tell it, and the longest time the two files came from two writers.
class PairWatch
{
public:
    explicit PairWatch(const fs::path& folder)
    {
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch >= 0)
            inotify_add_watch(watch, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
        thread = std::thread([this] { Run(); });
    }
    ~PairWatch()
    {
        Stop();
        if (watch >= 0)
            close(watch);
    }

    void Stop()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    bool IsWatching() const { return watch >= 0; }
    std::chrono::milliseconds LongestMixed() const { return longestMixed; }
    int Renames(const std::string& writer) const { return renames.count(writer) ? renames.at(writer) : 0; }

private:
    void Run()
    {
        alignas(inotify_event) char buffer[65536];
        while (!stop) {
            pollfd wait = {watch, POLLIN, 0};
            if (poll(&wait, 1, 10) != 1)
                continue;
            ssize_t got = read(watch, buffer, sizeof(buffer));
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                Take(event->mask, event->cookie, event->len ? event->name : "");
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
            // A batch holds the renames of a moment: the pair is judged after it.
            Judge();
        }
        Judge();
    }

    void Take(uint32_t mask, uint32_t cookie, const std::string& name)
    {
        if (mask & IN_MOVED_FROM) {
            movedFrom[cookie] = name;
            return;
        }
        if (!(mask & IN_MOVED_TO) || (name != "quicksave.txt" && name != "quicksave.bmp"))
            return;
        // name.<pid>.<count>.tmp; a name without a writer's own part names no writer.
        std::string from = movedFrom[cookie];
        movedFrom.erase(cookie);
        size_t start = name.size() + 1;
        std::string writer = "?";
        if (IsTemporaryName(from, name) && from != name + ".tmp")
            writer = from.substr(start, from.find('.', start) - start);
        owner[name] = writer;
        renames[writer]++;
    }

    void Judge()
    {
        auto now = std::chrono::steady_clock::now();
        bool mixed = owner.size() == 2 && owner["quicksave.txt"] != owner["quicksave.bmp"];
        if (mixed && !mixedSince)
            mixedSince = now;
        if (mixedSince && (!mixed || stop)) {
            longestMixed =
                std::max(longestMixed, std::chrono::duration_cast<std::chrono::milliseconds>(now - *mixedSince));
            mixedSince.reset();
        }
    }

    int watch = -1;
    std::atomic<bool> stop{false};
    std::thread thread;
    std::map<uint32_t, std::string> movedFrom;
    std::map<std::string, std::string> owner;
    std::map<std::string, int> renames;
    std::optional<std::chrono::steady_clock::time_point> mixedSince;
    std::chrono::milliseconds longestMixed{0};
};

} // namespace

TEST(TwoGamesSaveProcess, TwoGamesQuicksavingInOneFolderNeverMixOrBreakTheirSaves)
{
    if (!HasCommand("xdotool"))
        GTEST_SKIP() << "no xdotool to press F7 with";
    VirtualDisplay displays[2];
    for (const VirtualDisplay& display : displays)
        if (!display.IsUp())
            GTEST_SKIP() << "no Xvfb for the two games";
    GameDirectory directory("WW2", DemoCopy{5, RenderSize::Small});
    std::optional<GameProcess> games[2];
    for (int i = 0; i < 2; i++) {
        DisplayEnvironment environment(displays[i].Name());
        games[i].emplace(DUNMARROW_EXECUTABLE, directory);
        // The start removed the log before: the line is this game's.
        ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED)) << i;
    }
    for (const VirtualDisplay& display : displays)
        Press(display.Name(), "space", 300ms); // past the start screen
    std::this_thread::sleep_for(1s);

    PairWatch pairs(directory.Path() / "Savegames");
    ASSERT_TRUE(pairs.IsWatching());
    std::thread pressers[2];
    for (int i = 0; i < 2; i++)
        pressers[i] = std::thread([&displays, i] {
            for (int press = 0; press < PRESSES; press++) {
                Press(displays[i].Name(), "F7", 120ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(80 + 10 * i));
            }
        });
    for (std::thread& presser : pressers)
        presser.join();
    std::this_thread::sleep_for(500ms);
    pairs.Stop();
    for (std::optional<GameProcess>& game : games) {
        game->Signal(SIGTERM);
        EXPECT_EQ(game->Wait(), 123);
    }

    for (std::optional<GameProcess>& game : games)
        EXPECT_GT(pairs.Renames(std::to_string(game->Pid())), PRESSES / 4) << "the saves of " << game->Pid();
    EXPECT_LE(pairs.LongestMixed(), MIXED_AT_MOST);
    for (const std::string& line : directory.LogLines())
        EXPECT_EQ(line.find("quicksave"), std::string::npos) << line;
    for (const char* name : {"quicksave.txt", "quicksave.bmp"})
        EXPECT_TRUE(TemporariesOf(directory.Path() / "Savegames" / name).empty()) << name;
    EXPECT_NE(directory.ReadFile("Savegames/quicksave.txt").find("\nlevel: 5\n"), std::string::npos);
}
