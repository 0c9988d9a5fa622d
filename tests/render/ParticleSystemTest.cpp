/*
 * Exercises a particle system without drawing: how many particles it emits and keeps alive, how
 * emitters and rotation shape a new particle, how actions act on it, and how settings are listed,
 * edited and read back. The fixture joins a system to a billboard factory and catches the log, so
 * that tests can check both live counts and messages. Settings are tested along two paths: a
 * listing serializer that plays the part of an editor, and text written to a file and read again.
 */
#include "tests/engine/LogTest.h"
#include "tests/render/ParticleTestSupport.h"
#include "tests/sound/ListingSerializer.h"

#include "engine/Factories.h"
#include "engine/MathConstants.h"
#include "engine/Random.h"
#include "render/BillboardParticle.h"
#include "render/BillboardParticleFactory.h"
#include "render/ParticleSystem.h"

#include <algorithm>
#include <memory>

namespace
{

// A system with billboard particles of the game's blends, and no texture: particles live, move and die,
// and draw nothing.
class ParticleSystemTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        factory.Init(nullptr, 5, 6, 1, 1);
        system = std::make_unique<ParticleSystem>();
        system->SetFactory(&factory);
    }

    void SetLifeTime(float lifeTime) { system->GetLifeTimeEmitter().SetEmitter(new ConstantEmitter(lifeTime)); }

    // Runs the system for a number of equal frames and returns the live count after each one, so
    // that a test can compare the whole course of emission at once.
    std::vector<int> LiveCounts(float dt, int frames)
    {
        std::vector<int> counts;
        for (int frame = 0; frame < frames; frame++) {
            system->Update(dt);
            counts.push_back(system->GetLiveCount());
        }
        return counts;
    }

    bool Contains(const std::string& text) const { return ReadLog().find(text) != std::string::npos; }
    size_t Occurrences(const std::string& text) const
    {
        std::string log = ReadLog();
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            count++;
        return count;
    }

    // Declared before the system so that it is destroyed after it: the system is given a pointer
    // to this factory.
    BillboardParticleFactory factory;
    std::unique_ptr<ParticleSystem> system;
};

TEST_F(ParticleSystemTest, EmissionCarriesFractionsOfAParticleFromFrameToFrame)
{
    SetLifeTime(100.0f);
    system->SetMaxParticles(100);
    system->SetEmitterSpeed(10.0f);
    // Half a particle is due per frame, yet the first frame already emits one. The balance then
    // goes 0.5 - 1 = -0.5, back to 0 with no emission, and up to 0.5 with the next one, which
    // gives a new particle in every second frame.
    EXPECT_EQ(LiveCounts(0.05f, 6), (std::vector<int>{1, 1, 2, 2, 3, 3}));

    system->Reset();
    system->SetEmitterSpeed(0.25f);
    // A quarter is due per frame: the first frame emits and leaves -0.75, the next three bring
    // that to 0, and the fifth emits again.
    EXPECT_EQ(LiveCounts(1.0f, 10), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3})) << "one every 4 seconds";
    // Reset releases the particles but keeps the emission balance. Ten frames left it at -0.5, so
    // the next frame reaches just -0.25 and emits nothing.
    system->Reset();
    EXPECT_EQ(system->GetLiveCount(), 0);
    EXPECT_EQ(LiveCounts(1.0f, 1), std::vector<int>{0}) << "what was owed stays owed";
}

TEST_F(ParticleSystemTest, WithTheDefaultsEveryParticleDiesInTheUpdateThatEmitsIt)
{
    system->SetEmitterSpeed(5.0f);
    // Five particles are due in each update, but with the default life time they are gone before
    // the count is taken.
    EXPECT_EQ(LiveCounts(1.0f, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Occurrences("life time"), 0u) << "the default is no fault";
}

TEST_F(ParticleSystemTest, NoMoreThanMaxParticlesLiveAndRefusedEmissionsAreNotMadeUpLater)
{
    SetLifeTime(100.0f);
    system->SetEmitterSpeed(1000.0f);
    // 100 particles are due per frame against the default limit of 10. The 90 that are refused
    // must not pile up as a debt.
    EXPECT_EQ(LiveCounts(0.1f, 3), (std::vector<int>{10, 10, 10}));
    system->Reset();
    system->SetEmitterSpeed(100.0f);
    // Exactly one is due here (100 * 0.01). Had the earlier refusals been carried over, this frame
    // would fill the system to 10 again.
    EXPECT_EQ(LiveCounts(0.01f, 1), std::vector<int>{1});

    system->SetEmitterSpeed(1e12f);
    // 1e12 particles are due in this frame, so emission has to stop at the first refusal; counting
    // the rest down one by one would hang the test.
    EXPECT_EQ(LiveCounts(1.0f, 1), std::vector<int>{10}) << "a huge rate ends its frame at once";
    // A negative limit is logged and becomes 0, after which a direct Emit is refused as well.
    system->SetMaxParticles(-3);
    EXPECT_EQ(system->GetMaxParticles(), 0);
    EXPECT_TRUE(Contains("\"Max. Particles\" -3 is negative, 0 is used"));
    EXPECT_FALSE(system->Emit());
}

TEST_F(ParticleSystemTest, ASystemWithoutAFactoryEmitsNothing)
{
    ParticleSystem bare;
    bare.SetEmitterSpeed(100.0f);
    bare.Update(1.0f);
    EXPECT_EQ(bare.GetLiveCount(), 0);
    EXPECT_FALSE(bare.Emit());
    // A system made by its class name starts without a factory too, so Update and Render must both
    // cope with that.
    std::unique_ptr<RenderObject> made(RenderObjectFactory::Instance()->Create("ParticleSystem"));
    ASSERT_NE(dynamic_cast<ParticleSystem*>(made.get()), nullptr);
    made->Update(1.0f);
    made->Render();
}

TEST_F(ParticleSystemTest, ARotatedSystemTurnsEmittedPositionsAndVelocitiesButNotAccelerations)
{
    SetLifeTime(10.0f);
    Quaternion turn(HALF_PI, VECTOR3_Z);
    system->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    system->SetRotation(turn);
    system->GetPositionEmitter().SetEmitter(new PointEmitter(VECTOR3_X));
    system->GetVelocityEmitter().SetEmitter(new PointEmitter(VECTOR3_X));
    system->GetAccelerationEmitter().SetEmitter(new PointEmitter(VECTOR3_X));
    ASSERT_TRUE(system->Emit());
    Particle* particle = system->GetParticles()[0];

    Vector3 turned = turn.Rotate(VECTOR3_X);
    // Guards the checks below: a quarter turn about z moves the unit x vector by about 1.41. If
    // the rotation did nothing, turned and unturned vectors would be the same and the test would
    // prove nothing.
    ASSERT_GT((turned - VECTOR3_X).Length(), 1.0f);
    Vector3 position = *particle->GetPosition();
    // The emitted offset is turned first and the system's position is added afterwards; the
    // position itself is not turned.
    EXPECT_NEAR((position - (turned + Vector3(10.0f, 0.0f, 0.0f))).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR((*particle->GetVelocity() - turned).Length(), 0.0f, 1e-5f);
    // One second adds the whole acceleration to the velocity. The sum holds the plain x axis,
    // which shows that the acceleration was left in world directions.
    particle->Advance(1.0f);
    EXPECT_NEAR((*particle->GetVelocity() - (turned + VECTOR3_X)).Length(), 0.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, EmittersDrawInOrderFromTheGamesGenerator)
{
    ResetRandom();
    float draws[4];
    for (float& draw : draws)
        draw = RandomSigned();
    // Rewinds the generator so that the emitters see the same sequence that was just recorded.
    ResetRandom();
    SetLifeTime(10.0f);
    // The extents along y and z are 0, but the box still takes a draw for each of them. That is
    // why the size gets the fourth number, draws[3], and changing the order or number of draws
    // would change every effect that follows.
    system->GetPositionEmitter().SetEmitter(new BoxEmitter(VECTOR3_ZERO, Vector3(1.0f, 0.0f, 0.0f)));
    system->GetSizeEmitter().SetEmitter(new LinearEmitter(2.0f, 1.0f));
    // The box draws x, y and z before the size.
    ASSERT_TRUE(system->Emit());
    auto* particle = dynamic_cast<BillboardParticle*>(system->GetParticles()[0]);
    ASSERT_NE(particle, nullptr);
    EXPECT_FLOAT_EQ(particle->GetPosition()->x, draws[0]);
    EXPECT_FLOAT_EQ(particle->GetSize(), 2.0f + draws[3]);
}

TEST_F(ParticleSystemTest, ActionsApplyAfterEachAdvanceAndDeadParticlesAreReleased)
{
    SetLifeTime(1.0f);
    auto* fadeOut = new ParticleActionFadeOut;
    fadeOut->time = 2.0f;
    system->AddAction(fadeOut);
    // A null action is ignored, so the count stays at 1.
    system->AddAction(nullptr);
    EXPECT_EQ(system->GetActionCount(), 1);
    ASSERT_TRUE(system->Emit());
    // Stops further emission, which leaves the one particle emitted by hand.
    system->SetEmitterSpeed(0.0f);
    system->Update(0.5f);
    ASSERT_EQ(system->GetLiveCount(), 1);
    auto* particle = dynamic_cast<BillboardParticle*>(system->GetParticles()[0]);
    EXPECT_FLOAT_EQ(particle->GetAlpha(), 0.25f) << "life left 0.5 of a 2-second fade";
    EXPECT_FLOAT_EQ(particle->GetBillboard().GetColor().a, 0.25f) << "the billboard shows it";
    // The age is now 1.1 s against a life time of 1 s, so the particle is dead and leaves the live
    // list within this update.
    system->Update(0.6f);
    EXPECT_EQ(system->GetLiveCount(), 0);
}

TEST_F(ParticleSystemTest, SettingsListTheSystemInOrderAndEditActions)
{
    system->AddAction(ParticleActionFactory(1));
    ListingSerializer writer(true);
    system->Serialize(&writer, "smoke");
    std::vector<std::string>& listing = writer.listing;
    // Gives the index of the first matching line, or the size of the listing if there is none.
    auto position = [&](const std::string& line) {
        return std::find(listing.begin(), listing.end(), line) - listing.begin();
    };
    const char* order[] = {"[Particle System] smoke",
                           "Max. Particles=10",
                           "hint popup",
                           "[Billboard Particle Factory] Particle Factory",
                           "Blend Src=4",
                           "Blend Dest=5",
                           "child Position",
                           "child Acceleration",
                           "child DeltaAngle",
                           "child Anim Speed",
                           "child Life Time",
                           "Actions Count=1",
                           "[Actions] ",
                           "Action Type=1",
                           "[Fade In] Fade In",
                           "hint combobox [New Action][Blink][Fade In][Fade Out][Height Wind]",
                           "Create=0",
                           "hint combobox [Delete Action][Fade In]",
                           "Delete=0",
                           "Reset=0"};
    // Comparing neighbours also finds a missing line: its index is the listing's size, which
    // cannot be less than that of the line after it. The last line has no successor and needs the
    // check after the loop.
    for (size_t i = 1; i < std::size(order); i++)
        EXPECT_LT(position(order[i - 1]), position(order[i])) << order[i];
    EXPECT_LT(position(order[std::size(order) - 1]), long(listing.size()));

    ListingSerializer create(false);
    // Entry 0 of the list is its title, so an entry stands for the type one below it: 4 creates
    // type 3, the height wind.
    create.values["Create"] = "4";
    system->Serialize(&create, "smoke");
    ASSERT_EQ(system->GetActionCount(), 2);
    EXPECT_EQ(system->GetAction(1)->GetType(), 3);
    EXPECT_EQ(std::count(create.listing.begin(), create.listing.end(), "hint changed"), 1);

    ListingSerializer replace(false);
    // The value is found by name, so it answers for both actions in the list. Types 1 and 3 both
    // turn into 2, and then Delete entry 1 removes the first action. Two changes of type and one
    // deletion make the three "changed" hints.
    replace.values["Action Type"] = "2";
    replace.values["Delete"] = "1";
    system->Serialize(&replace, "smoke");
    ASSERT_EQ(system->GetActionCount(), 1) << "both became fade-outs, then the first was deleted";
    EXPECT_EQ(system->GetAction(0)->GetType(), 2);
    EXPECT_EQ(std::count(replace.listing.begin(), replace.listing.end(), "hint changed"), 3);

    // Each edit is out of range: no type 9, entry 7 asks for type 6, and there is no fifth action.
    // They are logged, the existing action survives, and nothing is reported as changed.
    ListingSerializer bad(false);
    bad.values["Action Type"] = "9";
    bad.values["Create"] = "7";
    bad.values["Delete"] = "5";
    system->Serialize(&bad, "smoke");
    ASSERT_EQ(system->GetActionCount(), 1);
    EXPECT_EQ(system->GetAction(0)->GetType(), 2);
    EXPECT_EQ(std::count(bad.listing.begin(), bad.listing.end(), "hint changed"), 0);
    EXPECT_TRUE(Contains("ParticleActionFactory: illegale type (9)"));
    EXPECT_TRUE(Contains("ParticleActionFactory: illegale type (6)"));
    EXPECT_TRUE(Contains("ParticleSystem: no action 5 to delete"));
}

TEST_F(ParticleSystemTest, SettingsTextReadsBackWithBlendsCountsAndActions)
{
    factory.Init(nullptr, 5, 2, 4, 4);
    system->SetMaxParticles(25);
    system->SetEmitterSpeed(7.5f);
    system->SetColors(Color(1.0f, 0.5f, 0.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f));
    system->GetVelocityEmitter().SetEmitter(new BoxEmitter(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 0.0f, 0.5f)));
    system->GetSizeEmitter().SetEmitter(new LinearEmitter(2.0f, 0.5f));
    auto* wind = new ParticleActionHeightWind;
    wind->startHeight = 3.0f;
    system->AddAction(wind);
    system->AddAction(ParticleActionFactory(0));
    std::string text = settings::Write(*system, "smoke");
    // The settings hold a blend as a list index one below the value passed to Init: 5 is written
    // as 4, and 2 as 1.
    EXPECT_NE(text.find("\"Blend Src\" 4\n"), std::string::npos);
    EXPECT_NE(text.find("\"Blend Dest\" 1\n"), std::string::npos);
    EXPECT_NE(text.find("[Fade Out] \"Height Wind\""), std::string::npos);

    // The copy needs a factory of its own. With the shared one the blends and counts would match
    // even if reading skipped them.
    BillboardParticleFactory otherFactory;
    ParticleSystem copy;
    copy.SetFactory(&otherFactory);
    settings::Read(copy, "smoke", text);
    // Writing the copy again and comparing the text covers the written settings without naming
    // them one by one.
    EXPECT_EQ(settings::Write(copy, "smoke"), text);
    EXPECT_EQ(copy.GetActionCount(), 2);

    std::string fewer = settings::Replace(text, "\"Actions Count\" 2", "\"Actions Count\" 1");
    // The copy already holds two actions, so reading a smaller count has to drop the surplus from
    // the end and keep the height wind.
    settings::Read(copy, "smoke", fewer);
    ASSERT_EQ(copy.GetActionCount(), 1);
    EXPECT_FLOAT_EQ(dynamic_cast<ParticleActionHeightWind*>(copy.GetAction(0))->startHeight, 3.0f);

    ParticleSystem empty;
    std::string none = settings::Write(empty, "smoke");
    // The text promises three actions but describes none, so the missing ones are made with type
    // 0.
    settings::Read(empty, "smoke", settings::Replace(none, "\"Actions Count\" 0", "\"Actions Count\" 3"));
    ASSERT_EQ(empty.GetActionCount(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(empty.GetAction(i)->GetType(), 0) << "filled up with blinks";

    std::string bad = settings::Replace(text, "\"Actions Count\" 2", "\"Actions Count\" -4");
    bad = settings::Replace(bad, "\"Max. Particles\" 25", "\"Max. Particles\" -1");
    bad = settings::Replace(bad, "\"row count\" 4", "\"row count\" 0");
    // Bad numbers are logged and replaced by the nearest permitted value: 0 for the two counts, 1
    // for the rows. The actions from the previous read must go as well.
    settings::Read(copy, "smoke", bad);
    EXPECT_EQ(copy.GetActionCount(), 0);
    EXPECT_EQ(copy.GetMaxParticles(), 0);
    EXPECT_TRUE(Contains("\"Actions Count\" -4 is negative, 0 is used"));
    EXPECT_TRUE(Contains("BillboardParticleFactory: \"row count\" 0 is below 1, 1 is used"));
}

TEST_F(ParticleSystemTest, ResetFromSettingsReleasesTheLiveParticles)
{
    SetLifeTime(10.0f);
    system->SetEmitterSpeed(3.0f);
    system->Update(1.0f);
    ASSERT_EQ(system->GetLiveCount(), 3);
    ListingSerializer reset(false);
    reset.values["Reset"] = "1";
    system->Serialize(&reset, "smoke");
    EXPECT_EQ(system->GetLiveCount(), 0);
}

} // namespace
