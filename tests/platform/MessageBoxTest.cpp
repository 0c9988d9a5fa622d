// A message box on a display is a helper process: only its own status says it was shown and closed. Here the
// helper is a stand-in script in a folder of the test's own, which the program is told to start, in a test child
// that plays the game's part.
#include "platform/os/MessageBox.h"
#include "platform/os/TemporaryFile.h"
#include "tests/support/TestChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A folder of the test's own that holds the stand-in helper; removed with it.
class HelperFolder
{
public:
    explicit HelperFolder(const std::string& script)
    {
        std::string pattern = (fs::temp_directory_path() / "dunmarrow-box-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        std::ofstream(Helper()) << "#!/bin/sh\n" << script;
        fs::permissions(Helper(), fs::perms::owner_all);
    }
    ~HelperFolder() { fs::remove_all(path); }

    const fs::path& Path() const { return path; }
    fs::path Helper() const { return path / "dunmarrow-box"; }

private:
    fs::path path;
};

// In the child: the box as the game shows it, on a display, with the helper of the folder named by the case.
void ShowOnDisplay(const char* text)
{
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":0", 1);
    SetMessageBoxHelper((fs::path(TestChild::Case()) / "dunmarrow-box").c_str());
    ShowMessageBox("Caption", text);
}

// A parent that ignores SIGCHLD (as a launcher may leave it) has the helper's status lost: the box counts as not
// shown and its text goes to standard error.
TEST(MessageBoxTest, ABoxWhoseEndCannotBeWaitedForCountsAsNotShown)
{
    if (TestChild::Case()) {
        TestChild::Begin({});
        signal(SIGCHLD, SIG_IGN);
        int file =
            open((fs::path(TestChild::Case()) / "errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        dup2(file, STDERR_FILENO);
        ShowOnDisplay("the text");
        TestChild::Exit();
    }
    HelperFolder folder("exit 1\n");
    EXPECT_EQ(TestChild(folder.Path().string()).Wait(), 0);
    std::string text = ReadText(folder.Path() / "errors.txt");
    EXPECT_NE(text.find("Caption: the text"), std::string::npos) << text;
}

// The helper starts as from a shell: with no descriptor of the game's (a save being written holds its temporary
// file and that file's lock), every signal at its default, and a long text in lines that fit the screen.
TEST(MessageBoxTest, TheHelperGetsNoFileOfTheGameDefaultSignalsAndAWrappedText)
{
    std::string longText;
    for (int i = 0; i < 40; i++)
        longText += "word" + std::to_string(i) + " ";
    longText += std::string(130, 'x') + " end";
    if (TestChild::Case()) {
        TestChild::Begin({});
        signal(SIGPIPE, SIG_IGN);
        signal(SIGCHLD, SIG_IGN);
        TemporaryFile save;
        FILE* stream = save.Create((fs::path(TestChild::Case()) / "save.txt").string());
        ASSERT_NE(stream, nullptr);
        ShowOnDisplay(longText.c_str());
        fclose(stream);
        TestChild::Exit();
    }
    HelperFolder folder("folder=$(dirname \"$0\")\n"
                        "ls -l /proc/$$/fd > \"$folder/descriptors.txt\"\n"
                        "grep -E '^Sig(Ign|Blk)' /proc/$$/status > \"$folder/signals.txt\"\n"
                        "printf '%s' \"$2\" > \"$folder/text.txt\"\n");
    EXPECT_EQ(TestChild(folder.Path().string()).Wait(), 0);

    std::string descriptors = ReadText(folder.Path() / "descriptors.txt");
    EXPECT_NE(descriptors.find("descriptors.txt"), std::string::npos) << descriptors;
    EXPECT_EQ(descriptors.find("save.txt"), std::string::npos) << descriptors;
    // The standard signals, 1 to 31 (the C library keeps some real-time ones for itself).
    std::istringstream signals(ReadText(folder.Path() / "signals.txt"));
    for (std::string name, mask; signals >> name >> mask;)
        EXPECT_EQ(std::stoull(mask, nullptr, 16) & 0x7fffffffull, 0u) << name << " " << mask;

    std::string text = ReadText(folder.Path() / "text.txt");
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); count++)
        EXPECT_LE(line.size(), 60u) << line;
    EXPECT_GT(count, 5) << text;
    auto letters = [](std::string words) {
        std::erase_if(words, [](char c) { return c == ' ' || c == '\n'; });
        return words;
    };
    EXPECT_EQ(letters(text), letters(longText));
}

} // namespace
