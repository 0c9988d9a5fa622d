/*
 * Exercises the fixed pool of bullets: filling it, refusing a shot when it is full, reusing slots
 * and initialising it again. A slot counts as free when its lifetime is 0 or less, so the tests
 * free one by writing that field instead of flying the bullet. The just-created flag then tells
 * which slot a shot took.
 */
#include "game/ProjectileInfo.h"
#include "tests/game/AllocationCounter.h"
#include "tests/game/OnFootTest.h"

namespace
{

const char* const FULL_POOL = "not enough bullet slots, creation of bullet not possible";

class ProjectileManagerTest : public OnFootTest
{
protected:
    static bool Shoot()
    {
        ProjectileInfo info;
        info.speed = 80.0f;
        info.lifetime = 0.4f;
        return ProjectileManager::Instance()->AddBullet(info);
    }

    static std::vector<Bullet>& Pool() { return ProjectileManager::Instance()->GetBullets(); }

    // The index the last shot took.
    static int Newest()
    {
        // This finds the lowest flagged slot, so the flags of earlier shots must be cleared first.
        for (int i = 0; i < int(Pool().size()); i++)
            if (Pool()[i].IsJustCreated())
                return i;
        return -1;
    }
};

TEST_F(ProjectileManagerTest, TheHundredAndFirstShotIsLostWithOneWarningAndFreedSlotsAreTakenLowestFirst)
{
    for (int i = 0; i < ProjectileManager::BULLET_COUNT; i++)
        ASSERT_TRUE(Shoot()) << i;
    EXPECT_EQ(Occurrences(FULL_POOL), 0u);
    EXPECT_FALSE(Shoot());
    EXPECT_EQ(Occurrences(FULL_POOL), 1u);

    // The filling loop left its flag on the slots, and Newest would return 0.
    for (Bullet& bullet : Pool())
        bullet.SetJustCreated(false);
    Pool()[37].lifetime = -1.0f; // a hit
    ASSERT_TRUE(Shoot());
    EXPECT_EQ(Newest(), 37);
    // Exactly 0 is free too.
    Pool()[37].SetJustCreated(false);
    Pool()[12].lifetime = 0.0f;
    ASSERT_TRUE(Shoot());
    EXPECT_EQ(Newest(), 12);
}

TEST_F(ProjectileManagerTest, InitTwiceGivesAHundredFreeRecordsAndExitLeavesNone)
{
    // A slot in use beforehand shows that the second Init frees it as well.
    ASSERT_TRUE(Shoot());
    EXPECT_TRUE(ProjectileManager::Instance()->Init());
    EXPECT_EQ(Pool().size(), 100u);
    for (const Bullet& bullet : Pool())
        EXPECT_LE(bullet.lifetime, 0.0f);
    EXPECT_TRUE(ProjectileManager::Instance()->Exit());
    EXPECT_TRUE(Pool().empty());
    // An empty pool refuses a shot just as a full one does, with the same warning.
    EXPECT_FALSE(Shoot());
    EXPECT_EQ(Occurrences(FULL_POOL), 1u);
}

TEST_F(ProjectileManagerTest, FiringAHundredShotsAllocatesNothing)
{
    AllocationCounter counter;
    for (int i = 0; i < ProjectileManager::BULLET_COUNT; i++)
        Shoot();
    EXPECT_EQ(counter.Count(), 0);
}

} // namespace
