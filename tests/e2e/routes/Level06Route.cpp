// Level 6, the car: the driver takes the street south to the boss car, which flees when the car comes near,
// and follows it round the houses with the cursor on it and the gun firing, until it breaks apart. The other
// way to the win is up the street to its north end.
#include "tests/e2e/routes/LevelRoutes.h"

#include "elements/Truck.h"
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/MathConstants.h"
#include "game/GameWW2.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenPlayerControl.h"
#include "game/Player.h"
#include "game/WW2Level6.h"
#include "physics/Vehicle.h"
#include "platform/gfx/Camera.h"
#include "render/Camera.h"
#include "render/RenderWare.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/VehicleMoves.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int DRIVE_SECONDS = 60;
constexpr float APPROACH_KMH = 20.0f;
constexpr float CHASE_KMH = 35.0f;
constexpr float FOLLOW_KMH = 20.0f;
constexpr float FAR = 25.0f; // units from the boss car
constexpr float NEAR = 12.0f;
constexpr float AIMED_PIXELS = 10.0f;
const Vector3 AIM_HEIGHT(0.0f, 1.0f, 0.0f);

KuebelwagenPlayerControl* Driver()
{
    return dynamic_cast<KuebelwagenPlayerControl*>(Player::Instance()->GetControl());
}

Kuebelwagen* Car()
{
    auto* level = dynamic_cast<WW2Level6*>(PlayDriver::Play()->GetLevel());
    return level ? level->GetCar() : nullptr;
}

Truck* BossCar()
{
    return dynamic_cast<Truck*>(Cast::Instance()->Find("Game Elements|boss_car"));
}

// The gun's cursor, moved by the mouse.
class Gunner
{
public:
    explicit Gunner(PlayDriver& play)
        : play(play), cursor(play, Cursor, MouseAxis(0.6f, MOST_PIXELS), MouseAxis(0.6f, MOST_PIXELS)),
          trigger(play.Game())
    {
    }

    // One frame of moving the cursor toward the point; true when it was on the point within the tolerance.
    bool AimAt(const Vector3& point, float tolerance)
    {
        float x;
        float y;
        if (!OnScreen(point, x, y)) {
            play.Frames(1);
            return false;
        }
        auto [aimX, aimY] = Cursor();
        cursor.Move(x - aimX, y - aimY, true);
        return std::fabs(x - aimX) < tolerance && std::fabs(y - aimY) < tolerance;
    }

    void SetFiring(bool firing) { trigger.Set(firing); }

private:
    static constexpr int MOST_PIXELS = 40;

    // In the camera's raster's pixels; the mouse moves it by some fraction of a pixel per pixel.
    static std::pair<float, float> Cursor() { return {Driver()->GetAimX(), Driver()->GetAimY()}; }

    // Where the point shows in the camera's raster; false off the screen.
    static bool OnScreen(const Vector3& point, float& x, float& y)
    {
        Camera* camera = RenderWare::Instance()->GetCamera();
        if (!camera || !camera->GetRwCamera())
            return false;
        gfx::Vector screen = camera->GetRwCamera()->GetViewMatrix().TransformPoint({point.x, point.y, point.z});
        if (screen.z <= 0.0f)
            return false;
        x = screen.x / screen.z * camera->GetWidth();
        y = screen.y / screen.z * camera->GetHeight();
        return x >= 0.0f && y >= 0.0f && x <= camera->GetWidth() && y <= camera->GetHeight();
    }

    PlayDriver& play;
    MouseAim cursor;
    Trigger trigger;
};

// Drives toward the point until the condition holds; false when it did not in time.
bool DriveUntil(PlayDriver& play, Chauffeur& chauffeur, const Vector3& point, const PlayDriver::Condition& done)
{
    return play.RunUntil(
        [&] {
            chauffeur.DriveToward(point, APPROACH_KMH);
            return done();
        },
        DRIVE_SECONDS);
}

} // namespace

bool PlayLevel06(PlayDriver& play)
{
    play.Begin();
    Chauffeur chauffeur(play.Game(), Car());
    Gunner gunner(play);
    Truck* boss = BossCar();
    // Down the street to the boss car, which starts when the car comes near.
    if (!boss || !Car() ||
        !DriveUntil(play, chauffeur, *boss->GetPosition(), [boss] { return boss->GetState() != PathVehicle::PARKING; }))
        return false;
    // After it, the cursor on it and the gun firing while it is.
    for (int frame = 0; frame < DRIVE_SECONDS * 60 && !PlayDriver::Won(); frame++) {
        Vector3 target = *boss->GetPosition();
        float distance = (target - *Car()->GetPosition()).Length();
        chauffeur.DriveToward(target, distance > FAR ? CHASE_KMH : distance > NEAR ? FOLLOW_KMH : 0.0f);
        bool aimed = gunner.AimAt(target + AIM_HEIGHT, AIMED_PIXELS);
        gunner.SetFiring(aimed && boss->GetState() != PathVehicle::DESTROYED);
    }
    return PlayDriver::Won();
}

bool PlayLevel06ToTheGoal(PlayDriver& play)
{
    play.Begin();
    Chauffeur chauffeur(play.Game(), Car());
    auto* goal = dynamic_cast<GameElement*>(Cast::Instance()->Find("Game Elements|waypoint_1"));
    return goal && Car() && DriveUntil(play, chauffeur, *goal->GetPosition(), PlayDriver::Won);
}
