// Level data and elements drive the play state of level 5 by messages through the real message server.
#include "engine/Cast.h"
#include "engine/FileUtil.h"
#include "engine/GameElement.h"
#include "engine/MessageServer.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "tests/game/PlayStateFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Runs every test on the started level of the base fixture. What is broadcast reaches the play
// state, and the recorder keeps each message in the order of its arrival, with its data after a
// colon where it has some, as in "message: 1002".
class GameWW2MessagesTest : public PlayStateFixture
{
protected:
    void SetUp() override
    {
        PlayStateFixture::SetUp();
        // Must come after the base's set-up: the tests compare the whole list, so a message from
        // the start of the level would stand in front of what they expect.
        recorder.sent.clear();
    }

    // Looks the text up by its number, so the expectations hold whatever the wording is.
    static std::string Text(int id) { return TextManager::Instance()->GetText(id, 0); }

    MessageRecorder recorder;
};

} // namespace

TEST_F(GameWW2MessagesTest, TextMessagesSetTheStatusLineTheHudAndTheWaypoint)
{
    // The rows run in order on one play state, so each also checks what it must leave alone. A
    // second number in the data is the time, 5 seconds without one. Data that is no number changes
    // neither text nor time, and for a waypoint it gives 0.
    const struct {
        const char* name;
        const char* data;
        std::string statusText;
        float statusTime;
        int waypoint;
    } rows[] = {
        {"message", "1600 2.5", Text(1600), 2.5f, 1},   {"message", "1002", Text(1002), 5.0f, 1},
        {"message", "no number", Text(1002), 5.0f, 1},  {"next waypoint", "3", Text(1002), 5.0f, 3},
        {"next waypoint", "none", Text(1002), 5.0f, 0},
    };
    for (const auto& row : rows) {
        Broadcast(row.name, row.data);
        EXPECT_EQ(play->GetStatusText(), row.statusText) << row.name << " " << row.data;
        EXPECT_FLOAT_EQ(play->GetStatusTime(), row.statusTime) << row.name << " " << row.data;
        EXPECT_EQ(play->waypoint, row.waypoint) << row.name << " " << row.data;
    }
    // Were the two texts the same, the rows above could not tell a changed status line from an old
    // one.
    EXPECT_NE(Text(1600), Text(1002));

    // This one goes to the HUD's message list with 3 seconds.
    Broadcast("status text", "ammo found");
    ASSERT_FALSE(play->GetHud()->GetMessages().empty());
    EXPECT_EQ(play->GetHud()->GetMessages().back().text, "ammo found");
    EXPECT_FLOAT_EQ(play->GetHud()->GetMessages().back().seconds, 3.0f);

    // The start's autosave, which the message must replace.
    FileUtil::RemoveFile((game->Directory().Path() / "Savegames" / "autosave.txt").c_str());
    Broadcast("autosave");
    EXPECT_NE(game->Directory().ReadFile("Savegames/autosave.txt").find("level: 5"), std::string::npos);
    // None of the messages so far may have begun the end of the mission.
    EXPECT_EQ(play->GetEndTimer(), 0.0f);
}

TEST_F(GameWW2MessagesTest, TheFirstEndOfTheMissionHolds)
{
    WW2Parameters* options = WW2Parameters::Instance();
    Broadcast("mission completed");
    EXPECT_FLOAT_EQ(play->GetEndTimer(), 4.0f);
    EXPECT_EQ(options->menuResult, 1);
    EXPECT_TRUE(options->missionWon);
    // The end is already under way, so neither of these may change the result or the text.
    Broadcast("mission failed");
    Broadcast("boss dead");
    EXPECT_EQ(options->menuResult, 1);
    EXPECT_NE(play->GetStatusText(), Text(100)) << "no failure shown";
    // "boss dead" arrives but is followed by neither "message: 1002" nor "mission completed",
    // which it sends when no end has begun.
    EXPECT_EQ(recorder.sent, (std::vector<std::string>{"mission completed", "mission failed", "boss dead"}));

    // "boss car dead" is not guarded itself; what it sends is.
    Broadcast("boss car dead");
    // The car's flag was not set, so its death sends the failure. That message is delivered, yet
    // the result stays at won.
    EXPECT_EQ(recorder.sent.back(), "mission failed");
    EXPECT_EQ(options->menuResult, 1);
}

TEST_F(GameWW2MessagesTest, AFailedMissionShowsItsTextAndIgnoresTheBoss)
{
    Broadcast("mission failed");
    EXPECT_FLOAT_EQ(play->GetEndTimer(), 4.0f);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 0);
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(play->GetStatusText(), Text(100));
    // The text stands for the same 4 seconds as the end timer.
    EXPECT_FLOAT_EQ(play->GetStatusTime(), 4.0f);
    Broadcast("boss dead");
    EXPECT_EQ(recorder.sent, (std::vector<std::string>{"mission failed", "boss dead"}));
}

TEST_F(GameWW2MessagesTest, ABossDeathSendsWithinItsOwnHandling)
{
    // The handler's own sends arrive here before it returns: the text and the won end are both in place.
    Broadcast("boss dead");
    EXPECT_EQ(recorder.sent, (std::vector<std::string>{"boss dead", "message: 1002", "mission completed"}));
    EXPECT_EQ(play->GetStatusText(), Text(1002));
    EXPECT_FLOAT_EQ(play->GetEndTimer(), 4.0f);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1);
}

TEST_F(GameWW2MessagesTest, TheBossCarDecidesByItsFlag)
{
    // Sets the flag that turns the later death of the car into a win, with the same two messages
    // that the boss's own death sends.
    Broadcast("boss car");
    Broadcast("boss car dead");
    EXPECT_EQ(recorder.sent,
              (std::vector<std::string>{"boss car", "boss car dead", "message: 1002", "mission completed"}));
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1);
}

TEST_F(GameWW2MessagesTest, TheBossCarDeadWithoutItsFlagFails)
{
    Broadcast("boss car dead");
    EXPECT_EQ(recorder.sent, (std::vector<std::string>{"boss car dead", "mission failed"}));
    EXPECT_EQ(play->GetStatusText(), Text(100));
}

TEST_F(GameWW2MessagesTest, GuardsAreAlarmedByTheFirstShotAfterTheirActivation)
{
    // A shot before the activation leaves the state at 0 and sends nothing on.
    Broadcast("fire");
    EXPECT_EQ(play->GetGuardsState(), 0);
    Broadcast("activate guards");
    EXPECT_EQ(play->GetGuardsState(), 1);
    // The first of these shots takes the state from 1 to 2 and sends "activate group: 1" and "boss
    // panic". The second shot and the second activation find state 2 and do nothing, so the guards
    // are not set back to 1.
    Broadcast("fire");
    Broadcast("fire");
    Broadcast("activate guards");
    EXPECT_EQ(play->GetGuardsState(), 2);
    EXPECT_EQ(recorder.sent, (std::vector<std::string>{"fire", "activate guards", "fire", "activate group: 1",
                                                       "boss panic", "fire", "activate guards"}));
}

TEST_F(GameWW2MessagesTest, CreateElementAnswersWithATransientElement)
{
    MessageServer* server = MessageServer::Instance();
    size_t count = play->GetElements().size();
    int members = Cast::Instance()->GetMemberCount();
    // The answer of a message is an integer, here carrying the address of the new element, hence
    // the cast. An unknown name answers 0 and adds nothing.
    auto* element =
        reinterpret_cast<GameElement*>(server->SendTo(play, server->GetMessageId("create element"), "Barrier"));
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(play->GetElements().size(), count + 1);
    EXPECT_EQ(play->GetElements().back(), element);
    // The element joins the play state's list but not the cast, whose count must stay as it was.
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), members);
    EXPECT_EQ(server->SendTo(play, server->GetMessageId("create element"), "No Such Element"), 0);
    EXPECT_EQ(play->GetElements().size(), count + 1);
}
