// The elements that end the levels and dress level 1's sky, read from the level settings by the game's own
// classes: where a level is lost, where level 8's closing scene starts, its guards, and the six particle
// systems that level 1 looks up by name.
#include "LevelSceneTest.h"

#include "elements/EnemySoldier.h"
#include "elements/GeParticleSystem.h"
#include "elements/TargetArea.h"
#include "engine/Globals.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "physics/HavokEngine.h"
#include "render/ParticleSystem.h"
#include "render/Texture.h"

#include <cmath>
#include <memory>

namespace
{

// The start of the on-foot control, without the weapons that the control itself would load.
class StartProbe : public Object
{
public:
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Character Player Control", name);
        serializer->Value("Start Position", &start);
        serializer->EndSection();
    }

    Vector3 start;
};

class MissionElementsTest : public LevelSceneTest
{
protected:
    void SetUp() override
    {
        LevelSceneTest::SetUp();
        projectPath = "game\\";
        HavokEngine::Instance()->Init();
    }

    void TearDown() override
    {
        HavokEngine::Instance()->Exit();
        LevelSceneTest::TearDown();
    }

    // Where the player's eyes are at the start.
    static Vector3 Start(int level)
    {
        StartProbe player;
        EXPECT_TRUE(ReadSettingsBlock(level, "Player Control", player)) << level;
        return player.start;
    }

    static std::unique_ptr<TargetArea> Area(int level, const char* name)
    {
        auto area = std::make_unique<TargetArea>();
        if (!ReadSettingsBlock(level, (String("Game Elements|") + name).c_str(), *area))
            return nullptr;
        return area;
    }
};

float GroundDistance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Each sends its message once on entering and then switches itself off.
void ExpectSendsOnce(TargetArea& area, const char* message)
{
    std::vector<TargetAreaTrigger>& triggers = area.GetTriggers();
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers[0].type, TargetAreaTrigger::ENTER);
    EXPECT_EQ(triggers[0].message, message);
    EXPECT_TRUE(triggers[0].recipient.empty()) << "to every listener";
    EXPECT_EQ(triggers[1].message, "deactivate");
    EXPECT_EQ(triggers[1].recipient, "me");
}

// The way out lies behind the start, which looks along +z, clear of the start and of every waypoint ahead.
TEST_F(MissionElementsTest, EveryPlainLevelIsLostOnTheWayOutBehindItsStart)
{
    for (int level : {2, 5, 8, 9, 10}) {
        SCOPED_TRACE(level);
        std::unique_ptr<TargetArea> wayOut = Area(level, "way_out");
        ASSERT_NE(wayOut, nullptr);
        ExpectSendsOnce(*wayOut, "mission failed");
        Vector3 start = Start(level);
        const Vector3& loss = *wayOut->GetPosition();
        EXPECT_LT(loss.z, start.z - wayOut->GetRadius() - 5.0f);
        EXPECT_GT(GroundDistance(loss, start), wayOut->GetRadius() + 5.0f);
        int number = 1;
        while (std::unique_ptr<TargetArea> waypoint = Area(level, FormatString("waypoint_%d", number).c_str())) {
            EXPECT_GT(GroundDistance(loss, *waypoint->GetPosition()), wayOut->GetRadius() + waypoint->GetRadius())
                << number;
            number++;
        }
        EXPECT_GE(number, 3) << "two waypoints or more";
    }
    EXPECT_EQ(NewErrors(), 0);
}

// The far end of a street level opens only when the player reaches the middle of the street, so that its goal
// lies at the end of the way and not wherever the player happens to wander first.
TEST_F(MissionElementsTest, TheStreetsEndOpensAtItsMiddle)
{
    for (int level : {2, 8, 9, 10}) {
        SCOPED_TRACE(level);
        std::unique_ptr<TargetArea> middle = Area(level, "waypoint_1");
        std::unique_ptr<TargetArea> end = Area(level, "waypoint_2");
        ASSERT_NE(middle, nullptr);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->GetStatusFlags() & GameElement::ENABLED, 0) << "closed at the start";
        const TargetAreaTrigger& opening = middle->GetTriggers().front();
        EXPECT_EQ(opening.type, TargetAreaTrigger::ENTER);
        EXPECT_EQ(opening.message, "activate group");
        EXPECT_EQ(opening.messageData, FormatString("%d", end->GetGroup()));
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(MissionElementsTest, LevelEightsStreetEndsInItsClosingSceneWithGuardsOnTheWay)
{
    std::unique_ptr<TargetArea> goal = Area(8, "waypoint_2");
    ASSERT_NE(goal, nullptr);
    ExpectSendsOnce(*goal, "cutscene");
    Vector3 start = Start(8);
    const Vector3& end = *goal->GetPosition();
    EXPECT_GT(end.z - start.z, 60.0f);
    for (int i = 1; i <= 3; i++) {
        auto guard = std::make_unique<EnemySoldier>();
        ASSERT_TRUE(ReadSettingsBlock(8, FormatString("Game Elements|guard_%d", i).c_str(), *guard)) << i;
        EXPECT_TRUE(guard->IsActive()) << "awake " << i;
        const Vector3& post = guard->GetStartPosition();
        EXPECT_GT(post.z, start.z + 5.0f) << i;
        EXPECT_LT(post.z, end.z) << i;
        float across = std::fabs(post.x - start.x);
        EXPECT_GT(across, 8.0f) << "out of the street, in a gap between its houses " << i;
        EXPECT_LT(across, 18.0f) << i;
    }
    EXPECT_EQ(NewErrors(), 0);
}

// The smoke trails at the aircraft, the mist and the flak within sight of its flight, each with its picture.
TEST_F(MissionElementsTest, LevelOnesSkyHasItsSixParticleSystems)
{
    const Vector3 cabin(-56.0f, 4970.0f, -34.0f);
    for (const char* name : {"airplane_smoke1", "airplane_smoke2", "Partikel_Cloud", "Partikel_Flag", "Partikel_Flag2",
                             "Partikel_Flag3"}) {
        SCOPED_TRACE(name);
        GeParticleSystem particles;
        ASSERT_TRUE(ReadSettingsBlock(1, (String("Game Elements|") + name).c_str(), particles));
        ASSERT_NE(particles.GetTexture()->GetRaster(), nullptr);
        EXPECT_GT(particles.GetSystem()->GetMaxParticles(), 0);
        EXPECT_GT(particles.GetSystem()->GetEmitterSpeed(), 0.0f);
        float distance = (*particles.GetPosition() - cabin).Length();
        EXPECT_LT(distance, 1000.0f);
        EXPECT_GT(float(particles.GetDisplayDistance()), distance + 500.0f) << "seen from the aircraft";
    }
    EXPECT_EQ(NewErrors(), 0);
}

} // namespace
