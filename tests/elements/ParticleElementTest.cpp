/*
 * Checks when a particle element moves and when it draws. The fixture loads a picture and sets up
 * the emitter before each test; the tests then step the element with Update, read the live count
 * and take the triangles of one rendered frame as proof of drawing.
 */
#include "elements/GeParticleSystem.h"
#include "render/FloatEmitter.h"
#include "render/ParticleSystem.h"
#include "render/Texture.h"
#include "tests/render/DrawCountTest.h"

namespace
{

// A particle element 5 units ahead of the primary camera, its picture loaded, emitting 50 long-lived
// particles a second.
class ParticleElementTest : public DrawCountTest
{
protected:
    void SetUp() override
    {
        DrawCountTest::SetUp();
        WriteImage("smoke.bmp", 8, 8, {255, 255, 255, 255});
        ASSERT_TRUE(particles.GetTexture()->Load("smoke.bmp", nullptr));
        ParticleSystem* system = particles.GetSystem();
        system->SetMaxParticles(100);
        system->SetEmitterSpeed(50.0f);
        system->GetLifeTimeEmitter().SetEmitter(new ConstantEmitter(10.0f));
        system->GetSizeEmitter().SetEmitter(new ConstantEmitter(1.0f));
        particles.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    }

    int Drawn()
    {
        return DrawFrame([this] { particles.Render(); }).triangles;
    }

    GeParticleSystem particles;
};

} // namespace

TEST_F(ParticleElementTest, AHiddenElementKeepsItsParticlesMovingButDrawsNothing)
{
    // A tenth of a second at 50 a second makes about five particles. With lives of 10 s none dies
    // meanwhile, so the later count can only grow.
    particles.Update(0.1f);
    int live = particles.GetSystem()->GetLiveCount();
    EXPECT_GT(live, 0);
    EXPECT_GT(Drawn(), 0);

    // ENABLED is passed alone, without the other flags, so updating goes on while drawing stops.
    particles.SetStatusFlags(GameElement::ENABLED);
    particles.Update(0.1f);
    EXPECT_GT(particles.GetSystem()->GetLiveCount(), live);
    EXPECT_EQ(Drawn(), 0);
}

TEST_F(ParticleElementTest, BeyondItsDisplayDistanceItFreezes)
{
    // The element is 5 units away: 2 puts it out of range, 10 brings it back.
    particles.SetDisplayDistance(2);
    particles.Update(0.5f);
    EXPECT_EQ(particles.GetSystem()->GetLiveCount(), 0);
    EXPECT_EQ(Drawn(), 0);
    particles.SetDisplayDistance(10);
    particles.Update(0.5f);
    EXPECT_GT(particles.GetSystem()->GetLiveCount(), 0);
}
