// The crates, barrels and sandbags of the village stand on its ground from the start: after the first seconds of
// play each lies where the level placed it, none sunk into the ground or fallen through it.
#include "elements/DestructibleProp.h"
#include "engine/Cast.h"
#include "tests/e2e/PlayDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace
{

constexpr float SETTLE_SECONDS = 3.0f;
constexpr float SETTLED_WITHIN = 0.3f; // units of height

TEST(PropsAtRestTest, TheVillagesPropsRestWhereTheyWerePlaced)
{
    LevelRun run(5, RenderSize::Small);
    ASSERT_TRUE(run.Start());
    run.play.Begin();
    std::map<std::string, std::pair<DestructibleProp*, Vector3>> placed;
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); i++)
        if (auto* prop = dynamic_cast<DestructibleProp*>(cast->GetMember(i)->GetObject()))
            placed[cast->GetMember(i)->GetName()] = {prop, *prop->GetPosition()};
    ASSERT_GE(placed.size(), 6u) << "the roadblock's crates and barrels";
    ASSERT_TRUE(run.play.Seconds(SETTLE_SECONDS));
    for (const auto& [name, prop] : placed) {
        const Vector3& start = prop.second;
        EXPECT_NEAR(prop.first->GetPosition()->y, start.y, SETTLED_WITHIN)
            << name << " placed at " << start.x << " " << start.y << " " << start.z;
    }
}

} // namespace
