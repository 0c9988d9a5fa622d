#pragma once

#include "engine/MessageListener.h"
#include "engine/String.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GameWW2;
class Object;

// The game linked into the test on a copy of the demo game directory, entered straight into the play state
// of a level and past its start screen.
class PlayStateFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The level the configuration names; options.txt, when wanted, is written before the start.
    virtual int Level() const { return 5; }
    virtual int VideoMode() const { return 1; }
    // Whether the level's own elements are deleted before the first frame, as the editor deletes them, for
    // the tests that count only what they add.
    virtual bool WithoutPlacedElements() const { return false; }
    // The object's name in the Cast, empty when it has none.
    static String CastNameOf(const Object* object);

    std::unique_ptr<GameHarness> game;
    GameWW2* play = nullptr;
};

// Every message sent to all listeners while it is registered, by name, with its text.
class MessageRecorder : public MessageListener
{
public:
    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    intptr_t OnMessage(int message, const void* data) override;
    // "name" or "name: text".
    std::vector<std::string> sent;
};

// The message to every listener, as level data sends it.
void Broadcast(const char* name, const char* data = nullptr);
