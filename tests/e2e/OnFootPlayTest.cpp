// The player on foot in the demo's level 5, driven with the keyboard and the mouse through the window system.
#include "elements/StaticProp.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/GameElement.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "game/CharacterPlayerControl.h"
#include "game/GunWeapon.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "physics/hkCharacterController.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Material.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "sound/SoundEngine.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/PlayTest.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr int MP40 = 6;
constexpr int GEWEHR43 = 4;

class OnFootPlayTest : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The sentry ahead would shoot at the player: these scenes count hits and health of their own.
        if (auto* sentry = dynamic_cast<GameElement*>(Cast::Instance()->Find("Game Elements|sentry")))
            sentry->SetStatusFlags(sentry->GetStatusFlags() & ~GameElement::ENABLED);
        RECT client;
        GetClientRect(game.Window(), client);
        cursorX = client.right / 2;
        cursorY = client.bottom / 2;
        // The mouse turns the view by its moves: it is put in place before the player looks around.
        SyntheticMouseMove(game.Window(), cursorX, cursorY);
        game.Frames(2);
        game.Tap("Space");
        game.Frames(30); // the player comes to rest on the road
    }

    static CharacterPlayerControl* Control()
    {
        return dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
    }

    static GunWeapon* Gun(int index) { return dynamic_cast<GunWeapon*>(Control()->GetWeaponAt(index)); }

    void Hold(const char* key, int frames)
    {
        game.KeyDown(key);
        game.Frames(frames);
        game.KeyUp(key);
        game.Frames(1);
    }

    void HoldButton(SyntheticButton button, int frames)
    {
        SyntheticMouseButton(game.Window(), button, true);
        game.Frames(frames);
        SyntheticMouseButton(game.Window(), button, false);
        game.Frames(1);
    }

    // The mouse moved by so much in one frame.
    void Look(int dx, int dy)
    {
        cursorX += dx;
        cursorY += dy;
        SyntheticMouseMove(game.Window(), cursorX, cursorY);
        game.Frames(1);
    }

    // The weapon of the key in hand, once the switch has run.
    int Take(const char* key)
    {
        game.Tap(key);
        game.Frames(30);
        return Control()->GetActiveWeapon();
    }

    // Stands the player on the road facing the point, which lies on the line of sight at eye height.
    void StandFacing(const Vector3& target, float distance)
    {
        Vector3 eye = *Control()->GetPosition();
        Control()->SetPosition(Vector3(target.x, eye.y, target.z - distance));
        game.Frames(40);
    }

    // Turns the view by small mouse moves until it looks at the point.
    void AimAt(const Vector3& target)
    {
        for (int i = 0; i < 200; i++) {
            Vector3 d = target - *Control()->GetPosition();
            float heading = std::atan2(d.x, d.z);
            float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
            int dx = Step(Control()->GetHeading() - heading);
            int dy = Step(pitch - Control()->GetPitch());
            if (dx == 0 && dy == 0)
                return;
            Look(dx, dy);
        }
    }

    // Mouse pixels toward an angle still to turn; none once within a few thousandths.
    static int Step(float angle)
    {
        if (std::fabs(angle) < 0.004f)
            return 0;
        int pixels = std::clamp(int(std::lround(angle / 0.006f)), -20, 20);
        return pixels != 0 ? pixels : angle > 0.0f ? 1 : -1;
    }

    static StaticProp* Prop(const char* name) { return dynamic_cast<StaticProp*>(Cast::Instance()->Find(name)); }
    static HudWW2* HudOf() { return Play()->GetHud(); }

    int cursorX = 0;
    int cursorY = 0;
};

TEST_F(OnFootPlayTest, ThePlayerWalksBackTurnsAndJumps)
{
    Vector3 start = *Control()->GetPosition();
    ASSERT_EQ(Control()->GetHeading(), 0.0f);
    Hold("Down", 120);
    Vector3 back = *Control()->GetPosition();
    EXPECT_NEAR(back.z - start.z, -16.0f, 1.5f);
    EXPECT_NEAR(back.x, start.x, 0.2f);

    // Right turns right.
    float heading = Control()->GetHeading();
    Look(40, 0);
    EXPECT_LT(Control()->GetHeading() - heading, -0.1f);

    float ground = Control()->GetPosition()->y;
    game.Tap("Space");
    float highest = ground;
    for (int i = 0; i < 90; i++) {
        game.Frames(1);
        highest = std::max(highest, Control()->GetPosition()->y);
    }
    EXPECT_GT(highest, ground + 0.5f);
    EXPECT_NEAR(Control()->GetPosition()->y, ground, 0.1f);
    EXPECT_TRUE(Control()->GetController()->IsOnGround());
}

TEST_F(OnFootPlayTest, TheMP40FiresAtItsDelayReloadsAndShowsItsFlash)
{
    game.Tap("3");
    game.Frames(29);
    EXPECT_EQ(Control()->GetActiveWeapon(), MP40);
    EXPECT_EQ(Control()->GetWeapon(), Control()->GetWeaponAt(MP40));
    GunWeapon* mp40 = Gun(MP40);
    int full = mp40->GetAmmoPerClip();
    int clips = mp40->GetClips();
    ASSERT_EQ(mp40->GetAmmo(), full);
    // Its metal reflects in a frame of its own that stays put in the world.
    ASSERT_FALSE(mp40->GetEnvironmentMaterials().empty());
    for (gfx::Material* material : mp40->GetEnvironmentMaterials())
        EXPECT_NE(material->GetEnvironmentFrame(), nullptr);

    // Held for a second: a round every fire delay. The first tells the play state, which alarms the guards.
    MessageServer::Instance()->Send(MessageServer::BROADCAST,
                                    MessageServer::Instance()->GetMessageId("activate guards"), nullptr);
    ASSERT_EQ(Play()->GetGuardsState(), 1);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(1);
    EXPECT_EQ(Play()->GetGuardsState(), 2);
    game.Frames(59);
    EXPECT_NEAR(full - mp40->GetAmmo(), 1.0f / mp40->GetFireDelay(), 1.0f);
    EXPECT_EQ(HudOf()->ammoRight, mp40->GetAmmo());
    // The frame of a shot shows the first of its two flash frames.
    for (int i = 0; i < 12 && mp40->GetFlashFrames() != 1; i++)
        game.Frames(1);
    EXPECT_EQ(mp40->GetFlashFrames(), 1);
    EXPECT_TRUE(mp40->IsFlashShown());
    game.RepaintAtFullSize();
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/on_foot.png").c_str()));
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);

    game.Frames(30);
    game.Tap("R");
    EXPECT_EQ(mp40->GetState(), PlayerWeapon::RELOADING);
    game.Frames(int(mp40->GetReloadDelay() * 60.0f) + 2);
    EXPECT_EQ(mp40->GetState(), PlayerWeapon::READY);
    EXPECT_EQ(mp40->GetAmmo(), full);
    EXPECT_EQ(mp40->GetClips(), clips - 1);
}

TEST_F(OnFootPlayTest, TheGewehr43ZoomsItsScopeToTheNarrowestView)
{
    EXPECT_EQ(Take("2"), 3);
    EXPECT_EQ(Take("2"), GEWEHR43);
    HoldButton(SyntheticButton::Right, 1);
    EXPECT_TRUE(Control()->IsSniperMode());
    Hold("PageDown", 40);
    EXPECT_FLOAT_EQ(Control()->GetSniperZoom(), 1.0f);
    EXPECT_NEAR(RenderWare::Instance()->GetPrimaryCamera()->GetViewWindowX(), 0.2f, 1e-5f);
    EXPECT_TRUE(HudOf()->sniperMode);
    EXPECT_EQ(Take("3"), MP40);
    EXPECT_FALSE(Control()->IsSniperMode());
    EXPECT_NEAR(RenderWare::Instance()->GetPrimaryCamera()->GetViewWindowX(), 0.8f, 1e-5f);
}

TEST_F(OnFootPlayTest, APistolShotPushesTheBarrierAndAShotAtTheVillageEndsWithAHitSound)
{
    StaticProp* barrier = Prop("Game Elements|Barrier_1");
    ASSERT_NE(barrier, nullptr);
    RigidBody* body = barrier->GetBody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(Control()->GetActiveWeapon(), 0);
    StandFacing(body->GetPosition(), 6.0f);
    // At the bar, a little below its top.
    AimAt(body->GetPosition() + Vector3(0.0f, 0.9f, 0.0f));
    game.Frames(120);
    Vector3 resting = body->GetPosition();
    game.Frames(11);
    Vector3 before = body->GetPosition();
    EXPECT_LT((before - resting).Length(), 1e-5f) << "the barrier rests";
    HoldButton(SyntheticButton::Left, 1);
    game.Frames(10);
    EXPECT_GT((body->GetPosition() - before).Length(), 1e-4f);
    EXPECT_EQ(Gun(0)->GetAmmo(), Gun(0)->GetAmmoPerClip() - 1);

    // Round to the first of the village's walls within the pistol's reach, at eye height.
    Vector3 eye = *Control()->GetPosition();
    Vector3 target;
    for (int degrees = 0; degrees < 360 && target.Length() == 0.0f; degrees += 10) {
        float angle = degrees * PI / 180.0f;
        RaycastResult hit;
        Vector3 far = eye + Vector3(std::sin(angle), 0.0f, std::cos(angle)) * 25.0f;
        if (Raycaster::Instance()->CastRay(eye, far, hit, false) && !EntityGetOwner(hit.collidable))
            target = hit.point;
    }
    ASSERT_GT(target.Length(), 0.0f) << "a wall in reach";
    AimAt(target);
    game.Frames(20);
    ASSERT_TRUE(SoundEngine::Instance()->IsEnabled());
    auto hitVoices = [] {
        int voices = 0;
        for (const char* name : {"bullet hit 1", "bullet hit 2", "bullet hit 3", "bullet hit 4"})
            voices += SoundEngine::Instance()->GetVoiceCount(name);
        return voices;
    };
    int voicesBefore = hitVoices();
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(1);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    for (int i = 0; i < 30 && hitVoices() == voicesBefore; i++)
        game.Frames(1);
    EXPECT_EQ(hitVoices(), voicesBefore + 1);
}

TEST_F(OnFootPlayTest, ABulletAtThePlayerHurtsAndMarksWhereItCameFrom)
{
    Vector3 eye = *Control()->GetPosition();
    float health = Player::Instance()->health;
    int marker = HudWW2::GetHitMarkerIndex();
    ProjectileInfo info;
    info.muzzlePosition = eye + Vector3(0.0f, 0.0f, 10.0f);
    info.muzzleDirection = Vector3(0.0f, 0.0f, -1.0f);
    info.speed = 80.0f;
    info.lifetime = 0.5f;
    info.damage = 12.0f;
    ASSERT_TRUE(ProjectileManager::Instance()->AddBullet(info));
    game.Frames(15);
    EXPECT_FLOAT_EQ(Player::Instance()->health, health - 12.0f / Player::Instance()->damageDivisor);
    EXPECT_NE(HudWW2::GetHitMarkerIndex(), marker);
    const HudWW2::HitMarker& hit = HudOf()->GetHitMarker(HudWW2::GetHitMarkerIndex());
    EXPECT_GT(hit.time, 0.0f);
    EXPECT_GT(hit.position.z, eye.z + 1000.0f) << "far along the way the shot came";
}

} // namespace
