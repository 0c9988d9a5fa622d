/*
 * Pins down how HavokEngine turns frame times into world steps, which bodies collide or join its
 * world, what Exit and Init leave behind, and how settings and physics errors reach the log. Step
 * scales the frame time by havokParameters.timeScale, adds the carry of earlier frames, and either
 * runs equal sub-steps or keeps the time as the new carry. The parameters are global and outlive a
 * test, so the fixture resets the time scale. Results are read from the world's counters, from the
 * bodies and from the log file.
 */
#include "PhysicsTest.h"

#include "engine/AsciiSerializer.h"
#include "engine/Cast.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "physics/HavokError.h"
#include "physics/HavokParameters.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/World.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class HavokEngineTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        // Tests leave 0, 2 or 0.5 behind, which would change the stepping of whatever runs next in
        // the same process.
        havokParameters.timeScale = 1.0f;
        PhysicsTest::TearDown();
    }

    static phys::World* World() { return HavokEngine::Instance()->GetWorld(); }

    // Reads the parameters from settings text holding the given time scale.
    void ReadTimeScale(const char* value)
    {
        // The value goes in as text, so that words such as nan and inf reach the parser too.
        WriteSettings(std::string("[Havok Parameters] \"Havok\"\n{\n    \"Time Scale\" ") + value + "\n}\n");
        File* file = FileSystem::Instance()->OpenReadText("havok.txt");
        // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on
        // with the old time scale.
        ASSERT_NE(file, nullptr);
        AsciiSerializer reader(file, false);
        havokParameters.Serialize(&reader, "Havok");
        FileSystem::Instance()->Close(file);
    }

    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened for reading.
    void WriteSettings(const std::string& text) const { std::ofstream(directory / "havok.txt") << text; }
};

// One row of the step table: the frames before the last only build up a carry, and the
// expectations hold for the last frame alone.
struct StepCase {
    float timeScale;
    // Frame lengths in seconds, before scaling. There must be at least one, since the last is
    // always read.
    std::vector<float> frames;
    int subSteps;        // run by the last frame
    float subStepLength; // of the last frame's sub-steps
    float carry;         // after the last frame
};

} // namespace

TEST_F(HavokEngineTest, StepTable)
{
    // Time is split evenly instead of leaving a remainder: 0.03 s becomes two steps of 0.015, and
    // 0.3 s becomes 18 of 1/60. With time scale 2, a frame of 1/60 counts as 1/30 and gives two
    // steps. In the second row neither frame is long enough alone, but the carry of 0.005 makes
    // the last one a step of 0.01.
    const StepCase cases[] = {
        {1.0f, {0.005f}, 0, 0.0f, 0.005f},
        {1.0f, {0.005f, 0.005f}, 1, 0.01f, 0.0f},
        {1.0f, {0.005f, 0.005f, 0.02f}, 1, 0.02f, 0.0f},
        {1.0f, {1.0f / 60.0f}, 1, 1.0f / 60.0f, 0.0f},
        {1.0f, {0.3f}, 18, 1.0f / 60.0f, 0.0f},
        {1.0f, {0.03f}, 2, 0.015f, 0.0f},
        {1.0f, {0.025f}, 1, 0.025f, 0.0f},
        {0.0f, {0.3f, 1.0f / 60.0f}, 0, 0.0f, 0.0f},
        {2.0f, {1.0f / 60.0f}, 2, 1.0f / 60.0f, 0.0f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", " << c.frames.size() << " frames, last "
                                        << c.frames.back());
        // Each row needs an empty carry. The first row ends with 0.005 carried; if that lived on,
        // the second row would step on its first frame and only carry on its last.
        HavokEngine::Instance()->Init();
        havokParameters.timeScale = c.timeScale;
        for (size_t i = 0; i + 1 < c.frames.size(); ++i)
            HavokEngine::Instance()->Step(c.frames[i]);
        // Counter and simulated time are noted after the leading frames, so the differences below
        // belong to the last frame.
        int before = World()->GetStepCount();
        float simulatedBefore = HavokEngine::Instance()->GetSimulatedTime();
        HavokEngine::Instance()->Step(c.frames.back());
        EXPECT_EQ(World()->GetStepCount() - before, c.subSteps);
        // Without a sub-step in this frame there is no step length that belongs to it.
        if (c.subSteps > 0) {
            EXPECT_FLOAT_EQ(World()->GetLastStepLength(), c.subStepLength);
        }
        // The simulated time grows by just what the sub-steps cover, so a skipped frame adds
        // nothing until its carry is used.
        EXPECT_NEAR(HavokEngine::Instance()->GetSimulatedTime() - simulatedBefore, c.subSteps * c.subStepLength, 1e-6f);
        EXPECT_FLOAT_EQ(HavokEngine::Instance()->GetCarry(), c.carry);
    }
}

TEST_F(HavokEngineTest, LogsInitAndEachRunOfSkippedFramesOnceAndEntersItsParametersInTheCast)
{
    HavokEngine* engine = HavokEngine::Instance();
    // Too short to step, so it is carried and opens the first run of skipped frames, logged with
    // 0.005000.
    engine->Step(0.005f);
    // Time scale 0 holds the carry, as a pause does: the run goes on unlogged.
    havokParameters.timeScale = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
        engine->Step(0.005f);
    EXPECT_FLOAT_EQ(engine->GetCarry(), 0.005f);
    havokParameters.timeScale = 1.0f;
    // Short frames that step on their carry, as at high frame rates, go on with the run.
    for (int frame = 0; frame < 99; ++frame)
        engine->Step(0.005f);
    // The 99 short frames alternate, the first stepping on the carry of 0.005 and the next
    // carrying again. As 99 is odd, the last one steps and leaves nothing.
    EXPECT_EQ(engine->GetCarry(), 0.0f);
    // A frame that steps by itself ends it.
    engine->Step(0.02f);
    // Skipped again, and logged with its own carry because the long frame before it ended the run.
    engine->Step(0.002f);
    std::string log = ReadLog();
    EXPECT_NE(log.find("HavokEngine::Init: hkBaseSystem::init ok\n"), std::string::npos);
    const std::string skipped = "skipping havok simulation, carry: ";
    std::vector<std::string> carries;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (size_t at = line.find(skipped); at != std::string::npos)
            carries.push_back(line.substr(at + skipped.size()));
    }
    EXPECT_EQ(carries, (std::vector<std::string>{"0.005000", "0.002000"})) << "the run after a long frame logs again";
    // Find answers the address of the global parameters themselves, so the Cast holds no copy.
    EXPECT_EQ(Cast::Instance()->Find("Havok"), &havokParameters);
    Cast::Instance()->Clear();
}

TEST_F(HavokEngineTest, FilterTruthTable)
{
    phys::GroupFilter* filter = HavokEngine::Instance()->GetGroupFilter();
    // Accounts for the rows below that pair layers 20 and 21, which are refused in either order.
    filter->DisableCollisionsBetween(LAYER_LEVEL_COLLISION, LAYER_GAME_ELEMENTS);
    int group = filter->GetNewSystemGroup();
    // The first group handed out is 1, because 0 stands for no group: two bodies on layer 21
    // collide when both have group 0, but not when they share group 1.
    EXPECT_EQ(group, 1);
    // Takes the layer first and the system group second.
    auto info = phys::GroupFilter::CalcFilterInfo;
    struct {
        uint32_t a, b;
        bool collide;
    } cases[] = {
        {info(0, 0), info(0, 0), true},
        {info(21, group), info(21, group), false},
        {info(21, group), info(21, group + 1), true},
        {info(4, 0), info(4, 0), false},
        {info(4, 0), info(0, 0), false},
        {info(0, 0), info(4, 0), false},
        {info(6, 0), info(6, 0), false},
        {info(6, 0), info(4, 0), true},
        {info(20, 0), info(21, 0), false},
        {info(21, 0), info(20, 0), false},
        {info(20, 0), info(0, 0), true},
        {info(21, 0), info(0, 0), true},
        {info(21, 0), info(21, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
        // The layer rules are not all about a layer and itself: 6 does not meet 6 but does meet 4,
        // while 4 meets neither itself nor 0.
        EXPECT_EQ(World()->IsCollisionEnabled(c.a, c.b), c.collide);
    }

    // A body on layer 21 passes through a floor on layer 20 but stands on one on layer 0.
    RigidBody* wall = Add(RigidBodyFactory::CreateBox({0, -0.5f, 0}, {10, 1, 10}, 0.0f));
    wall->GetEntity()->SetFilterInfo(info(20, 0));
    RigidBody* floor = Add(RigidBodyFactory::CreateBox({0, -5.5f, 0}, {10, 1, 10}, 0.0f));
    RigidBody* crate = RigidBodyFactory::CreateBox({0, 1, 0}, {1, 1, 1}, 10.0f);
    // Set before the crate joins the world, so it is never in there with another layer.
    crate->GetEntity()->SetFilterInfo(info(21, 0));
    Add(crate);
    StepSeconds(3.0f);
    // The lower floor's top is at -5.5 + 0.5 = -5, so the crate, half a unit high from its centre,
    // rests at -4.5. Falling 5.5 takes about 1.06 s, well within the 3 s.
    EXPECT_NEAR(crate->GetPosition().y, -4.5f, 0.05f);
    EXPECT_EQ(floor->GetPosition().y, -5.5f);
}

TEST_F(HavokEngineTest, BodiesJoinOnceAndLeaveOnlyTheirOwnWorld)
{
    RigidBody* box = Add(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 1.0f));
    // Add has already put the box into the world. The second call must add neither an entry nor a
    // reference: the count of 2 is one for the RigidBody and one for the world.
    HavokEngine::Instance()->AddRigidBody(box);
    EXPECT_EQ(World()->GetBodies().size(), 1u);
    EXPECT_EQ(box->GetEntity()->GetReferenceCount(), 2);

    std::unique_ptr<RigidBody> loose(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 1.0f));
    // Removing a body that is in no world must leave the world's list alone.
    HavokEngine::Instance()->RemoveRigidBody(loose.get());
    phys::World* other = new phys::World;
    std::unique_ptr<RigidBody> elsewhere(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 1.0f));
    other->AddBody(elsewhere->GetEntity());
    // The entity belongs to another world, so the engine neither takes it out nor moves it into
    // its own.
    HavokEngine::Instance()->RemoveRigidBody(elsewhere.get());
    HavokEngine::Instance()->AddRigidBody(elsewhere.get());
    EXPECT_EQ(elsewhere->GetEntity()->GetWorld(), other);
    EXPECT_EQ(World()->GetBodies().size(), 1u);
    // Releases the other world while its body is still alive; the unique_ptr frees the body later.
    other->RemoveReference();

    HavokEngine::Instance()->RemoveRigidBody(box);
    EXPECT_TRUE(World()->GetBodies().empty());
    EXPECT_EQ(box->GetEntity()->GetReferenceCount(), 1);
}

TEST_F(HavokEngineTest, ExitReleasesTheWorldAndInitStartsAfresh)
{
    RigidBody* box = Add(RigidBodyFactory::CreateBox({0, 10, 0}, {1, 1, 1}, 1.0f));
    // These frames give the engine some simulated time, so that the zero after Init below means
    // something.
    HavokEngine::Instance()->Step(0.005f);
    HavokEngine::Instance()->Step(0.1f);
    EXPECT_TRUE(HavokEngine::Instance()->Exit());
    EXPECT_EQ(HavokEngine::Instance()->GetWorld(), nullptr);
    EXPECT_EQ(HavokEngine::Instance()->GetGroupFilter(), nullptr);
    EXPECT_EQ(box->GetEntity()->GetWorld(), nullptr);
    // Exit drops the world's reference, and the one left is the RigidBody's, so the box outlives
    // the world.
    EXPECT_EQ(box->GetEntity()->GetReferenceCount(), 1);
    // A second Exit still succeeds, and Step without a world must do nothing.
    EXPECT_TRUE(HavokEngine::Instance()->Exit());
    HavokEngine::Instance()->Step(0.1f);

    EXPECT_TRUE(HavokEngine::Instance()->Init());
    // The box is still held by the fixture but does not return to the new world by itself.
    EXPECT_TRUE(World()->GetBodies().empty());
    EXPECT_EQ(HavokEngine::Instance()->GetSimulatedTime(), 0.0f);
    EXPECT_EQ(HavokEngine::Instance()->GetCarry(), 0.0f);
    EXPECT_FLOAT_EQ(World()->GetGravity().y, -9.8f);
}

TEST_F(HavokEngineTest, BadTimeScalesAreReportedAndKept)
{
    // Negative, not finite and finite but too large: each is refused with exactly one warning.
    for (const char* bad : {"-1.0", "nan", "inf", "1000.0"}) {
        SCOPED_TRACE(bad);
        // Differs from the usual 1, so a refused value that reset the setting instead of keeping
        // it would be noticed.
        havokParameters.timeScale = 0.5f;
        int warnings = Debug::Instance()->GetWarningCount();
        ReadTimeScale(bad);
        EXPECT_EQ(havokParameters.timeScale, 0.5f);
        EXPECT_EQ(Debug::Instance()->GetWarningCount(), warnings + 1);
    }
    ReadTimeScale("2.0");
    EXPECT_EQ(havokParameters.timeScale, 2.0f);
    EXPECT_NE(ReadLog().find("***WARNING: setting <Time Scale> value -1.000000 is not valid, keeping 0.500000\n"),
              std::string::npos);
}

TEST_F(HavokEngineTest, ReportsAreWarningsAndDisabledErrorsAreIgnored)
{
    phys::RaiseReport("Warning", "something odd", "src\\kit/world.cpp", 12);
    EXPECT_NE(ReadLog().find("***WARNING: Havok: Warning: something odd (in src\\kit/world.cpp 12)\n"),
              std::string::npos);

    // The cast is unchecked and holds only as long as the installed handler is a HavokError.
    auto* handler = static_cast<HavokError*>(phys::GetErrorHandler());
    EXPECT_STREQ(HavokError::StripPath("a/b\\c/d\\World.cpp"), "World.cpp");
    handler->Disable("c:\\havok\\src\\World.cpp", 40);
    EXPECT_TRUE(handler->IsDisabled("/other/place/WORLD.CPP", 40));
    EXPECT_FALSE(handler->IsDisabled("/other/place/WORLD.CPP", 41));
    // Neither call may end the process here, as an error or assertion that is not disabled does
    // with exit code 3.
    phys::RaiseError("Error", "ignored", "x/world.cpp", 40);
    phys::RaiseAssert("Assert", "ignored", "WoRlD.cpp", 40);
    EXPECT_EQ(ReadLog().find("ignored"), std::string::npos);
}

TEST_F(HavokEngineTest, ErrorsAndAssertionsEndTheProcessAfterTheirLogLine)
{
    std::string longMessage(3000, 'x');
    // EXPECT_EXIT runs the call in a child process, so the test survives it and can read the log
    // file that the child wrote before ending.
    EXPECT_EXIT(phys::RaiseError("Error", "broken", "a/world.cpp", 41), testing::ExitedWithCode(3), "");
    EXPECT_NE(ReadLog().find("***ERROR: Havok: Error: broken (in a/world.cpp 41)\n"), std::string::npos);
    EXPECT_EXIT(phys::RaiseAssert("Assert", longMessage.c_str(), "b.cpp", 7), testing::ExitedWithCode(3),
                "HavokAssert: Assert: xxx");
    std::string log = ReadLog();
    size_t start = log.find("HavokAssert: Assert: ");
    ASSERT_NE(start, std::string::npos);
    // The cut message may be the last text in the log with no line end after it; find then answers
    // npos, and the minimum falls back to the log's size.
    size_t end = std::min(log.find('\n', start), log.size());
    // The 999 include the 21 characters of the prefix searched for above, so 978 of the 3000 x
    // remain and the source position is lost.
    EXPECT_EQ(end - start, 999u); // cut to 999 characters, the line end dropped with them
}
