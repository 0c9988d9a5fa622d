/*
 * Checks how fires and particle systems behave when they are created, read from text, updated and
 * drawn. Write and Read pass an element through an AsciiSerializer and the file fire.txt, so a
 * test can compare the listed text with the values held in memory. BurnPerSecond places a
 * recording player beside a fire and returns the damage it collects.
 */
#include "elements/Fire.h"
#include "elements/GeParticleSystem.h"
#include "engine/AsciiSerializer.h"
#include "engine/Factories.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "render/AnimatedBillboard.h"
#include "render/FloatEmitter.h"
#include "render/ParticleSystem.h"
#include "tests/engine/LogTest.h"
#include "tests/game/RecordingPlayerControl.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace
{

class FireTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        projectPath = "";
        qualityName = "High";
    }

    static std::string Write(Object& object)
    {
        File* file = FileSystem::Instance()->OpenWriteText("fire.txt");
        AsciiSerializer serializer(file, true);
        object.Serialize(&serializer, "fire");
        FileSystem::Instance()->Close(file);
        std::ifstream written("fire.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(written), {});
    }

    static void Read(Object& object, const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading.
        std::ofstream("fire.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("fire.txt");
        AsciiSerializer serializer(file, false);
        object.Serialize(&serializer, "fire");
        FileSystem::Instance()->Close(file);
    }

    // The "damage" a player at the distance receives over a second of updates.
    static float BurnPerSecond(Fire& fire, float distance)
    {
        // The player lives only as long as this call, so an update made after it finds no control.
        RecordingPlayerControl player(*fire.GetPosition() + Vector3(distance, 0, 0));
        for (int i = 0; i < 50; i++)
            fire.Update(0.02f);
        return player.TotalDamage();
    }
};

} // namespace

TEST_F(FireTest, ANewFireBurnsTwentyFramesAtTwelvePerSecondAndListsItsBlendsAsIndexes)
{
    std::unique_ptr<GameElement> element(GameElementFactory::Instance()->Create("Fire"));
    Fire* fire = dynamic_cast<Fire*>(element.get());
    ASSERT_NE(fire, nullptr);
    std::unique_ptr<GameElement> particles(GameElementFactory::Instance()->Create("GeParticleSystem"));
    EXPECT_NE(dynamic_cast<GeParticleSystem*>(particles.get()), nullptr);
    AnimatedBillboard* billboard = fire->GetBillboard();
    EXPECT_EQ(billboard->frameCount, 20);
    EXPECT_EQ(billboard->speed, 12.0f);
    EXPECT_TRUE(billboard->loop);
    EXPECT_GE(fire->GetSize(), 1.0f);
    EXPECT_LE(fire->GetSize(), 2.0f);
    EXPECT_EQ(billboard->GetColor().a, 1.0f);

    std::string text = Write(*fire);
    // Listed indexes count from 0 and the blend functions from 1: source 5 is written as 4,
    // destination 6 as 5.
    EXPECT_NE(text.find("\"Blend Src\" 4"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Blend Dest\" 5"), std::string::npos) << text;
    Read(*fire, text);
    EXPECT_EQ(fire->GetBlendSource(), 5);
    EXPECT_EQ(fire->GetBlendDestination(), 6);
    fire->Render(); // the sheets are missing: nothing to draw, nothing to fail
}

TEST_F(FireTest, ListedValuesOutsideTheirRangesGiveAFireAndKeepTheBlends)
{
    Fire fire;
    Read(fire, "[Fire] \"fire\"\n{\n\"Type\" 1\n\"Blend Src\" 1\n}\n");
    EXPECT_EQ(fire.GetType(), Fire::FOG);
    EXPECT_EQ(fire.GetBlendSource(), 2);
    EXPECT_EQ(fire.GetBillboard()->frameCount, 1);
    // Each value is out of range: type 7 falls back to FIRE and its 20 frames, while 11 and -1
    // leave source 2 and destination 6 unchanged.
    Read(fire, "[Fire] \"fire\"\n{\n\"Type\" 7\n\"Blend Src\" 11\n\"Blend Dest\" -1\n}\n");
    EXPECT_EQ(fire.GetType(), Fire::FIRE);
    EXPECT_EQ(fire.GetBillboard()->frameCount, 20);
    EXPECT_EQ(fire.GetBlendSource(), 2);
    EXPECT_EQ(fire.GetBlendDestination(), 6);
    // The message quotes the listed index 1, not the function 2 that it selects.
    EXPECT_NE(ReadLog().find("Fire: \"Blend Src\" 11 is not a blend function; it stays 1"), std::string::npos);
}

TEST_F(FireTest, AFireBurnsThePlayerTenPerSecondWithinItsSizeAndFogNever)
{
    Fire fire;
    Read(fire, "[Fire] \"fire\"\n{\n\"Type\" 0\n\"Position\" 5 0 5\n\"Size\" 1.5\n}\n");
    // Fifty updates of 0.02 make one second, so a player 0.5 away receives 10. At 1.5, exactly the
    // size, nothing is received.
    EXPECT_NEAR(BurnPerSecond(fire, 0.5f), 10.0f, 1e-3f);
    EXPECT_EQ(BurnPerSecond(fire, 1.5f), 0.0f);
    fire.Update(0.1f); // no control: nobody to burn
    Read(fire, "[Fire] \"fire\"\n{\n\"Type\" 1\n}\n");
    EXPECT_EQ(BurnPerSecond(fire, 0.0f), 0.0f);
}

TEST_F(FireTest, AParticleSystemWithoutAPictureNeitherRunsNorDraws)
{
    GeParticleSystem particles;
    // With a lifetime of 10, particles emitted during the half second would still be live, so a
    // count of 0 shows that none were.
    particles.GetSystem()->SetEmitterSpeed(100.0f);
    particles.GetSystem()->GetLifeTimeEmitter().SetEmitter(new ConstantEmitter(10.0f));
    particles.Update(0.5f);
    particles.Render();
    EXPECT_EQ(particles.GetSystem()->GetLiveCount(), 0);

    Read(particles, "[GeParticleSystem] \"fire\"\n{\n\"Base Position\" 1 2 3\n}\n");
    EXPECT_EQ(particles.GetSystem()->GetPosition()->y, 2.0f);
}
