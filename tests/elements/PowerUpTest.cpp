/*
 * Drives a PowerUp against a stub player and checks what it offers, which texts it sends, how it
 * turns and what its listings keep. The fixture loads a small text table, records "status text"
 * messages and sets the path globals that the expected file names depend on. A test places a
 * power-up, moves the player or changes the stub's answer to an offer, calls Update and then reads
 * the offers and texts. Loads and refusals are read back from the log, which grows through a test,
 * so later counts include earlier ones.
 */
#include "elements/PowerUp.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/TextManager.h"
#include "render/Clump.h"
#include "tests/elements/ElementTestSupport.h"
#include "tests/physics/PhysicsTest.h"

#include <cmath>
#include <fstream>
#include <memory>

namespace
{

class PowerUpTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        projectPath = "";
        texturePath = "texturesHigh\\";
        qualityName = "High";
        // The stream is a temporary, so it is closed and the table complete before Load opens the
        // file in the next statement.
        std::ofstream("texts.csv", std::ios::binary)
            << "1517;small kit taken\r\n1518;big kit taken\r\n1528;mp40 ammo taken\r\n"
               "1817;health full\r\n1818;health full big\r\n1815;refused 15\r\n1850;no such weapon\r\n";
        TextManager::Instance()->Load("texts.csv");
    }

    void TearDown() override
    {
        TextManager::Instance()->Clear();
        PhysicsTest::TearDown();
    }

    // A power-up of the kind standing at the origin.
    static std::unique_ptr<PowerUp> Placed(int kind)
    {
        auto powerUp = std::make_unique<PowerUp>();
        powerUp->SetType(kind);
        powerUp->SetPosition(Vector3());
        return powerUp;
    }

    // Joins the texts delivered since the last call, each followed by a bar, and empties the
    // record. One call thus checks just the updates before it, and "health full|" means a single
    // text.
    String Texts()
    {
        String texts;
        for (const MessageRecorder::Delivery& delivery : recorder.deliveries)
            texts += delivery.text + "|";
        recorder.deliveries.clear();
        return texts;
    }

    StubPlayerControl player;
    MessageRecorder recorder{{"status text"}};
};

} // namespace

TEST_F(PowerUpTest, KindsLoadFromTheQualityFoldersExceptTheHealthKits)
{
    // Kinds 33 and -1 lie just outside the table's 0..32 and give empty names. The small health
    // kit has no quality folder in its model path, while its texture folder ends in the
    // texturePath chosen in SetUp.
    struct Case {
        int kind;
        const char* model;
        const char* textures;
    } cases[] = {
        {0, "weapons\\High\\bazooka\\bazooka_item.dff", "weapons\\High\\bazooka\\"},
        {17, "items\\objects\\Health_Kit_small.dff", "items\\texturesHigh\\"},
        {21, "weapons\\High\\f1limonka\\f1limonka_item.dff", "weapons\\High\\f1limonka\\"},
        {32, "weapons\\High\\ammo\\ammo_thommygun.dff", "weapons\\High\\ammo\\"},
        {33, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PowerUp::ModelFile(c.kind), c.model) << c.kind;
        EXPECT_EQ(PowerUp::TextureFolder(c.kind), c.textures) << c.kind;
    }
    // The quality is looked up at the call, so a change shows in the next name asked for.
    qualityName = "Low";
    EXPECT_EQ(PowerUp::ModelFile(13), "weapons\\Low\\tommygun\\tommygun_item.dff");
}

TEST_F(PowerUpTest, SharedModelsAreReadOncePerRunOfPowerUps)
{
    auto countReads = [this](const char* file) {
        std::string log = ReadLog();
        size_t count = 0;
        for (size_t at = log.find(file); at != std::string::npos; at = log.find(file, at + 1))
            ++count;
        return count;
    };
    {
        // The factory's power-up and the one of kind 18 live at the same time and share one load
        // of the big kit. Both are gone at the closing brace, so the next power-up has to load the
        // file again and the count rises to 2.
        std::unique_ptr<GameElement> first(GameElementFactory::Instance()->Create("PowerUp"));
        auto second = Placed(18);
        EXPECT_EQ(countReads("Health_Kit_big.dff\""), 1u);
        // Kinds 14 and 19 share a file, which each loads for itself.
        EXPECT_EQ(countReads("ammo_bazooka.dff\""), 2u);
    }
    auto again = Placed(18);
    EXPECT_EQ(countReads("Health_Kit_big.dff\""), 2u);
}

TEST_F(PowerUpTest, OfferedWithinOnePointFiveInThreeDimensions)
{
    // The limit itself is outside: 1.49 is offered, 1.5 is not. The last row is under 1.5 on each
    // axis but sqrt(3 * 0.81) = 1.56 away, so a check per axis would wrongly offer it.
    struct Case {
        Vector3 player;
        size_t offers;
    } cases[] = {{{1.49f, 0.0f, 0.0f}, 1}, {{1.5f, 0.0f, 0.0f}, 0}, {{0.0f, 1.6f, 0.0f}, 0}, {{0.9f, 0.9f, 0.9f}, 0}};
    for (const Case& c : cases) {
        auto powerUp = Placed(28);
        player.offers.clear();
        player.SetPosition(c.player);
        powerUp->Update(0.02f);
        ASSERT_EQ(player.offers.size(), c.offers) << c.player.x << " " << c.player.y;
        if (c.offers) {
            EXPECT_EQ(player.offers[0], 28);
        }
    }
}

TEST_F(PowerUpTest, ARefusedKitIsToldOncePerApproachAndTakenWhenTheAnswerTurns)
{
    auto kit = Placed(17);
    player.answer = 0;
    player.SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    kit->Update(0.02f);
    kit->Update(0.02f);
    EXPECT_EQ(Texts(), "health full|");
    EXPECT_EQ(player.offers.size(), 2u);

    // Stepping out to 1.5 ends the approach without an offer, so the return to 0.5 is a new
    // approach and the refusal is told again.
    player.SetPosition(Vector3(1.5f, 0.0f, 0.0f));
    kit->Update(0.02f);
    player.SetPosition(Vector3(0.5f, 0.0f, 0.0f));
    kit->Update(0.02f);
    EXPECT_EQ(Texts(), "health full|");

    player.answer = 1;
    kit->Update(0.02f);
    EXPECT_EQ(Texts(), "small kit taken|");
    EXPECT_FALSE(kit->IsActive());
    kit->Update(0.02f);
    // Two offers at 1.0, one after the return and the accepted one make 4. The update at 1.5 and
    // the one after the taking add none.
    EXPECT_EQ(player.offers.size(), 4u);

    auto ammo = Placed(28);
    player.answer = 2;
    ammo->Update(0.02f);
    EXPECT_EQ(Texts(), "no such weapon|");
}

TEST_F(PowerUpTest, WithoutAPlayerControlNothingIsOffered)
{
    auto kit = Placed(17);
    Player::Instance()->SetControl(nullptr);
    kit->Update(0.02f);
    Player::Instance()->SetControl(&player);
    EXPECT_TRUE(kit->IsActive());
    EXPECT_EQ(Texts(), "");
}

TEST_F(PowerUpTest, ItTurnsAtFortyFiveDegreesASecondAboutY)
{
    auto powerUp = Placed(0);
    player.SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    for (int i = 0; i < 10; ++i)
        powerUp->Update(0.1f);
    // Ten steps of 0.1 s at 45 degrees a second make PI / 4. A quaternion and its negative are the
    // same rotation, so signs are dropped before comparing.
    Quaternion expected(PI / 4.0f, VECTOR3_Y);
    EXPECT_NEAR(std::fabs(powerUp->GetRotation()->w), std::fabs(expected.w), 1e-4f);
    EXPECT_NEAR(std::fabs(powerUp->GetRotation()->y), std::fabs(expected.y), 1e-4f);
}

TEST_F(PowerUpTest, ATakenPowerUpStaysTakenThroughASavegameUntilResetgame)
{
    auto kit = Placed(18);
    kit->SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    player.SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    kit->Update(0.02f);
    ASSERT_FALSE(kit->IsActive());
    kit->SetStatusFlags(kit->GetStatusFlags() | GameElement::SPAWNED);
    std::string state = ListingOf(*kit, true);
    EXPECT_NE(state.find("[Powerup]"), std::string::npos);

    // Starts as kind 0 at the origin, so kind 18 and x = 3 can only come from the saved state.
    auto loaded = Placed(0);
    ReadListing(state, *loaded, true);
    EXPECT_FALSE(loaded->IsActive());
    EXPECT_EQ(loaded->GetType(), 18);
    EXPECT_TRUE(loaded->GetStatusFlags() & GameElement::SPAWNED);
    MessageServer::Instance()->SendTo(loaded.get(), Id("resetgame"), nullptr);
    EXPECT_TRUE(loaded->IsActive());
    EXPECT_EQ(loaded->GetPosition()->x, 3.0f);
}

TEST_F(PowerUpTest, KindsOutsideTheTableAreReportedAndTheKindStays)
{
    auto powerUp = Placed(19);
    powerUp->SetType(33);
    EXPECT_EQ(powerUp->GetType(), 19);
    std::string listing = ListingOf(*powerUp);
    EXPECT_NE(listing.find("[PowerUp]"), std::string::npos);
    std::string bad = listing;
    // The 9 characters replaced are the quoted key, the space and the two digits. Should the
    // listing format change, find gives npos and replace throws instead of testing an unedited
    // listing.
    bad.replace(bad.find("\"type\" 19"), 9, "\"type\" -4");
    ReadListing(bad, *powerUp);
    EXPECT_EQ(powerUp->GetType(), 19);
    std::string state = ListingOf(*powerUp, true);
    state.replace(state.find("\"type\" 19"), 9, "\"type\" 40");
    ReadListing(state, *powerUp, true);
    EXPECT_EQ(powerUp->GetType(), 19);
    std::string log = ReadLog();
    EXPECT_NE(log.find("kind 33 is not within 0..32"), std::string::npos);
    EXPECT_NE(log.find("kind -4 is not within 0..32"), std::string::npos);
    EXPECT_NE(log.find("saved kind 40 is not within 0..32"), std::string::npos);
}
