// The editor's commands on the play state, as MainProgram forwards them.
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/MainProgram.h"
#include "engine/MessageServer.h"
#include "engine/TextManager.h"
#include "game/GameSettings.h"
#include "game/GameWW2.h"
#include "physics/HavokEngine.h"
#include "platform/app/TreeCtrl.h"
#include "platform/phys/World.h"
#include "render/RenderWare.h"
#include "tests/game/PlayStateFixture.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace
{

// On level 3, which starts empty: no element was named by the counter before.
class GameWW2CommandsTest : public PlayStateFixture
{
protected:
    int Level() const override { return 3; }
    bool WithoutPlacedElements() const override { return true; }

    static int Command(const char* name, void* argument = nullptr, void* data = nullptr)
    {
        return MainProgram::Instance()->Command(name, argument, data);
    }

    static GameElement* Named(const char* name) { return dynamic_cast<GameElement*>(Cast::Instance()->Find(name)); }

    int Occurrences(const std::string& line) const
    {
        std::vector<std::string> lines = game->Directory().LogLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&line](const std::string& text) { return text.find(line) != std::string::npos; }));
    }

    static size_t Bodies() { return HavokEngine::Instance()->GetWorld()->GetBodies().size(); }
};

} // namespace

TEST_F(GameWW2CommandsTest, CreatedElementsAreNamedByClassAndCounter)
{
    // Transient elements do not count.
    MessageServer* server = MessageServer::Instance();
    ASSERT_NE(server->SendTo(play, server->GetMessageId("create element"), "Barrier"), 0);
    EXPECT_EQ(Command("create game element", const_cast<char*>("Barrier")), 0);
    GameElement* first = play->GetElements().back();
    EXPECT_EQ(Command("create game element", const_cast<char*>("Barrier")), 0);
    GameElement* second = play->GetElements().back();
    // The counter goes on from the elements the level's settings created.
    int number = 0;
    ASSERT_EQ(sscanf(CastNameOf(first).c_str(), "Game Elements|Barrier_%d", &number), 1) << CastNameOf(first);
    EXPECT_EQ(CastNameOf(second), FormatString("Game Elements|Barrier_%d", number + 1));
    // Ten units in front of the camera.
    EXPECT_NEAR((*first->GetPosition() - *RenderWare::Instance()->GetCameraPosition()).Length(), 10.0f, 0.01f);

    // A new name keeps the group; a taken one is refused.
    TVITEM label{nullptr, "Bridge Barrier"};
    EXPECT_EQ(Command("rename object", first, &label), 1);
    EXPECT_EQ(Named("Game Elements|Bridge Barrier"), first);
    EXPECT_EQ(Named(FormatString("Game Elements|Barrier_%d", number).c_str()), nullptr);
    EXPECT_EQ(Command("rename object", second, &label), 0);
    EXPECT_EQ(Occurrences("name not unique"), 1);
    EXPECT_EQ(CastNameOf(second), FormatString("Game Elements|Barrier_%d", number + 1));
    // The same name again is no clash with itself.
    EXPECT_EQ(Command("rename object", first, &label), 1);
}

TEST_F(GameWW2CommandsTest, ADefaultNameSkipsTheNamesInUse)
{
    Command("create game element", const_cast<char*>("Barrier"));
    GameElement* first = play->GetElements().back();
    int number = 0;
    ASSERT_EQ(sscanf(CastNameOf(first).c_str(), "Game Elements|Barrier_%d", &number), 1);
    // The name the counter comes to next is already taken, as a level's settings may have it.
    String taken = FormatString("Barrier_%d", number + 1);
    TVITEM label{nullptr, taken.c_str()};
    ASSERT_EQ(Command("rename object", first, &label), 1);
    Command("create game element", const_cast<char*>("Barrier"));
    GameElement* second = play->GetElements().back();
    EXPECT_EQ(CastNameOf(second), FormatString("Game Elements|Barrier_%d", number + 2));
    EXPECT_EQ(Named(("Game Elements|" + taken).c_str()), first);
}

TEST_F(GameWW2CommandsTest, DeletedElementsLeavePlayAndTheirBodiesGo)
{
    Command("create game element", const_cast<char*>("Barrier"));
    GameElement* barrier = play->GetElements().back();
    ASSERT_NE(barrier, nullptr);
    String name = CastNameOf(barrier);
    // Its body enters the world at its reset.
    barrier->Reset();
    int members = Cast::Instance()->GetMemberCount();
    size_t bodies = Bodies();

    Command("delete object", GameSettings::Instance(), const_cast<char*>("Game Settings"));
    EXPECT_EQ(Occurrences("only game elements!"), 1);
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), members);

    Command("delete object", barrier, const_cast<char*>(name.c_str()));
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), members - 1);
    EXPECT_EQ(std::find(play->GetElements().begin(), play->GetElements().end(), barrier), play->GetElements().end());
    // Deleted at the end of the next update, which takes its body out of the physics world.
    game->Frames(1);
    EXPECT_EQ(Bodies(), bodies - 1);
}

TEST_F(GameWW2CommandsTest, ResetStartsTheLevelsCourseAgain)
{
    Command("create game element", const_cast<char*>("Barrier"));
    GameElement* barrier = play->GetElements().back();
    ASSERT_NE(barrier, nullptr);
    size_t bodies = Bodies();
    barrier->SetStatusFlags(0);
    Broadcast("next waypoint", "4");
    Broadcast("activate guards");
    Broadcast("cutscene");
    ASSERT_TRUE(play->IsCutsceneRunning());

    EXPECT_EQ(Command("reset"), 0);
    EXPECT_EQ(play->waypoint, 1);
    EXPECT_EQ(play->GetGuardsState(), 0);
    EXPECT_FALSE(play->IsCutsceneRunning());
    EXPECT_EQ(play->GetCutsceneNumber(), 0);
    // The new barrier's reset put its body into the world and its flags back to its settings'.
    EXPECT_EQ(Bodies(), bodies + 1);
    EXPECT_EQ(barrier->GetStatusFlags(), GameElement::ENABLED | GameElement::VISIBLE);
}

TEST_F(GameWW2CommandsTest, TextReloadsAndUnknownCommandsDoNothing)
{
    // Another table in place of the project's: the reload brings the project's back.
    TextManager* texts = TextManager::Instance();
    std::string failed = texts->GetText(100, 0);
    texts->Clear();
    std::ofstream("other.csv", std::ios::binary) << "100;changed\r\n";
    ASSERT_TRUE(texts->Load("other.csv"));
    ASSERT_EQ(texts->GetText(100, 0), "changed");
    EXPECT_EQ(Command("reload text"), 0);
    EXPECT_EQ(texts->GetText(100, 0), failed);
    EXPECT_NE(failed, "changed");
    int members = Cast::Instance()->GetMemberCount();
    for (const char* name : {"show objectsettings", "select gameelement", "clone object", "no such command"})
        EXPECT_EQ(Command(name, GameSettings::Instance(), const_cast<char*>("Game Settings")), 0) << name;
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), members);
}
