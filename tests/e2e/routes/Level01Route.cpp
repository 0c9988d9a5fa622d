// Level 1: out of the cabin's door, under the parachute back over the drop point against the wind that
// drifts it (the arrow points there), down to the landing, then every supply drop picked up.
#include "elements/PowerUp.h"
#include "game/GameWW2.h"
#include "game/ParachutePlayerControl.h"
#include "game/WW2Level1.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"

#include <cmath>
#include <vector>

namespace
{

// The door in the cabin's right side, from the middle of the cabin's floor.
const Vector3 DOOR(1.5f, 0.0f, 2.7f);
// How far the parachute may stray from the drop point before the player steers back.
constexpr float SLACK = 1.0f;
constexpr float PICKUP_WITHIN = 0.3f;
constexpr int MOST_DROPS = 10;

WW2Level1* Level()
{
    GameWW2* play = PlayDriver::Play();
    return play ? dynamic_cast<WW2Level1*>(play->GetLevel()) : nullptr;
}

// The two keys that move the parachute one way and the other along an axis; one is held while the drop
// point lies beyond the slack on its side.
class AxisKeys
{
public:
    AxisKeys(const char* less, const char* more) : keys{less, more} {}

    void Steer(GameHarness& game, float error)
    {
        Set(game, 0, error < -SLACK);
        Set(game, 1, error > SLACK);
    }
    void Release(GameHarness& game)
    {
        Set(game, 0, false);
        Set(game, 1, false);
    }

private:
    void Set(GameHarness& game, int key, bool down)
    {
        if (held[key] == down)
            return;
        held[key] = down;
        if (down)
            game.KeyDown(keys[key]);
        else
            game.KeyUp(keys[key]);
    }

    const char* keys[2];
    bool held[2] = {false, false};
};

bool LeaveTheCabin(PlayDriver& play, WW2Level1& level)
{
    Vector3 door = level.GetAirplanePosition() + DOOR;
    play.WalkTo(door - Vector3(1.0f, 0.0f, 0.0f), 0.3f, 10.0f);
    // The walk ends when the player drops out and the parachute takes over.
    play.WalkTo(door + Vector3(2.0f, 0.0f, 0.0f), 0.2f, 5.0f);
    return play.RunUntil([&level] { return !level.IsInAirplane(); }, 2.0f);
}

// Strafing left moves the parachute along +x, forward along +z, whatever way the player looks.
bool SteerOverTheDropPoint(PlayDriver& play, WW2Level1& level)
{
    GameHarness& game = play.Game();
    AxisKeys across("Right", "Left");
    AxisKeys along("Down", "Up");
    bool reached = false;
    for (int frame = 0; frame < 60 * 60 && !reached; frame++) {
        Vector3 at = *level.GetFlightControl()->GetPosition();
        const Vector3& target = level.GetTargetPosition();
        across.Steer(game, target.x - at.x);
        along.Steer(game, target.z - at.z);
        if (!play.Frames(1))
            break;
        reached = level.IsGroundWorldActive();
    }
    across.Release(game);
    along.Release(game);
    return reached;
}

std::vector<PowerUp*> SupplyDrops()
{
    std::vector<PowerUp*> drops;
    for (GameElement* element : PlayDriver::Play()->GetElements())
        if (auto* drop = dynamic_cast<PowerUp*>(element); drop && drop->IsActive())
            drops.push_back(drop);
    return drops;
}

bool CollectTheSupplyDrops(PlayDriver& play)
{
    for (int drop = 0; drop < MOST_DROPS; drop++) {
        std::vector<PowerUp*> drops = SupplyDrops();
        if (drops.empty())
            return true;
        PowerUp* next = drops.front();
        play.WalkTo(*next->GetPosition(), PICKUP_WITHIN, 20.0f);
        if (!play.RunUntil([next] { return !next->IsActive(); }, 1.0f))
            return false;
    }
    return false;
}

} // namespace

bool PlayLevel01ToTheLanding(PlayDriver& play)
{
    play.Begin();
    WW2Level1* level = Level();
    if (!level || !LeaveTheCabin(play, *level) || !SteerOverTheDropPoint(play, *level))
        return false;
    if (!play.RunUntil([level] { return level->IsOnGround(); }, 20.0f))
        return false;
    return play.Seconds(0.5f);
}

bool PlayLevel01(PlayDriver& play)
{
    return PlayLevel01ToTheLanding(play) && CollectTheSupplyDrops(play) && play.RunUntil(PlayDriver::Won, 2.0f);
}
