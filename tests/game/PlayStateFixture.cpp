/*
 * Starts the play state in a copy of the demo game and records the messages sent while it runs.
 * SetUp prepares the copy, adjusts its options, starts the game and only then reaches for the play
 * state, since there is none before that. Subclasses steer these steps through Level, VideoMode
 * and WithoutPlacedElements.
 */
#include "tests/game/PlayStateFixture.h"

#include "engine/Cast.h"
#include "engine/MessageServer.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "tests/BuildPaths.h"

#include <filesystem>
#include <set>

void PlayStateFixture::SetUp()
{
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(DEMO_GAME_DIRECTORY) / "data" / "data.dat"))
        << "no demo game directory at " << DEMO_GAME_DIRECTORY;
    game = std::make_unique<GameHarness>("WW2", DemoCopy{Level()});
    if (VideoMode() != 1) {
        // The shared options are changed just long enough to be saved into the copy, then
        // restored; the file has to be there before Start.
        WW2Parameters* options = WW2Parameters::Instance();
        int previous = options->videoMode;
        options->videoMode = VideoMode();
        ASSERT_TRUE(options->Save((game->Directory().Path() / "options.txt").c_str()));
        options->videoMode = previous;
    }
    ASSERT_TRUE(game->Start());
    play = GameWW2::Current();
    ASSERT_NE(play, nullptr);
    if (WithoutPlacedElements()) {
        // A copy of the list, so that deleting elements cannot disturb the loop.
        std::vector<GameElement*> placed = play->GetElements();
        for (GameElement* element : placed)
            play->DeleteObject(element);
    }
    game->Tap("Space");
}

// Compares addresses and returns the first match, or an empty name when no cast member holds the
// object.
String PlayStateFixture::CastNameOf(const Object* object)
{
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); i++)
        if (cast->GetMember(i)->GetObject() == object)
            return cast->GetMember(i)->GetName();
    return String();
}

void PlayStateFixture::TearDown()
{
    game.reset();
}

MessageRecorder::MessageRecorder()
{
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

MessageRecorder::~MessageRecorder()
{
    MessageServer::Instance()->UnregisterListener(this);
}

// Stores the name alone or, for a text message with data, both: "status text" with "go" becomes
// "status text: go".
intptr_t MessageRecorder::OnMessage(int message, const void* data)
{
    // Only these carry text; the data of others may be anything.
    static const std::set<std::string> TEXT_MESSAGES = {"message", "status text", "next waypoint", "activate group",
                                                        "create element"};
    String name;
    MessageServer::Instance()->GetMessageName(message, &name);
    bool text = data && TEXT_MESSAGES.count(name) != 0;
    sent.push_back(text ? name + ": " + static_cast<const char*>(data) : std::string(name));
    return 0;
}

void Broadcast(const char* name, const char* data)
{
    MessageServer* server = MessageServer::Instance();
    server->Send(MessageServer::BROADCAST, server->GetMessageId(name), data);
}
