// The demo's level 5 in the running play state: the player's explosives against the roadblock ahead of the
// start, grenades thrown short and far, and the fire beside the road.
#include "elements/Crate.h"
#include "elements/EnemySoldier.h"
#include "elements/Fire.h"
#include "elements/OilBarrel.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "game/BazookaWeapon.h"
#include "game/CharacterPlayerControl.h"
#include "game/GrenadeWeapon.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "game/ProjectileManager.h"
#include "physics/RigidBody.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/PlayTest.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int SWITCH_FRAMES = 70; // a weapon switch takes a second

class ExplosivesPlayTest : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // No frame is judged by its pixels; the picture is drawn again at the full size.
        game.RenderLevelsSmall(true);
        // The level's soldiers wait far beyond the view, where they neither move nor shoot.
        for (EnemySoldier* soldier : ElementsOf<EnemySoldier>())
            soldier->SetPosition(Vector3(190.0f, 40.0f, 190.0f));
        RECT client;
        GetClientRect(game.Window(), client);
        SyntheticMouseMove(game.Window(), client.right / 2, client.bottom / 2);
        game.Frames(2);
        game.Tap("Space");
        game.Frames(30); // the player comes to rest on the road
    }

    static CharacterPlayerControl* Control()
    {
        return dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
    }

    template <class T> static std::vector<T*> ElementsOf()
    {
        std::vector<T*> found;
        for (GameElement* element : Play()->GetElements())
            if (T* typed = dynamic_cast<T*>(element))
                found.push_back(typed);
        return found;
    }

    template <class T> static T* Named(const char* name) { return dynamic_cast<T*>(Cast::Instance()->Find(name)); }

    // The weapon of the fifth group after so many presses of its key.
    void TakeFromGroupFive(int presses)
    {
        for (int i = 0; i < presses; i++) {
            game.Tap("5");
            game.Frames(SWITCH_FRAMES);
        }
    }

    void Press(int frames)
    {
        SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
        game.Frames(frames);
        SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
        game.Frames(1);
    }

    // How far from the player the grenade thrown after the button was held so long goes off.
    float ThrowDistance(int heldFrames)
    {
        Vector3 from = *Control()->GetPosition();
        Press(heldFrames);
        const auto& grenades = ProjectileManager::Instance()->GetGrenades();
        for (int frame = 0; frame < 100 && grenades.empty(); frame++)
            game.Frames(1);
        Vector3 last = from;
        for (int frame = 0; frame < 400 && !grenades.empty(); frame++) {
            last = *grenades.back()->GetPosition();
            game.Frames(1);
            hudFlash = std::max(hudFlash, Play()->GetHud()->explosionFlashIntensity);
        }
        Vector3 d = last - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    float hudFlash = 0.0f; // the brightest the HUD's explosion flash was while a grenade flew
};

} // namespace

TEST_F(ExplosivesPlayTest, OneRocketAtTheRoadblockSetsOffBothBarrelsAndBurstsTheWoodenCrate)
{
    TakeFromGroupFive(3);
    ASSERT_NE(dynamic_cast<BazookaWeapon*>(Control()->GetWeapon()), nullptr) << "5 three times gives the bazooka";
    int rounds = Control()->GetWeapon()->GetAmmo() + Control()->GetWeapon()->GetClips();
    Press(1);
    EXPECT_EQ(ProjectileManager::Instance()->GetRockets().size(), 1u);
    EXPECT_EQ(Control()->GetWeapon()->GetAmmo() + Control()->GetWeapon()->GetClips(), rounds - 1);
    for (int frame = 0; frame < 60 && !ProjectileManager::Instance()->GetRockets().empty(); frame++)
        game.Frames(1);
    EXPECT_TRUE(ProjectileManager::Instance()->GetRockets().empty()) << "it hit the roadblock";
    game.Frames(12);
    game.RepaintAtFullSize();
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/explosions.png").c_str()));
    game.Frames(60);

    std::vector<OilBarrel*> barrels = ElementsOf<OilBarrel>();
    ASSERT_EQ(barrels.size(), 2u);
    for (OilBarrel* barrel : barrels)
        EXPECT_TRUE(barrel->IsDamaged());
    Crate* wooden = Named<Crate>("Game Elements|holzkiste_1");
    ASSERT_NE(wooden, nullptr);
    EXPECT_TRUE(wooden->IsDamaged());
    for (Crate* crate : ElementsOf<Crate>()) {
        if (crate->GetType() == 2) {
            EXPECT_FALSE(crate->IsDamaged());
            EXPECT_NE(crate->GetBody()->GetEntity()->GetWorld(), nullptr) << "the metal crates stay";
        }
    }
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}

// Away from the roadblock, so that nothing stops the grenades.
TEST_F(ExplosivesPlayTest, AHeldGrenadeFliesFartherThanATappedOneAndLightsTheHud)
{
    // Dropped from a little above the road, which rises behind the start.
    Control()->SetPosition(*Control()->GetPosition() + Vector3(0.0f, 4.0f, -30.0f));
    game.Frames(90);
    TakeFromGroupFive(1);
    ASSERT_NE(dynamic_cast<GrenadeWeapon*>(Control()->GetWeapon()), nullptr);
    float tapped = ThrowDistance(1);
    EXPECT_GT(hudFlash, 0.5f) << "a ground explosion ahead flashes the HUD";
    game.Frames(90); // the next grenade comes up
    float held = ThrowDistance(100);
    EXPECT_GT(tapped, 0.5f);
    EXPECT_GT(held, tapped + 5.0f) << "tapped " << tapped << ", held " << held;
}

TEST_F(ExplosivesPlayTest, StandingInTheFireCostsAboutTenHealthASecond)
{
    Fire* fire = Named<Fire>("Game Elements|Fire_1");
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->GetType(), Fire::FIRE);
    Player* player = Player::Instance();
    float health = player->health;
    Vector3 into = *fire->GetPosition() + Vector3(0.0f, 0.5f, 0.0f);
    for (int frame = 0; frame < 60; frame++) {
        Control()->SetPosition(into);
        game.Frames(1);
    }
    EXPECT_NEAR(health - player->health, 10.0f / player->damageDivisor, 1.0f);
}
