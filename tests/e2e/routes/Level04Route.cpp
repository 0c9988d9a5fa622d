// Level 4, the tank ride: the tank rides its route by itself. The gunner turns the view with the mouse onto the
// Tiger, which fires back, else onto the nearest truck in sight, and holds the trigger while the aim is on it,
// until the ride reaches its goal.
#include "tests/e2e/routes/LevelRoutes.h"

#include "elements/PathVehicle.h"
#include "elements/Tank.h"
#include "engine/Cast.h"
#include "engine/MathConstants.h"
#include "engine/WW2Parameters.h"
#include "game/Player.h"
#include "game/TankPlayerControl.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/VehicleMoves.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int RIDE_FRAMES = 150 * 60;
const Vector3 AIM_HEIGHT(0.0f, 1.2f, 0.0f); // the middle of a hull
constexpr float HALF_HULL = 1.0f;           // what the aim may miss by, at the target
constexpr int MOST_PIXELS = 30;
constexpr float MOST_SPREAD = 0.005f; // radians

TankPlayerControl* Rider()
{
    return dynamic_cast<TankPlayerControl*>(Player::Instance()->GetControl());
}

// The nearest enemy vehicle still whole within sight (the view distance), a Tiger before any truck.
PathVehicle* NextTarget(const Vector3& eye)
{
    const float sight = WW2Parameters::Instance()->viewDistance;
    PathVehicle* best = nullptr;
    float bestScore = sight * 2.0f;
    for (int i = 0; i < Cast::Instance()->GetMemberCount(); i++) {
        auto* vehicle = dynamic_cast<PathVehicle*>(Cast::Instance()->GetMember(i)->GetObject());
        if (!vehicle || vehicle->GetState() == PathVehicle::DESTROYED)
            continue;
        float distance = (*vehicle->GetPosition() - eye).Length();
        float score = distance + (dynamic_cast<Tank*>(vehicle) ? 0.0f : sight);
        if (distance < sight && score < bestScore) {
            best = vehicle;
            bestScore = score;
        }
    }
    return best;
}

// The gunner's view, turned by the mouse: the mouse to the right turns the turret against the sense of its angle.
class Gunner
{
public:
    explicit Gunner(PlayDriver& play)
        : view(play, ViewAngles, MouseAxis(-0.0025f, MOST_PIXELS), MouseAxis(0.005f, MOST_PIXELS)), trigger(play.Game())
    {
    }

    // One frame of turning toward the point; true when the view was on it within the tolerance.
    bool TurnToward(const Vector3& point, float tolerance)
    {
        TankPlayerControl* control = Rider();
        Vector3 local = control->GetRotation()->Inverse().Rotate(point - *control->GetPosition());
        float yaw = std::atan2(local.x, local.z);
        float pitch = -std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z));
        float turn = std::remainder(yaw - control->GetAngleY(), 2.0f * PI);
        float lift = pitch - control->GetAngleX();
        // The gun's kick turns the view too: only moves without the trigger held tell the speed.
        view.Move(turn, lift, !firing);
        return std::fabs(turn) < tolerance && std::fabs(lift) < tolerance;
    }

    void SetFiring(bool down)
    {
        trigger.Set(down);
        firing = down;
    }

private:
    // Radians about the turret's vertical and across it.
    static std::pair<float, float> ViewAngles()
    {
        TankPlayerControl* control = Rider();
        return {control->GetAngleY(), control->GetAngleX()};
    }

    MouseAim view;
    Trigger trigger;
    bool firing = false;
};

} // namespace

bool PlayLevel04(PlayDriver& play)
{
    play.Begin();
    Gunner gunner(play);
    for (int frame = 0; frame < RIDE_FRAMES && !PlayDriver::Won(); frame++) {
        TankPlayerControl* control = Rider();
        if (!control || Player::Instance()->health <= 0.0f)
            break;
        PathVehicle* target = NextTarget(*control->GetPosition());
        if (!target) {
            gunner.SetFiring(false);
            play.Frames(1);
            continue;
        }
        Vector3 point = *target->GetPosition() + AIM_HEIGHT;
        float distance = (point - *control->GetPosition()).Length();
        // Each turn is one frame; the trigger follows whether the aim was on the target.
        gunner.SetFiring(gunner.TurnToward(point, std::max(MOST_SPREAD, HALF_HULL / distance)));
    }
    return PlayDriver::Won();
}
