/*
 * Checks the debug log: where it is written, how lines are prefixed, cut and counted, and how
 * repeated lines are held back. Most tests print something and compare the whole log file, so
 * every newline counts. Calling Init again empties the log, resets the counters and chooses the
 * log's folder anew. Message boxes are caught by a hook or on standard error, and status text is
 * collected without reaching the log.
 */
#include "engine/Debug.h"
#include "platform/os/MessageBox.h"
#include "platform/os/PerformanceCounter.h"
#include "tests/engine/LogTest.h"

#include <cstdlib>
#include <vector>

using DebugTest = LogTest;

TEST_F(DebugTest, LogGoesToSourceGameWhenThatFolderExistsElseToTheWorkingDirectory)
{
    DebugPrint("first\n");
    EXPECT_EQ(ReadLog(), "first\n");

    // The folder is looked for at Init, so creating it has no effect until then. The log already
    // written stays where it was.
    std::filesystem::create_directories(directory / "source" / "game");
    Debug::Instance()->Init();
    DebugPrint("second\n");
    EXPECT_EQ(ReadFile(directory / "source" / "game" / "log.txt"), "second\n");
    EXPECT_EQ(ReadLog(), "first\n");
}

TEST_F(DebugTest, InitEmptiesTheLog)
{
    DebugPrint("old\n");
    Debug::Instance()->Init();
    EXPECT_EQ(ReadLog(), "");
}

// The newline depends on the new text, not on what the log ends with: "abc" becomes "\nabc", while
// "def\n" is appended as it is. An empty text doesn't end in a newline either, so it adds one.
TEST_F(DebugTest, NewlineGoesAheadOfEveryTextThatDoesNotEndInOne)
{
    DebugPrint("abc");
    DebugPrint("def\n");
    EXPECT_EQ(ReadLog(), "\nabcdef\n");

    DebugPrint("%s", "");
    EXPECT_EQ(ReadLog(), "\nabcdef\n\n");
}

TEST_F(DebugTest, ErrorsAndWarningsArePrefixedAndCounted)
{
    DebugError("x %d\n", 5);
    DebugWarning("careful\n");
    DebugWarning("again");
    // "again" has no newline at its end, so one is put ahead of its prefix, which leaves the empty
    // line.
    EXPECT_EQ(ReadLog(), "***ERROR: x 5\n***WARNING: careful\n\n***WARNING: again");
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 1);
    EXPECT_EQ(Debug::Instance()->GetWarningCount(), 2);

    Debug::Instance()->Init();
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
    EXPECT_EQ(Debug::Instance()->GetWarningCount(), 0);
}

TEST_F(DebugTest, TextHoldingAConversionIsLoggedAsItStands)
{
    DebugPrint("%s\n", "level%d.txt");
    // Print and Error take finished text. The percent signs must come through unchanged, with no
    // arguments looked for.
    Debug::Instance()->Print("100%s %d\n");
    Debug::Instance()->Error("50%\n");
    EXPECT_EQ(ReadLog(), "level%d.txt\n100%s %d\n***ERROR: 50%\n");
}

TEST_F(DebugTest, FormattedTextIsCutAt4095Characters)
{
    std::string longText(5000, 'a');
    DebugPrint("%s", longText.c_str());
    // The cut applies to the formatted text; the newline put ahead of it comes on top of the 4095
    // characters.
    EXPECT_EQ(ReadLog(), "\n" + std::string(4095, 'a'));
}

TEST_F(DebugTest, MessageBoxIsLoggedThenShown)
{
    std::vector<std::string> shown;
    SetMessageBoxHook([&](const char* caption, const char* text) {
        // The log is read while the box is being shown, which proves that the text was logged
        // first.
        EXPECT_EQ(ReadLog(), "No Performance Counter!\n") << "a line of its own";
        shown.push_back(std::string(caption) + "|" + text);
    });
    DebugMessageBox("No %s Counter!", "Performance");
    // The hook refers to a local of this test and must not outlive it.
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Veskaline: Dunmarrow|No Performance Counter!"}));
}

TEST_F(DebugTest, HeadlessMessageBoxGoesToStandardErrorAndReturns)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing::internal::CaptureStderr();
    DebugMessageBox("Factory: could not create\n\"%s\"", "GameNone");
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Veskaline: Dunmarrow"), std::string::npos);
    EXPECT_NE(output.find("Factory: could not create\n\"GameNone\""), std::string::npos);
    EXPECT_EQ(ReadLog(), "Factory: could not create\n\"GameNone\"\n");
}

TEST_F(DebugTest, StatusTextCollectsUntilCleared)
{
    DebugStatus("fps %d\n", 60);
    DebugStatus("%s", "paused");
    EXPECT_EQ(Debug::Instance()->GetStatus(), "fps 60\npaused");
    Debug::Instance()->ClearStatus();
    EXPECT_EQ(Debug::Instance()->GetStatus(), "");
    EXPECT_EQ(ReadLog(), "");
}

// A line that comes again within a second of its writing is held back; the held ones go out as one line with
// their count, when the line comes after that second, when another line comes or at the idle call after that
// second. Errors still count each.
TEST_F(DebugTest, ARepeatedLineIsWrittenAtMostOnceASecondWithItsCount)
{
    // Receives the clock's ticks per second, so the steps below are fractions of a second on any
    // platform.
    int64_t second = 0;
    QueryPerformanceFrequency(second);
    UseManualClock(0);
    DebugPrint("skipping\n");
    // These 30 repeats span 0.3 seconds and are all held. The one printed a full second later
    // joins them, which makes the 31 in the expected log. The next is held again until the error
    // line pushes it out as "repeated once".
    for (int i = 0; i < 30; ++i) {
        AdvanceManualClock(second / 100);
        DebugPrint("skipping\n");
    }
    EXPECT_EQ(ReadLog(), "skipping\n");
    AdvanceManualClock(second);
    DebugPrint("skipping\n");
    DebugPrint("skipping\n");
    DebugError("lost %d\n", 1);
    DebugError("lost %d\n", 1);
    DebugPrint("other\n");
    // Nothing was held for "other", so after two seconds it is written as a plain line without a
    // count.
    AdvanceManualClock(2 * second);
    DebugPrint("other\n");
    // The idle call writes held repeats once their second is over.
    DebugPrint("other\n");
    // The first Update comes within the second and writes nothing; the one after the clock
    // advances writes the held line.
    Debug::Instance()->Update();
    AdvanceManualClock(second);
    Debug::Instance()->Update();
    UseRealClock();
    EXPECT_EQ(ReadLog(), "skipping\nskipping (repeated 31 times)\nskipping (repeated once)\n***ERROR: lost 1\n"
                         "***ERROR: lost 1 (repeated once)\nother\nother\nother (repeated once)\n");
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 2);
}
