/*
 * Sets render states, draws rectangles, quads and triangles with them and compares single pixels
 * of the target with colours worked out by hand. States carry over from one draw to the next, so
 * each is set before the draw it is meant for, and a texture made by a test is taken out of the
 * states before its owner frees it. Blending, depth and fog are tables of rows that share one test
 * body and supply the states and the expected colour.
 */
#include "tests/platform/GfxTestSupport.h"

namespace gfxtest
{
namespace
{

using gfx::Blend;
using gfx::RenderState;
using gfx::Rgba;
using gfx::SetRenderState;

// Values travel as ints: enums are cast, while floats and rasters go in through StateOf and come
// back through FloatOf or RasterOf.
TEST_F(GfxTest, RenderStatesStartAtTheirDefaultsAndRejectBadValues)
{
    EXPECT_EQ(gfx::GetRenderState(RenderState::ZTest), 1);
    EXPECT_EQ(gfx::GetRenderState(RenderState::ZWrite), 1);
    EXPECT_EQ(gfx::GetRenderState(RenderState::AlphaFunction), int(gfx::Compare::Always));
    EXPECT_EQ(gfx::GetRenderState(RenderState::SourceBlend), int(Blend::SourceAlpha));
    EXPECT_EQ(gfx::GetRenderState(RenderState::DestBlend), int(Blend::InverseSourceAlpha));
    EXPECT_EQ(gfx::GetRenderState(RenderState::CullMode), int(gfx::CullMode::None));
    EXPECT_EQ(gfx::FloatOf(gfx::GetRenderState(RenderState::FogDensity)), 1.0f);
    EXPECT_EQ(gfx::RasterOf(gfx::GetRenderState(RenderState::TextureRaster)), nullptr);

    EXPECT_TRUE(SetRenderState(RenderState::AlphaReference, 196));
    EXPECT_EQ(gfx::GetRenderState(RenderState::AlphaReference), 196);
    EXPECT_TRUE(SetRenderState(RenderState::TextureRaster, gfx::StateOf(frameBuffer)));
    EXPECT_EQ(gfx::RasterOf(gfx::GetRenderState(RenderState::TextureRaster)), frameBuffer);
    // A refused value returns false and leaves the state as it was. 12 is no blend code, 256 is
    // one past the largest reference and 7 names no state; the last check shows SourceBlend still
    // at its default.
    EXPECT_FALSE(SetRenderState(RenderState::SourceBlend, 12));
    EXPECT_FALSE(SetRenderState(RenderState::AlphaReference, 256));
    EXPECT_FALSE(SetRenderState(RenderState(7), 1));
    EXPECT_EQ(gfx::GetRenderState(RenderState::SourceBlend), int(Blend::SourceAlpha));
}

// The rows give no alpha in expected, because the test clears alpha on both sides and compares the
// colour channels alone.
struct BlendCase {
    Blend source;
    Blend dest;
    Rgba expected;
};

class GfxBlendTest : public GfxTest, public ::testing::WithParamInterface<BlendCase>
{
};

TEST_P(GfxBlendTest, BlendCodesCombineSourceAndDestination)
{
    // Source (200, 40, 0) at alpha 128 over (100, 100, 100) at alpha 255.
    ClearTo({100, 100, 100, 255});
    SetRenderState(RenderState::VertexAlpha, 1);
    SetRenderState(RenderState::SourceBlend, int(GetParam().source));
    SetRenderState(RenderState::DestBlend, int(GetParam().dest));
    DrawRect(0, 0, SIZE, SIZE, {200, 40, 0, 128});
    Rgba expected = GetParam().expected;
    Rgba actual = Probe(20, 20);
    actual.a = expected.a = 0;
    EXPECT_TRUE(Near(actual, expected));
}

// Each channel is source * source factor + destination * destination factor, capped at 255. The
// first row gives red 200 * 128/255 + 100 * 127/255 = 150, One with One gives 300 and so 255,
// InverseDestColour with One gives 200 * 155/255 + 100 = 222. The target's alpha is 255, so
// DestAlpha counts as one and InverseDestAlpha as zero; SourceAlphaSaturate, the smaller of source
// alpha and inverse destination alpha, is zero too.
INSTANTIATE_TEST_SUITE_P(Codes, GfxBlendTest,
                         ::testing::Values(BlendCase{Blend::SourceAlpha, Blend::InverseSourceAlpha, {150, 70, 50}},
                                           BlendCase{Blend::One, Blend::One, {255, 140, 100}},
                                           BlendCase{Blend::One, Blend::Zero, {200, 40, 0}},
                                           BlendCase{Blend::Zero, Blend::SourceColour, {78, 16, 0}},
                                           BlendCase{Blend::SourceColour, Blend::Zero, {157, 6, 0}},
                                           BlendCase{Blend::Zero, Blend::InverseSourceColour, {22, 84, 100}},
                                           BlendCase{Blend::DestAlpha, Blend::Zero, {200, 40, 0}},
                                           BlendCase{Blend::InverseDestAlpha, Blend::One, {100, 100, 100}},
                                           BlendCase{Blend::DestColour, Blend::Zero, {78, 16, 0}},
                                           BlendCase{Blend::InverseDestColour, Blend::One, {222, 124, 100}},
                                           BlendCase{Blend::SourceAlphaSaturate, Blend::Zero, {0, 0, 0}}));

TEST_F(GfxTest, WithoutVertexAlphaTheColourIsOpaque)
{
    ClearTo({100, 100, 100, 255});
    // With blending on, these factors would give (255, 140, 100). The probe finds the plain source
    // colour, so without VertexAlpha the factors and the alpha of 128 have no effect.
    SetRenderState(RenderState::SourceBlend, int(Blend::One));
    SetRenderState(RenderState::DestBlend, int(Blend::One));
    DrawRect(0, 0, SIZE, SIZE, {200, 40, 0, 128});
    EXPECT_TRUE(Near(Probe(20, 20), {200, 40, 0, 255}));
}

TEST_F(GfxTest, AlphaTestDiscardsTexelsBelowTheReference)
{
    std::unique_ptr<gfx::Image> texels(gfx::Image::Create(2, 1, 32));
    // Alphas 195 and 196 lie on either side of the reference, so GreaterEqual drops the left texel
    // and keeps the right one.
    texels->SetPixel(0, 0, {255, 255, 255, 195});
    texels->SetPixel(1, 0, {255, 255, 255, 196});
    std::unique_ptr<gfx::Raster> texture(gfx::Raster::Create(2, 1, 32, gfx::RasterType::Texture));
    ASSERT_TRUE(texture->SetFromImage(*texels));
    SetRenderState(RenderState::TextureRaster, gfx::StateOf(texture.get()));
    // A linear filter would mix the two alphas and blur the line between kept and dropped pixels.
    SetRenderState(RenderState::TextureFilter, int(gfx::TextureFilter::Nearest));
    SetRenderState(RenderState::AlphaFunction, int(gfx::Compare::GreaterEqual));
    SetRenderState(RenderState::AlphaReference, 196);
    ClearTo({0, 0, 255, 255});
    DrawRect(0, 0, SIZE, SIZE, {255, 255, 255, 255});
    EXPECT_TRUE(Near(Probe(16, 32), {0, 0, 255, 255}));
    EXPECT_GT(Probe(48, 32).r, 150);

    SetRenderState(RenderState::AlphaFunction, int(gfx::Compare::Always));
    DrawRect(0, 0, SIZE, SIZE, {255, 255, 255, 255});
    EXPECT_GT(Probe(16, 32).r, 150);
    // The unique_ptr frees the raster on return, so the state must stop referring to it first.
    SetRenderState(RenderState::TextureRaster, 0);
}

TEST_F(GfxTest, EachDrawSamplesWithTheFilterSetForIt)
{
    // A black and a white texel stretched over the target: left of the middle, a linear filter mixes in white.
    std::unique_ptr<gfx::Image> texels(gfx::Image::Create(2, 1, 32));
    texels->SetPixel(0, 0, {0, 0, 0, 255});
    texels->SetPixel(1, 0, {255, 255, 255, 255});
    std::unique_ptr<gfx::Raster> texture(gfx::Raster::Create(2, 1, 32, gfx::RasterType::Texture));
    ASSERT_TRUE(texture->SetFromImage(*texels));
    SetRenderState(RenderState::TextureRaster, gfx::StateOf(texture.get()));
    // Linear comes before and after Nearest, so a filter left over from an earlier draw fails one
    // of the passes.
    const gfx::TextureFilter filters[] = {gfx::TextureFilter::Linear, gfx::TextureFilter::Nearest,
                                          gfx::TextureFilter::Linear};
    for (gfx::TextureFilter filter : filters) {
        SetRenderState(RenderState::TextureFilter, int(filter));
        DrawRect(0, 0, SIZE, SIZE, {255, 255, 255, 255});
        // On a target 64 pixels wide, pixel 28 samples at 28.5 / 64 * 2 = 0.89 texels, which is
        // 0.39 of the way between the texel centres. Linear gives about 0.39 * 255 = 100; Nearest
        // takes the black texel.
        int red = Probe(28, 32).r;
        if (filter == gfx::TextureFilter::Linear) {
            EXPECT_GT(red, 60);
        } else {
            EXPECT_LT(red, 10);
        }
    }
    SetRenderState(RenderState::TextureRaster, 0);
}

struct DepthCase {
    const char* name;
    bool nearZWrite;
    bool farZTest;
    Rgba expected;
};

class GfxDepthTest : public GfxTest, public ::testing::WithParamInterface<DepthCase>
{
};

TEST_P(GfxDepthTest, ZTestAndZWriteDecideWhichQuadShows)
{
    SetRenderState(RenderState::ZWrite, GetParam().nearZWrite);
    DrawQuad(2.0f, 1.0f, {255, 0, 0, 255});
    // Depth writing goes back on here, so that nearZWrite varies the near quad alone.
    SetRenderState(RenderState::ZWrite, 1);
    SetRenderState(RenderState::ZTest, GetParam().farZTest);
    DrawQuad(4.0f, 3.0f, {0, 255, 0, 255});
    EXPECT_TRUE(Near(Probe(32, 32), GetParam().expected));
}

// The near red quad is drawn first. It hides the far green one only if its depth was stored and is
// then tested; without either, the later draw wins. The lambda names each test after its row, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(States, GfxDepthTest,
                         ::testing::Values(DepthCase{"NearHides", true, true, {255, 0, 0, 255}},
                                           DepthCase{"NoZTest", true, false, {0, 255, 0, 255}},
                                           DepthCase{"NoZWrite", false, true, {0, 255, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FogCase {
    const char* name;
    int enable;
    gfx::FogType type;
    float density;
    Rgba expected;
};

class GfxFogTest : public GfxTest, public ::testing::WithParamInterface<FogCase>
{
};

TEST_P(GfxFogTest, FogBlendsTowardsTheFogColourWithDistance)
{
    // A white quad 50 units away; linear fog from 10 to the far clip at 100.
    camera.SetFogDistance(10.0f);
    SetRenderState(RenderState::FogEnable, GetParam().enable);
    SetRenderState(RenderState::FogType, int(GetParam().type));
    // The density is a float carried in an int state. A cast would cut 0.03 to 0, so it goes
    // through StateOf.
    SetRenderState(RenderState::FogDensity, gfx::StateOf(GetParam().density));
    SetRenderState(RenderState::FogColour, gfx::PackArgb({0, 0, 255, 255}));
    DrawQuad(50.0f, 30.0f, {255, 255, 255, 255});
    EXPECT_TRUE(Near(Probe(32, 32), GetParam().expected));
    // Screen-space drawing is never fogged.
    DrawRect(0, 0, 8, 8, {255, 255, 255, 255});
    EXPECT_TRUE(Near(Probe(4, 4), {255, 255, 255, 255}));
}

// White keeps the share f of its red and green, and the fog supplies the rest in blue. At distance
// 50, linear fog gives f = (100 - 50) / (100 - 10) = 0.556, or 142. With density 0.03, the
// exponential gives e^-1.5 = 0.223, or 57, and its squared form e^-2.25 = 0.105, or 27.
INSTANTIATE_TEST_SUITE_P(
    Types, GfxFogTest,
    ::testing::Values(FogCase{"Off", 0, gfx::FogType::Linear, 1.0f, {255, 255, 255, 255}},
                      FogCase{"Linear", 1, gfx::FogType::Linear, 1.0f, {142, 142, 255, 255}},
                      FogCase{"Exponential", 1, gfx::FogType::Exponential, 0.03f, {57, 57, 255, 255}},
                      FogCase{"Exponential2", 1, gfx::FogType::Exponential2, 0.03f, {27, 27, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GfxTest, FlatShadingTakesTheFirstVertexColour)
{
    gfx::Vertex2D corners[3] = {{0, 0, 0, 1, gfx::PackArgb({255, 0, 0, 255}), 0, 0},
                                {64, 0, 0, 1, gfx::PackArgb({0, 255, 0, 255}), 0, 0},
                                {0, 64, 0, 1, gfx::PackArgb({0, 0, 255, 255}), 0, 0}};
    SetRenderState(RenderState::ShadeMode, int(gfx::ShadeMode::Flat));
    ASSERT_TRUE(camera.BeginUpdate());
    EXPECT_TRUE(gfx::Im2D::RenderPrimitive(gfx::Primitive::TriangleList, corners, 3));
    camera.EndUpdate();
    // The two probes lie near the green and the blue corner, where interpolated colours could not
    // pass for red.
    EXPECT_TRUE(Near(Probe(40, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(5, 50), {255, 0, 0, 255}));
    SetRenderState(RenderState::ShadeMode, int(gfx::ShadeMode::Gouraud));
    ASSERT_TRUE(camera.BeginUpdate());
    EXPECT_TRUE(gfx::Im2D::RenderPrimitive(gfx::Primitive::TriangleList, corners, 3));
    camera.EndUpdate();
    // With interpolation, green's share here is about 40 / 64, or roughly 160 of 255.
    EXPECT_GT(Probe(40, 10).g, 100);
}

TEST_F(GfxTest, BackFaceCullingRemovesCounterClockwiseTriangles)
{
    // DrawQuad's triangles run counter-clockwise on screen (the camera's right is the screen's left):
    // back faces.
    SetRenderState(RenderState::CullMode, int(gfx::CullMode::Back));
    DrawQuad(4.0f, 1.0f, {255, 0, 0, 255});
    EXPECT_TRUE(Near(Probe(32, 32), {0, 0, 0, 255}));
    // The same quad under the opposite mode does show, so it was culling that kept it out before.
    SetRenderState(RenderState::CullMode, int(gfx::CullMode::Front));
    DrawQuad(4.0f, 1.0f, {255, 0, 0, 255});
    EXPECT_TRUE(Near(Probe(32, 32), {255, 0, 0, 255}));
}

} // namespace
} // namespace gfxtest
