// Savegames, the level settings and single-object files of the play state, on the demo's levels 3 and 5.
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/MainProgram.h"
#include "engine/MessageServer.h"
#include "game/GameWW2.h"
#include "game/PlayerControl.h"
#include "game/WW2Level.h"
#include "physics/HavokEngine.h"
#include "platform/os/CurrentDirectory.h"
#include "tests/engine/HugeFile.h"
#include "tests/game/PlayStateFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A newline at the end of the text adds no empty last line, and empty lines within it are kept, so
// the tests can address a savegame's lines by index.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Changes the first occurrence and no other. A text that is not found fails the test but is
// otherwise left alone, so a change of the file format shows up here and not as a puzzling result
// of the load.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Level 3 of the demo starts empty: its elements are the ones a test creates.
class SavegameTest : public PlayStateFixture
{
protected:
    int Level() const override { return 3; }
    bool WithoutPlacedElements() const override { return true; }

    // What the two pointers mean depends on the command: the tests pass a class name or an element
    // as the argument, and an element's name as the data.
    static int Command(const char* name, void* argument = nullptr, void* data = nullptr)
    {
        return MainProgram::Instance()->Command(name, argument, data);
    }

    // Three barriers of the level and one spawned in play, last.
    void CreateFourElements()
    {
        // The tests address the elements as 0 to 3, which holds only if the level had none before.
        ASSERT_TRUE(play->GetElements().empty());
        for (int i = 0; i < 3; i++)
            Command("create game element", const_cast<char*>("Barrier"));
        MessageServer* server = MessageServer::Instance();
        // The message's answer is the new element's pointer as an integer.
        auto* spawned =
            reinterpret_cast<GameElement*>(server->SendTo(play, server->GetMessageId("create element"), "Barrier"));
        ASSERT_NE(spawned, nullptr);
        // A savegame writes an element with SPAWNED as a dynamic block, and a load replaces such
        // an element instead of reading into it.
        spawned->SetStatusFlags(GameElement::SPAWNED | GameElement::ENABLED);
        ASSERT_EQ(play->GetElements().size(), 4u);
    }

    std::string Read(const std::string& name) const { return game->Directory().ReadFile(name); }
    void Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps the line ends as given, so the damaged files differ from the saved
        // ones just where a test wants it.
        std::ofstream(game->Directory().Path() / name, std::ios::binary) << text;
    }
    // The savegame's last block, that of the spawned element, from its separator on.
    static std::string SpawnedBlock(const std::string& text)
    {
        size_t at = text.rfind("# " + std::string(48, '-') + "\nDYNAMIC OBJECT START");
        EXPECT_NE(at, std::string::npos);
        return at == std::string::npos ? std::string() : text.substr(at);
    }
    bool Logged(const std::string& text) const
    {
        // Part of a line is enough for a match, so callers can leave out whatever the log puts
        // around the message.
        for (const std::string& line : game->Directory().LogLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST_F(SavegameTest, ASavegameNamesItsPlayTimeLevelAndBlocks)
{
    CreateFourElements();
    // Play time without physics, which a step of an hour would only slow down.
    physicsEnabled = false;
    // Update takes a step, so the time already played is subtracted. 3725.9 s are 1 hour, 2
    // minutes and 5.9 seconds, and the savegame drops the fraction: 1:02:05.
    play->Update(3725.9f - play->GetPlayTime());
    physicsEnabled = true;
    ASSERT_TRUE(play->SaveGame("Savegames\\slot.txt"));
    std::vector<std::string> lines = Lines(Read("Savegames/slot.txt"));
    ASSERT_GE(lines.size(), 8u);
    const std::string separator = "# " + std::string(48, '-');
    EXPECT_EQ(lines[0], separator);
    EXPECT_EQ(lines[1], "Savegame 1:02:05");
    EXPECT_EQ(lines[2], "level: 3");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], separator);
    EXPECT_EQ(lines[5], "OBJECT START");
    EXPECT_EQ(lines[6], "class type: \"class WW2Level3\"");
    EXPECT_NE(lines[7].find("\"LevelLogic\""), std::string::npos);

    // object 0 to object 3, only the last one dynamic.
    std::vector<std::string> starts;
    std::vector<std::string> names;
    // The search text is also part of "DYNAMIC OBJECT START", so both kinds of block are found,
    // and the class line after it leaves out the level's own block. Stopping two lines early keeps
    // the look at the name line within the file.
    for (size_t i = 0; i + 2 < lines.size(); i++)
        if (lines[i].find("OBJECT START") != std::string::npos && lines[i + 1] == "class type: \"class Barrier\"") {
            starts.push_back(lines[i]);
            std::smatch name;
            if (std::regex_search(lines[i + 2], name, std::regex("\"(object \\d+)\"")))
                names.push_back(name[1]);
        }
    EXPECT_EQ(starts,
              (std::vector<std::string>{"OBJECT START", "OBJECT START", "OBJECT START", "DYNAMIC OBJECT START"}));
    EXPECT_EQ(names, (std::vector<std::string>{"object 0", "object 1", "object 2", "object 3"}));
}

TEST_F(SavegameTest, LoadingRecreatesTheSpawnedElementLast)
{
    CreateFourElements();
    // The pointers are kept to tell afterwards which element was read in place and which was
    // created anew.
    GameElement* first = play->GetElements()[0];
    GameElement* spawned = play->GetElements()[3];
    first->SetStatusFlags(GameElement::ENABLED);
    ASSERT_TRUE(play->SaveGame("Savegames\\quicksave.txt"));
    // Both elements now differ from what was saved, so flags that match the file later can only
    // come from the load.
    first->SetStatusFlags(GameElement::ENABLED | GameElement::VISIBLE);
    spawned->SetStatusFlags(GameElement::SPAWNED | GameElement::VISIBLE);

    ASSERT_TRUE(play->LoadGame("Savegames\\quicksave.txt"));
    ASSERT_EQ(play->GetElements().size(), 4u);
    EXPECT_EQ(play->GetElements()[0], first);
    EXPECT_EQ(first->GetStatusFlags(), GameElement::ENABLED);
    GameElement* again = play->GetElements()[3];
    // The old element still exists until the end of the update, so its address cannot have been
    // reused and the comparison means something.
    EXPECT_NE(again, spawned);
    EXPECT_EQ(again->GetStatusFlags(), GameElement::SPAWNED | GameElement::ENABLED);
    // The one it replaces goes at the end of the update.
    game->Frames(1);
    EXPECT_EQ(play->GetElements().size(), 4u);
}

TEST_F(SavegameTest, AForeignOrMissingSavegameChangesNothing)
{
    CreateFourElements();
    ASSERT_TRUE(play->SaveGame("Savegames\\quicksave.txt"));
    std::vector<GameElement*> before = play->GetElements();
    // The running level is 3, so this otherwise complete file belongs to another level.
    Write("Savegames/quicksave.txt", Replace(Read("Savegames/quicksave.txt"), "level: 3", "level: 5"));
    Write("Savegames/short.txt", "# ---\nlevel: 3\n");
    // Level 2's logic under a level line that says 3.
    Write("Savegames/other.txt", Replace(Read("Savegames/quicksave.txt"), "class WW2Level3", "class WW2Level2"));
    // The text was copied from the quicksave after its level line had been changed to 5, so that
    // line has to be turned back for the class to be the one thing wrong.
    Write("Savegames/other.txt", Replace(Read("Savegames/other.txt"), "level: 5", "level: 3"));
    for (const char* path :
         {"Savegames\\quicksave.txt", "Savegames\\none.txt", "Savegames\\short.txt", "Savegames\\other.txt"}) {
        EXPECT_FALSE(play->LoadGame(path)) << path;
        // The lists hold pointers, so equality means the very same elements in the same order,
        // with none created anew.
        EXPECT_EQ(play->GetElements(), before) << path;
    }
    EXPECT_TRUE(Logged("Savegames\\none.txt"));
    EXPECT_TRUE(Logged("***WARNING: savegame <Savegames\\other.txt> says level 3 but holds the level logic "
                       "<class WW2Level2>, not <class WW2Level3>: not loaded"));
}

// Lengths an int does not hold, or 32 bits hold only modulo 4 GiB, are refused with the length they have.
TEST_F(SavegameTest, ASavegameOfAnyLengthBeyondItsLimitIsRefusedWithItsLength)
{
    CreateFourElements();
    std::vector<GameElement*> before = play->GetElements();
    // Cut to 32 bits, 4 GiB and 4 KiB would read as 4096 bytes and pass for a small file.
    for (uintmax_t length : {TwoGiB, FourGiBAnd4KiB}) {
        WriteHugeFile(game->Directory().Path() / "Savegames/huge.txt", "# ---\n", length);
        EXPECT_FALSE(play->LoadGame("Savegames\\huge.txt"));
        EXPECT_EQ(play->GetElements(), before);
        EXPECT_TRUE(Logged("savegame <Savegames\\huge.txt> is damaged (is " + std::to_string(length) +
                           " bytes long, larger than any savegame): not loaded"));
        std::filesystem::remove(game->Directory().Path() / "Savegames/huge.txt");
    }
}

TEST_F(SavegameTest, MalformedClassLinesSkipTheirBlocks)
{
    CreateFourElements();
    ASSERT_TRUE(play->SaveGame("Savegames\\quicksave.txt"));
    std::vector<GameElement*> elements = play->GetElements();
    // The mark is set after saving, so it shows which elements the load reached: a block that is
    // read overwrites it, and a skipped one leaves it.
    for (GameElement* element : elements)
        element->SetStatusFlags(element->GetStatusFlags() | GameElement::DESTROYED);
    // Block 0 without the class prefix, block 3 (the dynamic one) without quotes: both skipped, the
    // blocks between still read into elements 1 and 2.
    std::string text = Read("Savegames/quicksave.txt");
    text = Replace(text, "class type: \"class Barrier\"", "class type: \"Barrier\"");
    // The start line is part of the search so that the dynamic block is changed; the class line
    // alone would match block 1 first.
    text = Replace(text, "DYNAMIC OBJECT START\nclass type: \"class Barrier\"",
                   "DYNAMIC OBJECT START\nclass type: Barrier");
    Write("Savegames/quicksave.txt", text);

    ASSERT_TRUE(play->LoadGame("Savegames\\quicksave.txt"));
    ASSERT_EQ(play->GetElements().size(), 3u) << "the spawned one left and none came back";
    // The mark is still there, so nothing was read into element 0, and the block after it did not
    // slip into its place.
    EXPECT_NE(elements[0]->GetStatusFlags() & GameElement::DESTROYED, 0);
    EXPECT_EQ(elements[1]->GetStatusFlags(), GameElement::ENABLED | GameElement::VISIBLE);
    EXPECT_EQ(elements[2]->GetStatusFlags(), GameElement::ENABLED | GameElement::VISIBLE);
    EXPECT_TRUE(Logged("savegame <Savegames\\quicksave.txt>: block 0 has no class line"));
    EXPECT_TRUE(Logged("savegame <Savegames\\quicksave.txt>: block 3 has no class line"));
}

// A savegame is checked whole before anything of the level changes: a damaged one changes nothing, not even the
// removal of the spawned elements, and is refused with one line naming it.
TEST_F(SavegameTest, ADamagedSavegameIsRefusedWhole)
{
    CreateFourElements();
    ASSERT_TRUE(play->SaveGame("Savegames\\quicksave.txt"));
    const std::string sound = Read("Savegames/quicksave.txt");
    // The cut comes after the newline of the level line, before the blank line that closes the
    // header.
    const size_t header = sound.find("\n\n") + 1;
    // This is where the value of angleX begins; the case that uses it keeps two characters of the
    // number.
    const size_t number = sound.find("\"angleX\" ") + strlen("\"angleX\" ");
    // Other elements have the same key, so the replacement is limited to the first one and a
    // single bad number spoils the file.
    auto replaceFirstFlags = [&sound](const char* flags) {
        return std::regex_replace(sound, std::regex("\"statusFlags\" \\d+"), flags,
                                  std::regex_constants::format_first_only);
    };
    // The large numbers are 2^32 + 3 and 2^32 + 1, which wrap in 32 bits to the plausible 3 and 1,
    // so a reader without a range check would accept them. The binary text is given its length
    // because it contains zero bytes, and its first escape is a literal of its own because the E
    // after it would be read as another hex digit.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated at 30 %", sound.substr(0, sound.size() * 3 / 10)},
        {"truncated at 90 %", sound.substr(0, sound.size() * 9 / 10)},
        {"truncated mid-number", sound.substr(0, number + 2)},
        {"binary after its header", sound.substr(0, header) +
                                        std::string("\x7f"
                                                    "ELF\x02\x01\x01\0\0\0",
                                                    10) +
                                        "\n"},
        {"a level beyond the int", Replace(sound, "level: 3", "level: 4294967299")},
        {"a number beyond the int", replaceFirstFlags("\"statusFlags\" 4294967297")},
        {"a number that is none", replaceFirstFlags("\"statusFlags\" 1x")},
        {"a block that does not close", Replace(sound, "\"waypoint\" 1\n}\n", "\"waypoint\" 1\n")},
        {"a header only", sound.substr(0, header)},
    };
    std::vector<GameElement*> before = play->GetElements();
    std::vector<int> flags;
    for (GameElement* element : before) {
        // The mark differs from the saved flags, so even one block read before the damage was
        // noticed would show.
        element->SetStatusFlags(element->GetStatusFlags() | GameElement::DESTROYED);
        flags.push_back(element->GetStatusFlags());
    }
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A replacement that matched nothing would leave a sound file and make the case pointless.
        ASSERT_NE(test.text, sound);
        Write("Savegames/quicksave.txt", test.text);
        // Repeats still held back go out first, so that the load's one line is the last.
        Debug::Instance()->FlushRepeats();
        size_t logged = game->Directory().LogLines().size();
        EXPECT_FALSE(play->LoadGame("Savegames\\quicksave.txt"));
        EXPECT_EQ(play->GetElements(), before);
        for (size_t i = 0; i < before.size(); i++)
            EXPECT_EQ(before[i]->GetStatusFlags(), flags[i]) << i;
        // A warning the same as the case before's goes out with its count.
        Debug::Instance()->FlushRepeats();
        std::vector<std::string> lines = game->Directory().LogLines();
        // Counting from before the load makes a second message as much a failure as a missing one.
        ASSERT_EQ(lines.size(), logged + 1);
        EXPECT_NE(lines.back().find("***WARNING: savegame <Savegames\\quicksave.txt> is damaged (line "),
                  std::string::npos)
            << lines.back();
    }
    // The sound file still loads.
    Write("Savegames/quicksave.txt", sound);
    // The refusals came from the damage, then, and not from the marks or from the loads before.
    EXPECT_TRUE(play->LoadGame("Savegames\\quicksave.txt"));
    EXPECT_EQ(before[0]->GetStatusFlags() & GameElement::DESTROYED, 0);
}

// A number that is not finite keeps the field's value, with one warning naming the file and the key; the rest of
// the savegame loads.
TEST_F(SavegameTest, ANonFiniteNumberKeepsItsFieldAndTheRestLoads)
{
    CreateFourElements();
    // The waypoint is saved as 4 and set to 1 before the load, so that reading 4 again proves that
    // the numbers beside the bad ones were taken.
    play->waypoint = 4;
    ASSERT_TRUE(play->SaveGame("Savegames\\quicksave.txt"));
    std::string text = Read("Savegames/quicksave.txt");
    std::smatch position;
    // The expression runs to the end of the line, so all the numbers of the position are replaced.
    ASSERT_TRUE(std::regex_search(text, position, std::regex("\"position\" [^\n]*")));
    text = Replace(text, position.str(), "\"position\" nan nan nan");
    // The old number stays on the line behind the inserted one, so the reader meets inf first.
    Write("Savegames/quicksave.txt", Replace(text, "\"angleX\" ", "\"angleX\" inf "));
    play->waypoint = 1;

    ASSERT_TRUE(play->LoadGame("Savegames\\quicksave.txt"));
    EXPECT_EQ(play->waypoint, 4);
    const Vector3* at = play->GetLevel()->GetPlayerControl()->GetPosition();
    EXPECT_TRUE(std::isfinite(at->x) && std::isfinite(at->y) && std::isfinite(at->z));
    EXPECT_TRUE(Logged("***WARNING: Savegames\\quicksave.txt: \"position\" is not a finite number (nan nan nan)"));
    EXPECT_TRUE(Logged("***WARNING: Savegames\\quicksave.txt: \"angleX\" is not a finite number"));
}

// The player's own file may name a class the game does not know: that block is skipped like a damaged one, with
// a warning and no box; the blocks around it still load.
TEST_F(SavegameTest, AnUnknownClassIsSkippedWithAWarning)
{
    CreateFourElements();
    ASSERT_TRUE(play->SaveGame("Savegames\\quicksave.txt"));
    std::string text = Read("Savegames/quicksave.txt");
    std::string spawned = SpawnedBlock(text);
    // The file now holds blocks 0 to 2 of the level, the spawned one as 3, the unknown class as 4
    // and a second spawned one as 5. The last shows that reading goes on after the skipped block.
    Write("Savegames/quicksave.txt", text + Replace(spawned, "class Barrier", "class NoSuchThing") + spawned);

    ASSERT_TRUE(play->LoadGame("Savegames\\quicksave.txt"));
    EXPECT_EQ(play->GetElements().size(), 5u) << "both Barriers come back, the unknown one is skipped";
    EXPECT_TRUE(Logged("***WARNING: savegame <Savegames\\quicksave.txt>: block 4 is of the unknown class "
                       "<NoSuchThing>: skipped"));
    // The loader has to notice the unknown class without causing the factory's own complaint.
    EXPECT_FALSE(Logged("Factory: could not create"));
}

// However many elements a savegame asks for, a load creates a bounded number of them.
TEST_F(SavegameTest, ALoadCreatesABoundedNumberOfElements)
{
    CreateFourElements();
    ASSERT_TRUE(play->SaveGame("Savegames\\quicksave.txt"));
    std::string text = Read("Savegames/quicksave.txt");
    std::string spawned = SpawnedBlock(text);
    // With the one already there, the file asks for 301 elements to be created.
    for (int i = 0; i < 300; i++)
        text += spawned;
    Write("Savegames/quicksave.txt", text);

    ASSERT_TRUE(play->LoadGame("Savegames\\quicksave.txt"));
    // The three elements of the level are read in place and do not count towards the limit of 256.
    EXPECT_EQ(play->GetElements().size(), 3u + 256u);
    // Blocks count from 0: 0 to 2 are the level's, 3 to 258 make the 256 created, and 259 is the
    // first one too many.
    EXPECT_TRUE(Logged("***WARNING: savegame <Savegames\\quicksave.txt>: more than 256 elements to create, the "
                       "load stops at block 259"));
}

TEST_F(SavegameTest, CopyAndPasteMoveSettingsBetweenTwoProps)
{
    CreateFourElements();
    GameElement* from = play->GetElements()[0];
    GameElement* to = play->GetElements()[1];
    String fromName = CastNameOf(from);
    String toName = CastNameOf(to);
    from->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    // Copying writes the element to a file under the given name, and pasting reads the same file
    // into another element.
    Command("copy settings", from, const_cast<char*>(fromName.c_str()));
    EXPECT_NE(Read("__temp__.txt").find("[Barrier] \"" + fromName + "\""), std::string::npos);
    Command("paste settings", to, const_cast<char*>(toName.c_str()));
    EXPECT_EQ(to->GetPosition()->x, 1.0f);
    EXPECT_EQ(to->GetPosition()->z, 3.0f);
    // The file carries the name of the element copied from. Pasting must not take that over, or
    // two elements would claim one name and the other would be lost to a lookup.
    EXPECT_EQ(Cast::Instance()->Find(fromName.c_str()), from);
    EXPECT_EQ(Cast::Instance()->Find(toName.c_str()), to);
}

TEST_F(SavegameTest, ImportAndExportGoThroughTheChooserAndComeBackToTheStartDirectory)
{
    CreateFourElements();
    GameElement* from = play->GetElements()[0];
    GameElement* to = play->GetElements()[1];
    from->SetPosition(Vector3(4.0f, 5.0f, 6.0f));
    std::filesystem::create_directories(game->Directory().Path() / "elsewhere");
    std::string start = GetCurrentDirectory();
    const std::string exported = (game->Directory().Path() / "elsewhere" / "barrier.txt").string();

    struct Asked {
        bool save;
        std::string name;
        std::string filter;
    };
    std::vector<Asked> asked;
    // The chooser sees this by reference, so the same one can first cancel and later confirm.
    bool answer = false;
    GameWW2::SetFileChooser([&](bool save, const char* initialName, const char* filter, String& path) {
        asked.push_back({save, initialName, filter});
        // A dialog may leave the current directory where it browsed.
        SetCurrentDirectory((game->Directory().Path() / "elsewhere").c_str());
        // The path is filled in even on a cancel, so the command has to go by the answer and not
        // by whether there is a path.
        path = exported;
        return answer;
    });

    Command("export settings", from, const_cast<char*>("Barrier_1"));
    EXPECT_FALSE(std::filesystem::exists(exported)) << "cancelled";
    answer = true;
    Command("export settings", from, const_cast<char*>("Barrier_1"));
    // The chooser moved to another directory, and the game's relative paths would miss their files
    // if the command did not go back.
    EXPECT_EQ(GetCurrentDirectory(), start);
    Command("import settings", to, const_cast<char*>("Barrier_2"));
    EXPECT_EQ(GetCurrentDirectory(), start);
    // The chooser refers to locals of this test, so it must be gone before they are.
    GameWW2::SetFileChooser(nullptr);
    // Without a chooser the command asks nobody, which is why three questions are expected below
    // and not four.
    Command("import settings", to, const_cast<char*>("Barrier_2"));

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[1].save);
    EXPECT_FALSE(asked[2].save);
    EXPECT_EQ(asked[1].name, "Barrier_1.txt");
    EXPECT_EQ(asked[2].name, "Barrier_2.txt");
    EXPECT_EQ(asked[2].filter, "Settings|*.txt||");
    EXPECT_NE(Read("elsewhere/barrier.txt").find("[Barrier] \"Barrier_1\""), std::string::npos);
    // The target's height came from the exported file, which closes the round from one element to
    // the other.
    EXPECT_EQ(to->GetPosition()->y, 5.0f);
}

namespace
{

// Level 5 of the demo has its settings as a loose file.
class SettingsFileTest : public SavegameTest
{
protected:
    int Level() const override { return 5; }

    // Finds the dated copies beside settings.txt, with or without a number after the time. The
    // current settings.txt does not fit the pattern, so it is not counted.
    std::vector<std::filesystem::path> Backups() const
    {
        std::vector<std::filesystem::path> backups;
        for (const auto& entry : std::filesystem::directory_iterator(game->Directory().Path() / folder))
            if (std::regex_match(entry.path().filename().string(),
                                 std::regex("settings \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d( \\d+)?\\.txt")))
                backups.push_back(entry.path());
        // A directory is listed in no particular order.
        std::sort(backups.begin(), backups.end());
        return backups;
    }

    const std::string folder = "game/settings/level05";
};

} // namespace

TEST_F(SettingsFileTest, SavingKeepsTheOldFileUnderItsDateOrTheNextFreeName)
{
    const std::string original = Read(folder + "/settings.txt");
    // An empty original would make the comparison with its backup say nothing.
    ASSERT_FALSE(original.empty());
    Command("save settings");
    std::vector<std::filesystem::path> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadFile(backups[0]), original);
    std::string saved = Read(folder + "/settings.txt");
    EXPECT_NE(saved.find("# " + std::string(48, '-') + " Game Settings\nOBJECT START\n"), std::string::npos);
    EXPECT_NE(saved.find("class type: \"class RenderWareSettings\""), std::string::npos);

    // Within the same second the second backup takes the next free name; the first stays as it was.
    const std::string first = saved;
    // A further element makes the next file differ from the first, so the two backups can be told
    // apart by their contents.
    Command("create game element", const_cast<char*>("Barrier"));
    Command("save settings");
    EXPECT_EQ(ReadFile(backups[0]), original);
    ASSERT_EQ(Backups().size(), 2u);
    // Sorting does not tell which backup is newer: within one second the numbered name comes
    // first, as a space sorts before a dot, but with a later second it comes last. The one that is
    // not the first backup is therefore picked by its path.
    EXPECT_EQ(ReadFile(Backups()[0] == backups[0] ? Backups()[1] : Backups()[0]), first);
    saved = Read(folder + "/settings.txt");
    EXPECT_NE(saved.find("DYNAMIC OBJECT START\nclass type: \"class Barrier\""), std::string::npos);

    // The new barrier by its name.
    Cast* cast = Cast::Instance();
    // The barrier was the last to be created, so its name is that of the last member of the Cast.
    String name = cast->GetMember(cast->GetMemberCount() - 1)->GetName();
    EXPECT_NE(saved.find("[Barrier] \"" + name + "\""), std::string::npos) << name;
}
