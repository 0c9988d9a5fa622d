/*
 * Checks the keyboard's frame logic on keyboards local to each test, so no key state passes from
 * one test to the next. KeyDown and KeyUp change at once whether a key is down, while presses,
 * releases and the history of typed keys are worked out in Update by comparing one frame with the
 * last. The tests therefore set keys, call Update and then look. The history takes in one key per
 * frame at most, and takes it on release.
 */
#include "engine/KeyboardInput.h"
#include "engine/Debug.h"
#include "engine/WatchEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr int RETURN = 13;

// Releases each key of the text in a frame of its own.
void TypeKeys(KeyboardInput& keyboard, const std::string& keys)
{
    for (char key : keys) {
        keyboard.KeyDown(key);
        // The press needs a frame of its own: a key that goes down and up between two updates is
        // not noticed.
        keyboard.Update(0.02f);
        keyboard.KeyUp(key);
        // Without this update, the next letter's release could fall into the same frame, and only
        // one of the two would be kept.
        keyboard.Update(0.02f);
    }
}

// The keyboard's own watch of that name: other keyboards may have theirs.
const WatchEntry* FindWatch(const char* name, const KeyboardInput& keyboard)
{
    // The watched value is a member of the keyboard, so its address lies within the object's own
    // bytes. That tells this keyboard's watch from one of the same name that belongs to another.
    const char* begin = reinterpret_cast<const char*>(&keyboard);
    for (const WatchEntry& watch : Debug::Instance()->GetWatches()) {
        const char* value = static_cast<const char*>(watch.GetValue());
        if (watch.GetName() == name && value >= begin && value < begin + sizeof(keyboard))
            return &watch;
    }
    return nullptr;
}

} // namespace

TEST(KeyboardInput, HeldKeyIsPressedInOneFrameAndReleasedInOne)
{
    KeyboardInput keyboard;
    keyboard.KeyDown(RETURN);
    // IsDown follows KeyDown at once, while WasPressed waits for the next Update.
    EXPECT_TRUE(keyboard.IsDown(RETURN));
    EXPECT_FALSE(keyboard.WasPressed(RETURN));

    keyboard.Update(0.02f);
    EXPECT_TRUE(keyboard.WasPressed(RETURN));
    for (int frame = 0; frame < 5; ++frame) {
        keyboard.KeyDown(RETURN); // auto-repeat
        keyboard.Update(0.02f);
        EXPECT_FALSE(keyboard.WasPressed(RETURN));
        EXPECT_TRUE(keyboard.IsDown(RETURN));
        EXPECT_EQ(keyboard.GetReleasedKey(), 0);
    }

    keyboard.KeyUp(RETURN);
    EXPECT_FALSE(keyboard.IsDown(RETURN));
    keyboard.Update(0.02f);
    EXPECT_EQ(keyboard.GetReleasedKey(), RETURN);
    EXPECT_FALSE(keyboard.WasPressed(RETURN));
    keyboard.Update(0.02f);
    EXPECT_EQ(keyboard.GetReleasedKey(), 0);
}

TEST(KeyboardInput, PressAndReleaseWithinOneFrameIsNotSeen)
{
    KeyboardInput keyboard;
    keyboard.KeyDown('A');
    keyboard.KeyUp('A');
    // The key is up at the end of both frames, so there is no press, no release and no entry in
    // the history.
    keyboard.Update(0.02f);
    EXPECT_FALSE(keyboard.WasPressed('A'));
    EXPECT_EQ(keyboard.GetReleasedKey(), 0);
    EXPECT_FALSE(keyboard.WasTyped("A"));
}

TEST(KeyboardInput, TypedWordMatchesInAnyCaseUntilTheNextRelease)
{
    KeyboardInput keyboard;
    EXPECT_TRUE(keyboard.WasTyped(""));
    EXPECT_FALSE(keyboard.WasTyped("a"));

    // The leading X shows that a word is compared with the end of the history: "gudwelk" fits the
    // last seven of the eight keys, while "gudwel" fails because K is the newest.
    TypeKeys(keyboard, "XGUDWELK");
    EXPECT_TRUE(keyboard.WasTyped("gudwelk"));
    EXPECT_TRUE(keyboard.WasTyped("GudWelk"));
    EXPECT_TRUE(keyboard.WasTyped("K"));
    EXPECT_FALSE(keyboard.WasTyped("gudwel"));
    // Asking changes nothing, and neither do frames without a release.
    keyboard.Update(0.02f);
    EXPECT_TRUE(keyboard.WasTyped("gudwelk"));

    TypeKeys(keyboard, "1");
    // The history now ends in 1. The older letters are still there, so the word with the 1 added
    // matches.
    EXPECT_FALSE(keyboard.WasTyped("gudwelk"));
    EXPECT_TRUE(keyboard.WasTyped("gudwelk1"));

    // Forgotten keys spell nothing, and the next word starts afresh.
    keyboard.ForgetTyped();
    EXPECT_FALSE(keyboard.WasTyped("1"));
    TypeKeys(keyboard, "K");
    EXPECT_TRUE(keyboard.WasTyped("K"));
    EXPECT_FALSE(keyboard.WasTyped("1K"));
}

TEST(KeyboardInput, KeysReleasedTogetherKeepOnlyTheHighestCode)
{
    KeyboardInput keyboard;
    TypeKeys(keyboard, "TUV");
    keyboard.KeyDown('X');
    keyboard.KeyDown('I');
    keyboard.Update(0.02f);
    keyboard.KeyUp('I');
    keyboard.KeyUp('X');
    keyboard.Update(0.02f);

    EXPECT_EQ(keyboard.GetReleasedKey(), 'X');
    EXPECT_TRUE(keyboard.WasTyped("tuvx"));
    EXPECT_FALSE(keyboard.WasTyped("tuvix"));
}

TEST(KeyboardInput, HistoryKeepsTheNewestNinetyNineKeys)
{
    KeyboardInput keyboard;
    std::string keys;
    for (int i = 0; i < 120; ++i)
        keys += static_cast<char>('A' + i % 26);
    TypeKeys(keyboard, keys);

    // Starts at index 120 - 99 = 21, so the expected word runs from V to the final P.
    std::string newest = keys.substr(keys.size() - 99);
    EXPECT_TRUE(keyboard.WasTyped(newest.c_str()));
    // A hundredth key is not kept, and longer words never match.
    EXPECT_FALSE(keyboard.WasTyped(keys.substr(keys.size() - 100).c_str()));
    EXPECT_FALSE(keyboard.WasTyped(std::string(300, 'A').c_str()));
}

TEST(KeyboardInput, LastKeyDownIsWatchedWhileTheKeyboardLives)
{
    const void* watched = nullptr;
    {
        KeyboardInput keyboard;
        const WatchEntry* watch = FindWatch("Last Key Pressed", keyboard);
        ASSERT_NE(watch, nullptr);
        keyboard.KeyDown('Q');
        keyboard.KeyUp('Q');
        // The value is set in KeyDown itself: no Update was needed, and KeyUp does not clear it.
        EXPECT_EQ(*static_cast<const int*>(watch->GetValue()), 'Q');
        // Kept beyond the keyboard's life for comparing addresses only; it is not read through
        // afterwards.
        watched = watch->GetValue();
    }
    for (const WatchEntry& watch : Debug::Instance()->GetWatches())
        EXPECT_NE(watch.GetValue(), watched);
}

TEST(KeyboardInput, AnIgnoredKeyCountsAgainOnlyAfterItsRelease)
{
    KeyboardInput keyboard;
    keyboard.KeyDown(RETURN);
    keyboard.KeyDown('W');
    keyboard.Update(0.02f);
    // Both keys are still held, but from here on they read as up until an Update has seen them
    // released.
    keyboard.IgnoreHeldKeys();
    EXPECT_FALSE(keyboard.IsDown(RETURN));
    EXPECT_FALSE(keyboard.WasPressed(RETURN));
    keyboard.Update(0.02f);
    EXPECT_FALSE(keyboard.IsDown('W'));

    // Up and down again within one frame is not a release.
    keyboard.KeyUp('W');
    keyboard.KeyDown('W');
    keyboard.KeyUp(RETURN);
    keyboard.Update(0.02f);
    EXPECT_FALSE(keyboard.IsDown('W'));
    // The release of an ignored key is still reported, and it is what makes the key count again.
    EXPECT_EQ(keyboard.GetReleasedKey(), RETURN);

    keyboard.KeyDown(RETURN);
    keyboard.Update(0.02f);
    EXPECT_TRUE(keyboard.WasPressed(RETURN));
    EXPECT_TRUE(keyboard.IsDown(RETURN));
    // A key pressed after the call is not ignored.
    keyboard.KeyDown('A');
    keyboard.Update(0.02f);
    EXPECT_TRUE(keyboard.IsDown('A'));
}
