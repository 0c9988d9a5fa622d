/*
 * Breaks a wreck model up into rigid bodies, one for each atomic that has a volume. WriteWreck
 * writes the model, the fixture loads it into a source clump and builds the debris from that, and
 * the tests then step the physics and read the bodies' positions and speeds.
 */
#include "elements/Debris.h"
#include "game/ExplosionManager.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/phys/World.h"
#include "render/Clump.h"
#include "tests/physics/PhysicsTest.h"
#include "tests/render/SceneFiles.h"

#include <memory>

namespace
{

// A wreck of parts, each a small box on a frame of its own below the root, spread along x; a flat part
// (every vertex on one plane) where asked.
void WriteWreck(const char* path, int parts, int flatPart = -1)
{
    std::vector<std::vector<gfx::Vector>> solids;
    for (int i = 0; i < parts; i++) {
        // Parts begin 0.5 apart and are 0.3 wide, which leaves gaps of 0.2. The fifth corner at
        // height 0.3 gives a part its volume; at height 0 it falls onto the first corner and the
        // part is flat.
        float x = float(i) * 0.5f;
        float top = i == flatPart ? 0.0f : 0.3f;
        solids.push_back({{x, 0, 0}, {x + 0.3f, 0, 0}, {x + 0.3f, 0, 0.3f}, {x, 0, 0.3f}, {x, top, 0}});
    }
    std::unique_ptr<gfx::Clump> model(scene::FanClump(solids));
    std::vector<gfx::Atomic*> atomics;
    for (gfx::Atomic* atomic : model->GetAtomics()) {
        gfx::Frame* frame = new gfx::Frame();
        model->GetFrame()->AddChild(frame);
        atomic->SetFrame(frame);
    }
    ASSERT_TRUE(model->WriteFile(path));
}

class DebrisTest : public PhysicsTest
{
protected:
    std::unique_ptr<Debris> Wreck(int parts, int flatPart = -1)
    {
        WriteWreck("wreck.dff", parts, flatPart);
        source.LoadClump("wreck.dff", "");
        return std::make_unique<Debris>(&source);
    }

    // A fixture member, so it outlives the debris built from it in a test body.
    Clump source;
};

} // namespace

TEST_F(DebrisTest, EveryAtomicBecomesAPartOfMassFiveThatNoOtherPartTouches)
{
    auto debris = Wreck(4);
    ASSERT_EQ(debris->GetBodies().size(), 4u);
    for (RigidBody* body : debris->GetBodies())
        EXPECT_EQ(body->GetEntity()->GetMass(), 5.0f);
    EXPECT_EQ(HavokEngine::Instance()->GetWorld()->GetBodies().size(), 4u);

    // All parts start at the same pose, overlapping, and fall apart only under gravity.
    debris->SetPosition({0, 10, 0});
    // Overlapping bodies that collided would be driven apart, so equal heights after half a second
    // of falling show that they ignore each other.
    StepSeconds(0.5f);
    float height = debris->GetBodies()[0]->GetPosition().y;
    for (RigidBody* body : debris->GetBodies())
        EXPECT_NEAR(body->GetPosition().y, height, 1e-3f) << "no contact among the parts";
    EXPECT_LT(height, 10.0f);

    // No time passes, yet the update brings the debris' own position to where its bodies have
    // fallen.
    debris->Update(0.0f);
    EXPECT_NEAR(debris->GetPosition()->y, debris->GetBodies().back()->GetPosition().y, 1e-5f);
    debris.reset();
    EXPECT_TRUE(HavokEngine::Instance()->GetWorld()->GetBodies().empty());
}

TEST_F(DebrisTest, ABlastDoesNotPushThePartsAndAMoveStopsThem)
{
    auto debris = Wreck(3);
    debris->SetPosition({0, 5, 0});
    ExplosionManager::Instance()->Blast({0.5f, 5, 0}, 10.0f, 400.0f);
    for (RigidBody* body : debris->GetBodies())
        EXPECT_EQ(body->GetLinearVelocity().Length(), 0.0f);
    // Lets the parts pick up falling speed, so that the move has something to stop.
    StepSeconds(0.2f);
    debris->SetPosition({3, 5, 0});
    for (RigidBody* body : debris->GetBodies()) {
        EXPECT_EQ(body->GetLinearVelocity().Length(), 0.0f);
        EXPECT_NEAR(body->GetPosition().x, 3.0f, 1e-5f);
    }
}

TEST_F(DebrisTest, APartThatSpansNoVolumeIsLeftOutWithItsAtomic)
{
    // Part 1 of the three is flat, so two bodies remain, and updating and drawing must cope with
    // the part that is missing.
    auto debris = Wreck(3, 1);
    EXPECT_EQ(debris->GetBodies().size(), 2u);
    EXPECT_NE(ReadLog().find("Debris: a part of \"wreck.dff\" spans no volume"), std::string::npos);
    debris->SetPosition({0, 2, 0});
    debris->Update(0.0f);
    debris->Render();
}
