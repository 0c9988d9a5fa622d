/*
 * Checks single particles and the actions that alter them, without a particle system around them.
 * Advance carries a particle through time and says when it has ended, Update passes its state to
 * the billboard, and an action changes it between the two. The expected values are worked out by
 * hand from the time step, so they also fix the order in which a step applies its changes.
 */
#include "tests/engine/LogTest.h"

#include "render/BillboardParticle.h"
#include "render/ParticleAction.h"

#include <cmath>
#include <memory>

namespace
{

using ParticleTest = LogTest;

TEST_F(ParticleTest, ABillboardParticleMovesTurnsGrowsAndBlendsItsColourOverItsLife)
{
    BillboardParticle particle;
    particle.SetLifeTime(2.0f);
    particle.SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    particle.SetVelocity(Vector3(0.0f, 2.0f, 0.0f));
    particle.SetAcceleration(Vector3(0.0f, -4.0f, 0.0f));
    particle.SetAngle(0.5f);
    particle.SetDeltaAngle(1.0f);
    particle.SetSize(1.0f);
    particle.SetDeltaSize(-0.5f);
    particle.SetAnimSpeed(2.0f);
    particle.SetStartColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    particle.SetEndColor(Color(0.0f, 0.0f, 1.0f, 0.0f));

    // A quarter of the life time passes (0.5 of 2 s), so the colour is a quarter of the way from
    // start to end: red 0.75, blue 0.25, alpha 0.75. The size shrinks by 0.5 * 0.5 to 0.75, and
    // the frame reaches 2 * 0.5 = 1.
    ASSERT_FALSE(particle.Advance(0.5f));
    EXPECT_FLOAT_EQ(particle.GetLifeLeft(), 1.5f);
    EXPECT_FLOAT_EQ(particle.GetPosition()->y, 1.0f) << "moved by the velocity before the acceleration";
    EXPECT_FLOAT_EQ(particle.GetVelocity()->y, 0.0f);
    EXPECT_FLOAT_EQ(particle.GetAngle(), 1.0f);
    EXPECT_FLOAT_EQ(particle.GetSize(), 0.75f);
    EXPECT_FLOAT_EQ(particle.GetFrame(), 1.0f);
    EXPECT_FLOAT_EQ(particle.GetColor().r, 0.75f);
    EXPECT_FLOAT_EQ(particle.GetColor().b, 0.25f);
    EXPECT_FLOAT_EQ(particle.GetAlpha(), 0.75f);

    particle.SetAlpha(0.1f);
    // Update hands the current state to the billboard and does not recompute the colour, so an
    // alpha set after Advance reaches the screen.
    particle.Update(0.0f);
    ParticleBillboard& billboard = particle.GetBillboard();
    EXPECT_FLOAT_EQ(billboard.GetColor().a, 0.1f);
    EXPECT_TRUE(billboard.GetColor().HasAlpha());
    EXPECT_FLOAT_EQ(billboard.GetSize(), 0.75f);
    EXPECT_FLOAT_EQ(billboard.GetPosition()->y, 1.0f);

    // Advance computes the colour afresh from the life left, 0.5 of 2 s, and so replaces the 0.1
    // set above. An action therefore has to be applied again after each advance.
    ASSERT_FALSE(particle.Advance(1.0f));
    EXPECT_FLOAT_EQ(particle.GetAlpha(), 0.25f) << "an action's alpha lasts one frame";
    ASSERT_FALSE(particle.Advance(0.5f)) << "life left 0 is still alive";
    EXPECT_FLOAT_EQ(particle.GetColor().b, 1.0f);
    EXPECT_TRUE(particle.Advance(0.01f));
}

TEST_F(ParticleTest, AFastAnimationEndsTheParticleAtFrameSixteenBeforeItsLifeTime)
{
    BillboardParticle particle;
    particle.SetLifeTime(10.0f);
    particle.SetAnimSpeed(8.0f);
    // Each step adds 8 * 0.25 = 2 frames. Seven steps reach frame 14, and the eighth reaches 16
    // and ends the particle with 8 s of life left.
    for (int step = 1; step < 8; step++)
        ASSERT_FALSE(particle.Advance(0.25f)) << step;
    EXPECT_TRUE(particle.Advance(0.25f)) << "2 seconds at 8 frames per second";
}

TEST_F(ParticleTest, ALifeTimeThatIsNotPositiveEndsTheParticleAndNeverMakesTheColourNaN)
{
    // The colour blend depends on the share of life that is left, and with a life time of 0 a
    // plain division would give 0 / 0.
    for (float lifeTime : {0.0f, -1.0f}) {
        BillboardParticle particle;
        particle.SetLifeTime(lifeTime);
        particle.Advance(0.0f);
        EXPECT_FALSE(std::isnan(particle.GetColor().r)) << lifeTime;
        EXPECT_FALSE(std::isnan(particle.GetAlpha())) << lifeTime;
        EXPECT_TRUE(particle.Advance(0.01f)) << lifeTime;
    }
    BillboardParticle backwards;
    backwards.SetLifeTime(1.0f);
    // The frame becomes -5e11, which no 32-bit int can hold, so it has to be limited before it is
    // converted to a cell index.
    backwards.SetAnimSpeed(-1e12f);
    EXPECT_FALSE(backwards.Advance(0.5f));
    backwards.Update(0.5f); // the frame is far below any cell; the first cell shows
    EXPECT_FLOAT_EQ(backwards.GetBillboard().GetUMin(), 0.0f);
}

// A particle as the particle system hands it to its actions: advanced, so that its colour is computed.
std::unique_ptr<BillboardParticle> LiveParticle(float lifeTime, float age, const Vector3& position = VECTOR3_ZERO)
{
    auto particle = std::make_unique<BillboardParticle>();
    particle->SetLifeTime(lifeTime);
    particle->SetPosition(position);
    particle->Advance(age);
    return particle;
}

TEST_F(ParticleTest, ActionsChangeALiveParticle)
{
    // Each case owns its action: the loop below puts it in a unique_ptr. Two cases must therefore
    // not share a pointer, which is why the early fade-out is a copy.
    struct AlphaCase {
        const char* name;
        ParticleAction* action;
        float lifeTime;
        float age;
        float alpha;
    };
    // Blink goes by the whole part of life left times speed. 1.3 * 4 = 5.2 counts as 5, odd, and
    // hides the particle; 1.2 * 4 = 4.8 counts as 4, even, and shows it with alpha 1, not with its
    // former 0.8. Speed 0 leaves the alpha alone.
    auto blink = [](float speed) {
        auto* action = new ParticleActionBlink;
        action->blinkSpeed = speed;
        return action;
    };
    // The fades multiply the alpha that is already there. At age 0.25 a 1-second fade-in gives 0.8
    // * 0.25, and so does a 1-second fade-out with 0.25 s left. With 2 s left the fade-out has not
    // begun.
    auto fadeIn = new ParticleActionFadeIn;
    fadeIn->time = 1.0f;
    auto fadeOut = new ParticleActionFadeOut;
    fadeOut->time = 1.0f;
    const AlphaCase cases[] = {
        {"blink at an odd count", blink(4.0f), 1.3f, 0.0f, 0.0f},
        {"blink at an even count", blink(4.0f), 1.2f, 0.0f, 1.0f},
        {"blink of speed 0", blink(0.0f), 1.3f, 0.0f, 0.8f},
        {"fade in while young", fadeIn, 2.0f, 0.25f, 0.8f * 0.25f},
        {"fade out near the end", fadeOut, 1.25f, 1.0f, 0.8f * 0.25f},
        {"fade out early", new ParticleActionFadeOut(*fadeOut), 3.0f, 1.0f, 0.8f},
    };
    for (const AlphaCase& c : cases) {
        std::unique_ptr<ParticleAction> action(c.action);
        auto particle = LiveParticle(c.lifeTime, c.age);
        // Set after the advance inside LiveParticle, which would otherwise overwrite it.
        particle->SetAlpha(0.8f);
        EXPECT_FALSE(action->Apply(particle.get(), 0.1f)) << c.name;
        EXPECT_NEAR(particle->GetAlpha(), c.alpha, 1e-5f) << c.name;
    }

    ParticleActionHeightWind wind;
    auto above = LiveParticle(1.0f, 0.0f, Vector3(0.0f, 6.0f, 0.0f));
    auto at = LiveParticle(1.0f, 0.0f, Vector3(0.0f, 5.0f, 0.0f));
    // With its default settings the wind shifts the position itself, 0.5 along x in 0.1 s, and
    // leaves the height alone. A particle at height 5 is not yet high enough to be moved.
    wind.Apply(above.get(), 0.1f);
    wind.Apply(at.get(), 0.1f);
    EXPECT_FLOAT_EQ(above->GetPosition()->x, 0.5f);
    EXPECT_FLOAT_EQ(above->GetPosition()->y, 6.0f);
    EXPECT_FLOAT_EQ(at->GetPosition()->x, 0.0f);
}

TEST_F(ParticleTest, TheActionFactoryMakesEachTypeAndNothingForAnUnknownOne)
{
    const char* names[] = {"Blink", "Fade In", "Fade Out", "Height Wind"};
    // The names are indexed by type, so a new action type needs an entry in this array too, or the
    // loop reads past its end.
    for (int type = 0; type < PARTICLE_ACTION_TYPE_COUNT; type++) {
        std::unique_ptr<ParticleAction> action(ParticleActionFactory(type));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetType(), type);
        EXPECT_STREQ(GetParticleActionName(type), names[type]);
    }
    EXPECT_EQ(ParticleActionFactory(4), nullptr);
    EXPECT_NE(ReadLog().find("ParticleActionFactory: illegale type (4)\n"), std::string::npos);
    // An unknown type has an empty name rather than a null pointer, so callers can use the result
    // as a string.
    EXPECT_STREQ(GetParticleActionName(-1), "");
}

} // namespace
