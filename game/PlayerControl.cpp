#include "game/PlayerControl.h"

#include "engine/Cylinder.h"
#include "engine/InputController.h"
#include "physics/Raycaster.h"

bool PlayerControl::ActivateInput()
{
    InputController::Instance()->RegisterInputListener(this);
    InputController::Instance()->StartMapping("mouse");
    return true;
}

bool PlayerControl::DeactivateInput()
{
    InputController::Instance()->UnregisterInputListener(this);
    InputController::Instance()->StopMapping("mouse");
    return true;
}

bool PlayerControl::HitTestCylinder(const Vector3& from, const Vector3& to, const Vector3& centre, float height,
                                    float radius, RaycastResult* out)
{
    Segment segment{from, to - from};
    Cylinder cylinder{centre, VECTOR3_Y, height, radius, true};
    int count = 0;
    Vector3 points[2];
    if (!IntersectSegmentCylinder(segment, cylinder, count, points) || count == 0)
        return false;
    out->point = points[0];
    out->normal = VECTOR3_Y;
    out->collidable = nullptr;
    out->fraction = 0.0f;
    return true;
}
