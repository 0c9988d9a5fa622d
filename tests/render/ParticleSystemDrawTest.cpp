/*
 * Draws one particle from a complete particle system and probes the frame to see that it shows
 * where its velocity has carried it. The emitters give the particle its velocity, size and life
 * time, and a single Update both emits and moves it before the frame is drawn. The probed pixels
 * come from projecting world points through the camera's own view matrix.
 */
#include "tests/render/RenderTestSupport.h"

#include "platform/gfx/Camera.h"
#include "render/BillboardParticleFactory.h"
#include "render/ParticleSystem.h"
#include "render/PrimaryCamera.h"
#include "render/Texture.h"

namespace
{

using ParticleSystemDrawTest = RenderTest;

const gfx::Rgba BLACK{0, 0, 0, 255};
const gfx::Rgba RED{255, 0, 0, 255};

// The primary camera looks along +z from the origin; 5 units ahead one world unit spans 8 pixels.
TEST_F(ParticleSystemDrawTest, BillboardParticlesDrawWhereTheyHaveMoved)
{
    WriteImage("particle.bmp", 16, 16, {255, 255, 255, 255});
    Texture texture;
    ASSERT_TRUE(texture.Load("particle.bmp", nullptr));
    BillboardParticleFactory factory;
    factory.Init(&texture, 5, 6, 1, 1);
    ParticleSystem system;
    system.SetFactory(&factory);
    system.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    system.SetEmitterSpeed(4.0f);
    system.SetColors(Color(1.0f, 0.0f, 0.0f, 1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    system.GetVelocityEmitter().SetEmitter(new PointEmitter(Vector3(4.0f, 0.0f, 0.0f)));
    system.GetSizeEmitter().SetEmitter(new ConstantEmitter(0.5f));
    system.GetLifeTimeEmitter().SetEmitter(new ConstantEmitter(10.0f));
    // One particle is due (4 a second for 0.25 s), and the same update already moves it 4 * 0.25 =
    // 1 unit along x.
    system.Update(0.25f);
    ASSERT_EQ(system.GetLiveCount(), 1);

    BeginFrame();
    system.Render();
    EndFrame();
    gfx::Matrix view = camera->GetRwCamera()->GetViewMatrix();
    gfx::Vector moved = view.TransformPoint({1.0f, 0.0f, 5.0f});
    // The other side of the start must stay black, so that a flipped x axis cannot pass.
    gfx::Vector mirrored = view.TransformPoint({-1.0f, 0.0f, 5.0f});
    auto pixel = [](const gfx::Vector& screen) { return int(screen.x / screen.z * SIZE); };
    int row = SIZE / 2;
    EXPECT_TRUE(Near(Probe(pixel(moved), row), RED)) << "moved one unit along x";
    EXPECT_TRUE(Near(Probe(SIZE / 2, row), BLACK));
    EXPECT_TRUE(Near(Probe(pixel(mirrored), row), BLACK));
}

} // namespace
