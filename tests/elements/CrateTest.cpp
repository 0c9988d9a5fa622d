/*
 * Shoots, damages, saves and reloads crates and oil barrels in a physics world. The fixture writes
 * small models under the file names the elements load, Placed builds an element, and messages do
 * the harm. The outcome is read from hit points, rays, the body's place in the world and the
 * explosion manager's effects and damage areas. That manager is a singleton, so cases that count
 * its effects clear it in between.
 */
#include "elements/Crate.h"
#include "elements/OilBarrel.h"
#include "engine/AsciiSerializer.h"
#include "engine/Factories.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "physics/Raycaster.h"
#include "platform/gfx/Clump.h"
#include "render/Clump.h"
#include "tests/physics/PhysicsTest.h"
#include "tests/render/SceneFiles.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

// A box of the half size standing on the origin.
std::vector<std::vector<gfx::Vector>> Box(float h)
{
    // The full bottom face and one triangle of the top are enough to span the box: with h = 0.5
    // the corners reach from -0.5 to 0.5 in x and z and from 0 to 1 in y.
    return {{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {{-h, 2 * h, -h}, {h, 2 * h, -h}, {h, 2 * h, h}}};
}

void WriteModel(const std::string& name, const std::vector<std::vector<gfx::Vector>>& parts)
{
    std::unique_ptr<gfx::Clump> model(scene::FanClump(parts));
    ASSERT_TRUE(model->WriteFile(("items/objects/" + name).c_str()));
}

int Id(const char* name)
{
    return MessageServer::Instance()->GetMessageId(name);
}

// Crates and barrels of half a unit on a level without ground, their effects in a live explosion manager.
class DestructibleTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        projectPath = "";
        texturePath = "texturesHigh\\";
        // The directory has to exist before WriteModel can put files into it.
        std::filesystem::create_directories("items/objects");
        for (const char* kind : {"holzkiste.dff", "holzkiste2.dff", "metallkiste.dff", "holzpalette.dff", "oelfass.dff",
                                 "oelfass_kaputt.dff"})
            WriteModel(kind, Box(0.5f));
        // Thirty separate parts, so that a bursting crate has something to thin out piece by
        // piece.
        std::vector<std::vector<gfx::Vector>> splinters;
        for (int i = 0; i < 30; i++)
            splinters.push_back({{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}});
        WriteModel("Holzkiste_zersplitter.dff", splinters);
        explosions->Init();
    }
    void TearDown() override
    {
        explosions->Exit();
        PhysicsTest::TearDown();
    }

    // The type goes in through a settings text and counts for crates only. Reset comes last, when
    // type and position are settled.
    template <class T> std::unique_ptr<T> Placed(const Vector3& at, int type = 0)
    {
        auto element = std::make_unique<T>();
        if constexpr (std::is_same_v<T, Crate>)
            Read(*element, FormatString("[Crate] \"c\"\n{\n\"type\" %d\n}\n", type).c_str(), false);
        element->SetPosition(at);
        element->Reset();
        return element;
    }

    static void Shoot(GameElement& element, float damage)
    {
        // The middle of the face towards -z: for an element at (0, 0, 5) the hit lies at (0, 0.5,
        // 4.5).
        Vector3 point = *element.GetPosition() + Vector3(0, 0.5f, -0.5f);
        BulletHitInfo hit{point, {0, 0, 1}, damage};
        MessageServer::Instance()->SendTo(&element, Id("bullet hit"), &hit);
    }

    static void Damage(GameElement& element, float amount)
    {
        // The address of the parameter is sent, so the amount can be read only while the call
        // lasts.
        MessageServer::Instance()->SendTo(&element, Id("damage"), &amount);
    }

    // Leaves the state in state.txt, where Read looks when it gets no text, so the latest Write
    // counts.
    static std::string Write(GameElement& element)
    {
        File* file = FileSystem::Instance()->OpenWriteText("state.txt");
        AsciiSerializer serializer(file, true);
        element.SerializeState(&serializer, "crate");
        FileSystem::Instance()->Close(file);
        return "state.txt";
    }

    static void Read(GameElement& element, const char* text, bool state)
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the file is opened for reading.
        if (text)
            std::ofstream("listing.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText(text ? "listing.txt" : "state.txt");
        AsciiSerializer serializer(file, false);
        if (state)
            element.SerializeState(&serializer, "crate");
        else
            element.Serialize(&serializer, "c");
        FileSystem::Instance()->Close(file);
    }

    static bool RayHits(const Vector3& from, const Vector3& to)
    {
        RaycastResult result;
        return Raycaster::Instance()->CastRay(from, to, result);
    }

    size_t Count(int type) const
    {
        size_t count = 0;
        for (const auto& effect : explosions->GetEffects())
            count += effect->type == type;
        return count;
    }

    void RunExplosions(float seconds)
    {
        // Adding 0.5 rounds the number of steps to the nearest: one second gives int(60.5) = 60.
        // The manager and the physics advance by the same step in turn.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); i++) {
            explosions->Update(1.0f / 60.0f);
            StepSeconds(1.0f / 60.0f);
        }
    }

    ExplosionManager* explosions = ExplosionManager::Instance();
};

// A body taken out of the simulation still exists but has no world.
bool InWorld(RigidBody* body)
{
    return body->GetEntity()->GetWorld() != nullptr;
}

} // namespace

TEST_F(DestructibleTest, TheRegistryMakesCratesAndBarrels)
{
    for (const char* name : {"Crate", "OilBarrel"}) {
        std::unique_ptr<GameElement> element(GameElementFactory::Instance()->Create(name));
        ASSERT_NE(element, nullptr) << name;
        EXPECT_STREQ(element->GetClassName(), name);
    }
}

TEST_F(DestructibleTest, AWoodenCrateBurstsAfter25DamageAndLeavesTheWorldUntilTheGameIsReset)
{
    struct Case {
        int type;
        std::vector<float> hits;
        int burstAt; // the hit that bursts it, 0 for none
    };
    // Exactly 25 points are enough to burst a crate. Three hits of 10 do it at the third, as 20 is
    // still too little, and 24.9 leaves it whole.
    const Case cases[] = {{0, {25.0f}, 1}, {1, {10.0f, 10.0f, 10.0f}, 3}, {0, {24.9f}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto crate = Placed<Crate>({0, 0, 5}, c.type);
        EXPECT_TRUE(RayHits({0, 0.5f, 0}, {0, 0.5f, 10}));
        for (size_t i = 0; i < c.hits.size(); i++) {
            Shoot(*crate, c.hits[i]);
            // With a burstAt of 0 the first comparison would hold for each hit, hence the second
            // condition.
            EXPECT_EQ(crate->IsDamaged(), int(i) + 1 >= c.burstAt && c.burstAt > 0) << "after hit " << i + 1;
        }
        // Each shot raises dust, the one that bursts the crate included.
        EXPECT_EQ(Count(EFFECT_DUST), c.hits.size());
        EXPECT_EQ(Count(EFFECT_TANK_EXPLOSION), c.burstAt > 0 ? 1u : 0u);
        EXPECT_EQ(RayHits({0, 0.5f, 0}, {0, 0.5f, 10}), c.burstAt == 0);
        // Drops the effects of this case, which the next one would otherwise count as its own.
        explosions->Exit();
        explosions->Init();

        MessageServer::Instance()->SendTo(crate.get(), Id("resetgame"), nullptr);
        EXPECT_FALSE(crate->IsDamaged());
        EXPECT_EQ(crate->GetHitPoints(), 25.0f);
        EXPECT_TRUE(RayHits({0, 0.5f, 0}, {0, 0.5f, 10}));
    }
}

TEST_F(DestructibleTest, TheSplintersThinOutAndVanishAfterAThirdOfASecond)
{
    auto crate = Placed<Crate>({0, 0, 5});
    Damage(*crate, 30.0f);
    EXPECT_EQ(crate->GetSplinterTime(), 0.3f);
    ASSERT_NE(crate->GetClump(), nullptr);
    // Thirty updates of 0.01 s add up to the nominal 0.3 s and must still leave the clump in
    // place; the next one removes it.
    for (int i = 0; i < 30; i++)
        crate->Update(0.01f);
    EXPECT_NE(crate->GetClump(), nullptr);
    crate->Update(0.01f);
    EXPECT_EQ(crate->GetClump(), nullptr) << "no clump once the time has run out";
    // Drawing and moving have to work without a clump, and the body still follows the position.
    crate->Render();
    crate->SetPosition({1, 0, 5});
    EXPECT_NEAR(crate->GetBody()->GetPosition().x, 1.0f, 1e-5f);
}

TEST_F(DestructibleTest, MetalCratesAndPalletsOnlyRaiseDust)
{
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        auto crate = Placed<Crate>({0, 0, 5}, type);
        // The metal crate is fixed in place, the pallet can be pushed.
        EXPECT_EQ(crate->GetBody()->GetEntity()->IsFixed(), type == 2);
        Shoot(*crate, 1000.0f);
        Damage(*crate, 1000.0f);
        EXPECT_FALSE(crate->IsDamaged());
        EXPECT_EQ(crate->GetHitPoints(), 25.0f);
        // The shot raised this dust; the "damage" message adds none.
        EXPECT_EQ(Count(EFFECT_DUST), 1u);
        ASSERT_FALSE(explosions->GetEffects().empty());
        EXPECT_EQ(explosions->GetEffects()[0]->size, 0.6f);
        explosions->Exit();
        explosions->Init();
    }
}

TEST_F(DestructibleTest, ACrateTypeOutsideTheTableKeepsThePreviousKind)
{
    auto crate = Placed<Crate>({0, 0, 5}, 3);
    Read(*crate, "[Crate] \"c\"\n{\n\"type\" 7\n}\n", false);
    EXPECT_EQ(crate->GetType(), 3);
    EXPECT_NE(ReadLog().find("Crate: type 7 is not a crate kind; it keeps type 3"), std::string::npos);
}

TEST_F(DestructibleTest, ABurstCrateIsSavedAndLoadedBurstWithoutItsBodyOrSplinters)
{
    auto crate = Placed<Crate>({0, 0, 5});
    Damage(*crate, 25.0f);
    Write(*crate);
    auto loaded = Placed<Crate>({0, 0, 5});
    Read(*loaded, nullptr, true);
    EXPECT_TRUE(loaded->IsDamaged());
    // Damage of exactly 25 brings the hit points to 0, which already counts as burst.
    EXPECT_LE(loaded->GetHitPoints(), 0.0f);
    EXPECT_FALSE(InWorld(loaded->GetBody()));
    EXPECT_EQ(loaded->GetClump(), nullptr);

    auto whole = Placed<Crate>({3, 0, 5});
    Write(*whole);
    // The other way round, the state of a whole crate brings the burst one back, with its body in
    // the world at the saved position.
    Read(*crate, nullptr, true);
    EXPECT_FALSE(crate->IsDamaged());
    EXPECT_TRUE(InWorld(crate->GetBody()));
    EXPECT_NEAR(crate->GetBody()->GetPosition().x, 3.0f, 1e-5f);
}

TEST_F(DestructibleTest, ABarrelSurvives19Point9AndExplodesAt20OnceThenOnlyTakesPushes)
{
    // Twenty units from the other barrel, well outside the blast radius of 8 checked below.
    auto survivor = Placed<OilBarrel>({20, 0, 5});
    Shoot(*survivor, 19.9f);
    EXPECT_FALSE(survivor->IsDamaged());
    EXPECT_TRUE(explosions->GetDamageAreas().empty());
    auto barrel = Placed<OilBarrel>({0, 0, 5});
    Damage(*barrel, 20.0f);
    EXPECT_TRUE(barrel->IsDamaged());
    EXPECT_GT(barrel->GetBody()->GetLinearVelocity().y, 2.9f) << "it jumps";
    // Unlike a burst crate, an exploded barrel keeps its body in the world, so it can still be
    // pushed and shot.
    EXPECT_TRUE(InWorld(barrel->GetBody()));
    ASSERT_EQ(explosions->GetDamageAreas().size(), 1u);
    EXPECT_EQ(explosions->GetDamageAreas()[0].radius, 8.0f);
    // Taken after the explosion, so the shot below can be seen to add exactly one effect.
    size_t effects = explosions->GetEffects().size();
    Damage(*barrel, 100.0f);
    EXPECT_EQ(explosions->GetDamageAreas().size(), 1u) << "it explodes once";
    Shoot(*barrel, 5.0f);
    EXPECT_EQ(explosions->GetEffects().size(), effects + 1) << "dust only";

    Write(*barrel);
    auto loaded = Placed<OilBarrel>({2, 0, 5});
    Read(*loaded, nullptr, true);
    EXPECT_TRUE(loaded->IsDamaged());
    MessageServer::Instance()->SendTo(loaded.get(), Id("resetgame"), nullptr);
    EXPECT_FALSE(loaded->IsDamaged());
    EXPECT_EQ(loaded->GetHitPoints(), 20.0f);
}

// The barrel's explosion sets off a barrel 1 unit away through its damage area, not one 4 units away; a
// wooden crate 1.5 units away survives it, and a crate bursting in the middle of a pass leaves the pass sound.
TEST_F(DestructibleTest, BarrelsSetEachOtherOffAtOneUnitButNotAtFour)
{
    {
        auto first = Placed<OilBarrel>({0, 0, 0});
        auto near = Placed<OilBarrel>({1, 0, 0});
        auto burstCrate = Placed<Crate>({0, 0, -1.0f});
        // Leaves the crate 1 of its 25 points, so its share of the barrel's blast is sure to burst
        // it.
        Damage(*burstCrate, 24.0f);
        Damage(*first, 20.0f);
        RunExplosions(1.0f);
        EXPECT_TRUE(near->IsDamaged());
        EXPECT_TRUE(burstCrate->IsDamaged());
    }
    // A second group around x = 30, set up after the scope above has destroyed the first one.
    auto first = Placed<OilBarrel>({30, 0, 0});
    auto far = Placed<OilBarrel>({26, 0, 0});
    auto crate = Placed<Crate>({30, 0, 1.5f});
    Damage(*first, 20.0f);
    RunExplosions(1.0f);
    EXPECT_FALSE(far->IsDamaged());
    // At 4 units the barrel loses about 12.5 of its 20 points and keeps 7.5, give or take 0.6.
    EXPECT_NEAR(far->GetHitPoints(), 20.0f - 12.5f, 0.6f);
    EXPECT_FALSE(crate->IsDamaged());
}
