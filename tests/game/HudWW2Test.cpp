// The HUD over level 5, drawn at two screen sizes: every quad the kit is handed is recorded with its
// render states, so each element is checked by its rectangle, its place in the HUD image and its colour.
#include "game/HudWW2.h"

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/WW2Parameters.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/RenderState.h"
#include "render/Camera.h"
#include "render/Font.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "render/TextDisplay.h"
#include "tests/BuildPaths.h"
#include "tests/game/PlayStateFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// One draw call of the kit, with the states that were in force when it was made.
struct Quad {
    gfx::Raster* raster;
    Rect screen; // bounding box of the corners
    Rect uv;
    uint32_t colour; // ARGB
    gfx::StateValue sourceBlend;
    gfx::StateValue destBlend;
    float CentreX() const { return screen.x + screen.width * 0.5f; }
    float CentreY() const { return screen.y + screen.height * 0.5f; }
    int Alpha() const { return int(colour >> 24); }
};

// Global because the observer is a plain function without a context of its own. Draw empties it
// before each drawing.
std::vector<Quad> recorded;

// The smallest upright rectangle round the corners, whatever their order. For a turned quad it is
// larger than the quad but keeps its centre, and a mirrored texture looks the same as an
// unmirrored one.
Rect Bounds(const gfx::Vertex2D* vertices, int count, bool textureSpace)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < count; i++) {
        float x = textureSpace ? vertices[i].u : vertices[i].x;
        float y = textureSpace ? vertices[i].v : vertices[i].y;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Called while the draw call is made, since raster and blending are render states that may be
// changed again right after it. The first corner's colour stands for the whole quad.
void Record(const gfx::Vertex2D* vertices, int count)
{
    recorded.push_back({gfx::RasterOf(gfx::GetRenderState(gfx::RenderState::TextureRaster)),
                        Bounds(vertices, count, false), Bounds(vertices, count, true), vertices[0].colour,
                        gfx::GetRenderState(gfx::RenderState::SourceBlend),
                        gfx::GetRenderState(gfx::RenderState::DestBlend)});
}

// Turns a part of the 512 x 512 HUD image from pixels into texture coordinates, for example 32
// pixels into 0.0625.
Rect Texels(float u, float v, float w, float h)
{
    return Rect(u / 512.0f, v / 512.0f, w / 512.0f, h / 512.0f);
}

// Compares each of the four numbers by itself. A value that is no number makes it false.
bool Same(const Rect& a, const Rect& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.width - b.width) <= tolerance && std::fabs(a.height - b.height) <= tolerance;
}

std::string Describe(const Rect& rect)
{
    return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
           std::to_string(rect.height) + ")";
}

// Finds the font by selecting it as the current one; the push and pop keep that choice from
// leaking into the text drawn later.
Font* FontNamed(const char* name)
{
    TextDisplay* text = TextDisplay::Instance();
    text->PushState();
    text->SetFont(name);
    Font* font = text->style.font;
    text->PopState();
    return font;
}

// A video mode and the size its camera must have; SetUp asserts that the two agree before anything
// is measured.
struct ScreenCase {
    int videoMode;
    float width;
    float height;
};

// Puts the HUD into a known quiet state and runs each test once for every screen size. A test
// changes the HUD's fields or sends it hits and messages, then looks at the quads that one drawing
// yields.
class HudWW2Test : public PlayStateFixture, public testing::WithParamInterface<ScreenCase>
{
protected:
    int VideoMode() const override { return GetParam().videoMode; }

    void SetUp() override
    {
        PlayStateFixture::SetUp();
        // A skip or a fatal failure in the base's set-up returns only from that function, so it
        // has to be asked for here before the play state is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        hud = play->GetHud();
        Camera* camera = RenderWare::Instance()->GetCamera();
        ASSERT_EQ(camera->GetWidth(), GetParam().width);
        ASSERT_EQ(camera->GetHeight(), GetParam().height);
        // A quiet HUD: no messages, markers, flash or overlay left from the start.
        hud->Update(100.0f);
        hud->explosionFlashIntensity = 0.0f;
        hud->health = 100.0f;
        // With -1 for the left number only the right one is written.
        hud->ammoLeft = -1;
        hud->ammoRight = 5;
        hud->heading = 0.0f;
        // This angle stands for no waypoint and hides its mark.
        hud->compassAngle = -999.0f;
        // No weapon in hand, so the weapon list is not drawn and adds no quads.
        Player::Instance()->currentWeapon = -1;
        headline = FontNamed("headline");
        textFont = FontNamed("text");
        ASSERT_NE(headline, nullptr);
        ASSERT_NE(textFont, nullptr);
    }

    // One drawing of the HUD, as the level draws it inside the camera's update.
    std::vector<Quad> Draw()
    {
        recorded.clear();
        Camera* camera = RenderWare::Instance()->GetCamera();
        EXPECT_TRUE(camera->BeginUpdate());
        // The observer is set only round the HUD's own drawing, so no other quad gets into the
        // list. It is taken off before the update ends.
        gfx::Im2D::SetObserver(&Record);
        hud->Render();
        gfx::Im2D::SetObserver(nullptr);
        camera->EndUpdate();
        // Returns a copy, so a test can keep these quads while it draws again.
        return recorded;
    }

    // The quads that show the part of the HUD image.
    static std::vector<Quad> WithUV(const std::vector<Quad>& quads, const Rect& uv)
    {
        std::vector<Quad> found;
        for (const Quad& quad : quads)
            if (Same(quad.uv, uv, 1e-4f))
                found.push_back(quad);
        return found;
    }

    // A null raster finds the quads drawn without a texture, such as the red flash.
    static std::vector<Quad> WithRaster(const std::vector<Quad>& quads, gfx::Raster* raster)
    {
        std::vector<Quad> found;
        for (const Quad& quad : quads)
            if (quad.raster == raster)
                found.push_back(quad);
        return found;
    }

    // The characters the font's quads draw, in order.
    static std::string Text(const std::vector<Quad>& quads, const Font* font)
    {
        std::string text;
        for (const Quad& quad : WithRaster(quads, font->GetRaster()))
            for (const char* c = FONT_CHARACTERS; *c; c++) {
                Rect uv;
                font->GetGlyphUV(*c, uv);
                if (Same(uv, quad.uv, 1e-5f)) {
                    text += *c;
                    break;
                }
            }
        return text;
    }

    // The places are laid out for a width of 800, so this is 1 for the first screen and 1.28 for
    // the second. Both are 4:3, so one factor serves for width and height.
    float Scale() const { return GetParam().width / 800.0f; }

    HudWW2* hud = nullptr;
    Font* headline = nullptr;
    Font* textFont = nullptr;
};

} // namespace

TEST_P(HudWW2Test, PanelsStandInTheirPlacesScaledWithTheScreen)
{
    // Any angle but the hiding one shows the waypoint mark.
    hud->compassAngle = 0.0f;
    std::vector<Quad> quads = Draw();
    float s = Scale();
    float w = GetParam().width;
    float h = GetParam().height;
    // Places at 800 x 600; scaled ones grow with the screen, the crosshair keeps its pixel size.
    const struct {
        const char* part;
        Rect uv;
        Rect at800;
        bool scaled;
    } parts[] = {
        {"health panel", Texels(418, 11, 71, 70), Rect(20, 510, 71, 70), true},
        {"full health bar", Texels(290, 11, 71, 70), Rect(20, 510, 71, 70), true},
        {"ammunition panel", Texels(48, 5, 70, 52), Rect(726, 526, 70, 52), true},
        {"heading strip", Texels(127, 2, 20, 98), Rect(721, 20, 20, 98), true},
        {"crosshair", Texels(0, 0, 32, 32), Rect(w / 2 - 16, h / 2 - 16, 32, 32), false},
    };
    for (const auto& part : parts) {
        std::vector<Quad> found = WithUV(quads, part.uv);
        ASSERT_EQ(found.size(), 1u) << part.part;
        // On the larger screen the health panel comes to (25.6, 652.8), 90.88 wide. The
        // crosshair's place is already given in real pixels and takes no factor.
        float k = part.scaled ? s : 1.0f;
        Rect expected(part.at800.x * k, part.at800.y * k, part.at800.width * k, part.at800.height * k);
        EXPECT_TRUE(Same(found[0].screen, expected, 0.01f))
            << part.part << " at " << Describe(found[0].screen) << ", wanted " << Describe(expected);
        EXPECT_EQ(found[0].colour, 0xffffffffu) << part.part;
    }
    // The rose turns with the view about its centre; the waypoint mark stands 55 units east of it.
    std::vector<Quad> rose = WithUV(quads, Texels(166, 2, 98, 98));
    // Only the centre is checked, since the bounding box of a turned quad changes its size. It is
    // the centre of the heading strip: 721 + 10 and 20 + 49.
    ASSERT_EQ(rose.size(), 1u);
    EXPECT_NEAR(rose[0].CentreX(), 731 * s, 0.01f);
    EXPECT_NEAR(rose[0].CentreY(), 69 * s, 0.01f);
    std::vector<Quad> mark = WithUV(quads, Texels(400, 317, 40, 43));
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_NEAR(mark[0].CentreX(), (731 + 55) * s, 0.01f);
    EXPECT_NEAR(mark[0].CentreY(), 69 * s, 0.01f);

    hud->compassAngle = -999.0f;
    EXPECT_TRUE(WithUV(Draw(), Texels(400, 317, 40, 43)).empty());
}

TEST_P(HudWW2Test, HealthBarEmptiesFromTheTopAndTheNumbersShow)
{
    float s = Scale();
    hud->health = 25.0f;
    // A quarter of the health leaves a quarter of the 70 pixels, 17.5. The upper 52.5 are cut from
    // both the image and the screen rectangle, so the bar starts at 510 + 52.5 = 562.5 and its
    // lower edge stays at 580.
    std::vector<Quad> bar = WithUV(Draw(), Texels(290, 11 + 52.5f, 71, 17.5f));
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_TRUE(Same(bar[0].screen, Rect(20 * s, 562.5f * s, 71 * s, 17.5f * s), 0.01f)) << Describe(bar[0].screen);

    const struct {
        float health;
        int left;
        int right;
        const char* shown;
    } cases[] = {{37.9f, -1, 5, "37/1005"}, {100.0f, 2, 30, "100/1002/30"}, {0.0f, 0, 0, "0/1000/0"}};
    for (const auto& row : cases) {
        hud->health = row.health;
        hud->ammoLeft = row.left;
        hud->ammoRight = row.right;
        std::vector<Quad> quads = Draw();
        EXPECT_EQ(Text(quads, headline), row.shown) << row.health;
        // The health number stands 0.05 H above its panel, the ammunition 0.05 H above its own.
        std::vector<Quad> numbers = WithRaster(quads, headline->GetRaster());
        ASSERT_FALSE(numbers.empty());
        EXPECT_NEAR(numbers[0].screen.x, 20 * s, 2.0f);
        // 0.05 of the height 600 is 30, so the text starts no higher than 510 - 30 = 480.
        EXPECT_GE(numbers[0].screen.y, 480 * s - 0.5f);
    }
}

TEST_P(HudWW2Test, MessagesStackAndCloseUpAsTheyFade)
{
    hud->AddMessage("A", 3.0f);
    hud->AddMessage("B", 3.0f);
    hud->AddMessage("C", 3.0f);
    const struct {
        float elapsed;
        float y[3];
        // At 2.8 of 3 seconds both the opacity and the line spacing are down to six tenths: 153 of
        // 255, and 15 of 25 pixels. The first message keeps its place while those below move up.
        int alpha;
    } steps[] = {{0.0f, {20, 45, 70}, 255}, {2.8f, {20, 35, 50}, 153}};
    float elapsed = 0.0f;
    for (const auto& step : steps) {
        // The steps give the time since the start, while Update wants the time since the last
        // call.
        hud->Update(step.elapsed - elapsed);
        elapsed = step.elapsed;
        std::vector<Quad> quads = Draw();
        EXPECT_EQ(Text(quads, textFont), "ABC");
        std::vector<Quad> letters = WithRaster(quads, textFont->GetRaster());
        ASSERT_EQ(letters.size(), 3u);
        for (int i = 0; i < 3; i++) {
            // The same numbers serve both screens, as the messages do not scale with them.
            EXPECT_NEAR(letters[i].screen.x, 10.0f, 0.5f);
            EXPECT_NEAR(letters[i].screen.y, step.y[i], 0.01f) << "message " << i << " at " << step.elapsed << " s";
            EXPECT_NEAR(letters[i].Alpha(), step.alpha, 1);
        }
    }
    // This makes 3.05 seconds in all, past the lifetime of the messages, which are then removed
    // and not just drawn invisibly.
    hud->Update(0.25f);
    EXPECT_TRUE(hud->GetMessages().empty());
    EXPECT_TRUE(WithRaster(Draw(), textFont->GetRaster()).empty());
}

TEST_P(HudWW2Test, HitMarksLightTheQuadrantTheHitCameFrom)
{
    float s = Scale();
    float cx = 731 * s;
    float cy = 69 * s;
    Vector3 player = *Player::Instance()->GetPosition();
    // Directions from the player, heading 0; the mark's centre relative to the compass centre in pixels.
    const struct {
        Vector3 direction;
        float dx;
        float dy;
    } hits[] = {{{0, 0, 5}, 0, -50}, {{5, 0, 0}, -50, 0}, {{0, 0, -5}, 0, 50}, {{-5, 0, 0}, 50, 0}};
    for (const auto& hit : hits) {
        // Lets the mark of the hit before run out, so that exactly one is left to find.
        hud->Update(1.0f);
        hud->AddHitMarker(player + hit.direction);
        std::vector<Quad> marks = WithUV(Draw(), Texels(371, 383, 104, 38));
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NEAR(marks[0].CentreX() - cx, hit.dx, 0.01f) << hit.direction.x << " " << hit.direction.z;
        EXPECT_NEAR(marks[0].CentreY() - cy, hit.dy, 0.01f) << hit.direction.x << " " << hit.direction.z;
        EXPECT_EQ(marks[0].colour & 0xffffffu, 0xffff00u);
    }

    // Two hits in one quadrant give one mark at the brighter one's intensity, fading over 0.3 s.
    hud->Update(1.0f);
    // Both points lean one unit sideways at five units ahead, so they fall into the same quadrant
    // from either side of its middle.
    hud->AddHitMarker(player + Vector3(1, 0, 5));
    hud->Update(0.1f);
    hud->AddHitMarker(player + Vector3(-1, 0, 5));
    std::vector<Quad> marks = WithUV(Draw(), Texels(371, 383, 104, 38));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Alpha(), 255);
    hud->Update(0.15f);
    marks = WithUV(Draw(), Texels(371, 383, 104, 38));
    ASSERT_EQ(marks.size(), 1u);
    // The second hit is 0.15 seconds old, half of its 0.3, which gives half of 255. The first has
    // only 0.05 seconds left and would be far dimmer.
    EXPECT_NEAR(marks[0].Alpha(), 127, 1);
    hud->Update(0.15f);
    EXPECT_TRUE(WithUV(Draw(), Texels(371, 383, 104, 38)).empty());

    // A hit from a point that is no number, or from infinitely far, still lights one quadrant.
    for (const Vector3& nowhere : {Vector3(NAN, NAN, NAN), Vector3(INFINITY, 0, -INFINITY)}) {
        hud->Update(1.0f);
        hud->AddHitMarker(nowhere);
        EXPECT_EQ(WithUV(Draw(), Texels(371, 383, 104, 38)).size(), 1u);
    }
}

TEST_P(HudWW2Test, AHitFlashesRedForTwoFramesAndMarkersCycleThroughSixtyFourSlots)
{
    // The alpha of the red flash drawn over the whole screen; -1 for none.
    auto flashAlpha = [this]() {
        // The flash is the only quad without a texture in this drawing, so a null raster singles
        // it out.
        std::vector<Quad> flash = WithRaster(Draw(), nullptr);
        if (flash.empty())
            return -1;
        EXPECT_EQ(flash.size(), 1u);
        EXPECT_TRUE(Same(flash[0].screen, Rect(0, 0, GetParam().width, GetParam().height), 0.01f));
        EXPECT_EQ(flash[0].colour & 0xffffffu, 0xff0000u);
        return int(flash[0].colour >> 24);
    };
    const float frame = 1.0f / 60.0f;
    // The index is static and goes on from test to test, so it is compared with its value here and
    // not with a fixed number.
    int before = HudWW2::GetHitMarkerIndex();
    // A hit lands after the HUD's update of its frame; the frames count whether they are drawn once, twice or not.
    hud->AddHitMarker(Vector3(1, 2, 3));
    int first = HudWW2::GetHitMarkerIndex();
    EXPECT_EQ(first, (before + 1) % 64);
    // 102 is 0.4 of 255. After one update the flash has half of that, 51, and after the second it
    // is gone; drawing alone does not use it up.
    EXPECT_EQ(flashAlpha(), 102);
    EXPECT_EQ(flashAlpha(), 102) << "the frame drawn again";
    hud->Update(frame);
    EXPECT_EQ(flashAlpha(), 51);
    hud->Update(frame);
    EXPECT_EQ(flashAlpha(), -1);
    hud->AddHitMarker(Vector3(1, 2, 3));
    hud->Update(frame);
    hud->Update(frame);
    EXPECT_EQ(flashAlpha(), -1) << "after two frames not drawn";
    // The second hit took the slot after the first one's.
    for (int i = 0; i < 62; i++)
        hud->AddHitMarker(Vector3());
    EXPECT_EQ(HudWW2::GetHitMarkerIndex(), before);
    hud->AddHitMarker(Vector3(4, 5, 6));
    EXPECT_EQ(HudWW2::GetHitMarkerIndex(), first);
    // The index names the slot written last, so the new position must be found there.
    EXPECT_EQ(hud->GetHitMarker(first).position.x, 4.0f);
}

TEST_P(HudWW2Test, TheExplosionOverlayAddsAndFadesAndTheScopeMultiplies)
{
    Rect whole(0, 0, GetParam().width, GetParam().height);
    gfx::StateValue blendBefore = gfx::GetRenderState(gfx::RenderState::DestBlend);
    hud->explosionFlashIntensity = 1.0f;
    // The overlay's alpha is 0.8 of the intensity: 204 at 1 and 102 at a half. Each quarter of a
    // second takes away a half, so the third drawing has no overlay.
    for (int alpha : {204, 102, -1}) {
        std::vector<Quad> quads = Draw();
        std::vector<Quad> overlay;
        for (const Quad& quad : quads)
            if (quad.destBlend == gfx::StateValue(gfx::Blend::One))
                overlay.push_back(quad);
        if (alpha < 0) {
            EXPECT_TRUE(overlay.empty());
            break;
        }
        ASSERT_EQ(overlay.size(), 1u);
        EXPECT_NE(overlay[0].raster, nullptr);
        EXPECT_EQ(overlay[0].sourceBlend, gfx::StateValue(gfx::Blend::SourceAlpha));
        EXPECT_TRUE(Same(overlay[0].screen, whole, 0.01f));
        EXPECT_TRUE(Same(overlay[0].uv, Rect(0, 0, 1, 1), 1e-5f));
        EXPECT_NEAR(overlay[0].Alpha(), alpha, 1);
        hud->Update(0.25f);
    }
    // The HUD must put the blending back, or whatever is drawn next would be added to the screen
    // too.
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::DestBlend), blendBefore);

    hud->sniperMode = true;
    std::vector<Quad> quads = Draw();
    std::vector<Quad> scope;
    for (const Quad& quad : quads)
        if (quad.sourceBlend == gfx::StateValue(gfx::Blend::Zero))
            scope.push_back(quad);
    ASSERT_EQ(scope.size(), 1u);
    EXPECT_EQ(scope[0].destBlend, gfx::StateValue(gfx::Blend::SourceColour));
    EXPECT_TRUE(Same(scope[0].screen, whole, 0.01f));
    // Three quarters of the image's height against its full width match the 4:3 shape of both
    // screens.
    EXPECT_TRUE(Same(scope[0].uv, Rect(0, 0, 1, 0.75f), 1e-5f));
    EXPECT_TRUE(WithUV(quads, Texels(0, 0, 32, 32)).empty()) << "no crosshair under the scope";
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::DestBlend), blendBefore);
}

TEST_P(HudWW2Test, TheWeaponListShowsTheCurrentGroupUpwards)
{
    float s = Scale();
    WW2Parameters::Instance()->weaponAvailable[8] = false;
    auto* onFoot = dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
    ASSERT_NE(onFoot, nullptr);
    onFoot->Reset();
    Player::Instance()->currentWeapon = 7;
    std::vector<Quad> quads = Draw();
    // Weapons 6, 7 and 8 from the bottom; 7 in hand, 8 not carried.
    const struct {
        Rect icon;
        float y;
        // Each row is 64 higher than the one before, and the 170 x 64 icon is drawn at 0.6 of its
        // size, 102 x 38.4. The weapon in hand is opaque white, one that is carried has half the
        // alpha, and one that is not carried is black at half the alpha.
        uint32_t colour;
    } icons[] = {{Texels(0, 432, 170, 64), 400, 0x7fffffff},
                 {Texels(0, 240, 170, 64), 336, 0xffffffff},
                 {Texels(340, 176, 170, 64), 272, 0x7f000000}};
    for (const auto& icon : icons) {
        std::vector<Quad> found = WithUV(quads, icon.icon);
        ASSERT_EQ(found.size(), 1u) << icon.y;
        EXPECT_TRUE(Same(found[0].screen, Rect(20 * s, icon.y * s, 102 * s, 38.4f * s), 0.01f))
            << Describe(found[0].screen);
        EXPECT_EQ(found[0].colour, icon.colour) << icon.y;
    }

    // The group of two, and nothing for no weapon.
    Player::Instance()->currentWeapon = 10;
    EXPECT_EQ(WithUV(Draw(), Texels(170, 304, 170, 64)).size(), 1u);
    EXPECT_EQ(WithUV(Draw(), Texels(170, 176, 170, 64)).size(), 1u);
    Player::Instance()->currentWeapon = -1;
    quads = Draw();
    for (const auto& icon : icons)
        EXPECT_TRUE(WithUV(quads, icon.icon).empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, HudWW2Test,
                         testing::Values(ScreenCase{1, 800.0f, 600.0f}, ScreenCase{2, 1024.0f, 768.0f}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // plain "x" in names such as 800x600.
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

// Uses the base fixture itself, so it runs once, in that fixture's own video mode. It takes the
// whole picture of the level through the game's frames and not just the HUD's quads.
TEST_F(PlayStateFixture, TheHudDrawsOverLevelFive)
{
    HudWW2* hud = play->GetHud();
    hud->AddMessage("quick save", 3.0f);
    Vector3 ahead = *Player::Instance()->GetPosition() + Vector3(0, 0, 5);
    // Past the fade from black and the two frames of red flash, within the mark's 0.3 s.
    game->Frames(70);
    hud->AddHitMarker(ahead);
    // Three frames outlast the red flash, while the mark has used about 0.05 of its 0.3 seconds at
    // sixty frames a second.
    game->Frames(3);
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    // Also leaves the picture in the build directory, where it can be looked at.
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/hud_level05.png").c_str()));
    bool yellow = false;
    // Searches the upper right corner, where the compass has its centre at (731, 69) and the mark
    // of a hit from ahead stands 50 pixels above that.
    for (int y = 0; y < 140 && !yellow; y++)
        for (int x = 640; x < 800 && !yellow; x++) {
            gfx::Rgba pixel = image->GetPixel(x, y);
            // The limits are loose because the half faded mark is mixed with the scene behind it.
            // The first match ends both loops.
            yellow = pixel.r > 150 && pixel.g > 150 && pixel.b < 80;
        }
    EXPECT_TRUE(yellow) << "a hit mark by the compass";
}
