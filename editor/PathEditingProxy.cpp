/*
 * Lets the editor move a whole patrol path or edit its points one at a time. Bind has to come
 * first, as it stores the path and creates the indicator that point editing uses. Update then
 * reads the keys, switches mode, edits points in mode 1 and draws the path. In mode 0 poses come
 * from and go to the derived class's hooks; in mode 1 they come from the indicator, and a new
 * position is written to the current point.
 */
#include "editor/PathEditingProxy.h"

#include "elements/PatrolPath.h"
#include "engine/Color.h"
#include "engine/KeyboardInput.h"
#include "platform/os/VirtualKeys.h"
#include "render/DebugDisplay.h"
#include "render/WireframeSphere.h"

namespace
{

const Vector3 POINT_HALF_SIZE(0.1f, 0.1f, 0.1f);
// The last point's new neighbour lies this far on.
const Vector3 APPENDED_OFFSET(3.0f, 0.0f, 3.0f);

} // namespace

PathEditingProxy::PathEditingProxy() = default;
// Defined here, where WireframeSphere is a complete type, as the indicator's unique_ptr needs for
// deletion.
PathEditingProxy::~PathEditingProxy() = default;

void PathEditingProxy::Bind(PatrolPath* elementPath)
{
    path = elementPath;
    currentPoint = 0;
    indicator = std::make_unique<WireframeSphere>();
    position = StartPosition();
    rotation = StartRotation();
    mode = 0;
}

void PathEditingProxy::SetPosition(const Vector3& newPosition)
{
    if (mode == 0) {
        MoveElement(newPosition);
        return;
    }
    // A path without points has none to move.
    if (mode != 1 || !path || !indicator || currentPoint >= path->GetPointCount())
        return;
    indicator->SetPosition(newPosition);
    path->SetPoint(currentPoint, newPosition);
    // Reading the point back makes the indicator show what the path holds, not what was asked for.
    indicator->SetPosition(path->GetPoint(currentPoint));
}

Vector3* PathEditingProxy::GetPosition()
{
    if (mode == 0 || !indicator) {
        // The pointer leads to a member that is refilled on each call, so writing through it does
        // not move the element.
        position = StartPosition();
        return &position;
    }
    return indicator->GetPosition();
}

void PathEditingProxy::SetRotation(const Quaternion& newRotation)
{
    if (mode == 0)
        TurnElement(newRotation);
}

Quaternion* PathEditingProxy::GetRotation()
{
    if (mode == 0 || !indicator) {
        rotation = StartRotation();
        return &rotation;
    }
    return indicator->GetRotation();
}

void PathEditingProxy::Update(float)
{
    if (!path)
        return;
    KeyboardInput* keys = KeyboardInput::Instance();
    for (int key = 0; key < ModeCount(); ++key) {
        // Key 0 tests '1', so '1' chooses mode 0 and '2' mode 1.
        if (keys->WasPressed('1' + key))
            mode = key;
    }
    if (mode == 0) {
        position = StartPosition();
        rotation = StartRotation();
    } else if (mode == 1) {
        EditPoint();
    }
    DrawPath();
}

void PathEditingProxy::EditPoint()
{
    int count = path->GetPointCount();
    if (count == 0)
        return;
    KeyboardInput* keys = KeyboardInput::Instance();
    // The point count can differ from the last call's, so a stale index goes back to the first
    // point.
    if (currentPoint >= count)
        currentPoint = 0;
    if (keys->WasPressed(VK_PRIOR))
        currentPoint = (currentPoint + 1) % count;
    // Adding count keeps the dividend from going negative: with 4 points, 0 steps to (0 + 4 - 1) %
    // 4 = 3.
    if (keys->WasPressed(VK_NEXT))
        currentPoint = (currentPoint + count - 1) % count;
    if (keys->WasPressed(VK_INSERT)) {
        if (currentPoint == count - 1) {
            path->AddPoint(path->GetPoint(currentPoint) + APPENDED_OFFSET);
        } else {
            Vector3 middle = (path->GetPoint(currentPoint) + path->GetPoint(currentPoint + 1)) / 2.0f;
            path->InsertPoint(currentPoint + 1, middle);
        }
        // In both cases the new point lies right after the old one, so this selects it.
        ++currentPoint;
    }
    // The count is read again because an insert in this same call may have raised it. The last
    // remaining point is not removed.
    if (keys->WasPressed(VK_DELETE) && path->GetPointCount() > 1) {
        path->RemovePoint(currentPoint);
        if (currentPoint >= path->GetPointCount())
            currentPoint = path->GetPointCount() - 1;
    }
    indicator->radius = INDICATOR_RADIUS;
    indicator->SetPosition(path->GetPoint(currentPoint));
    indicator->SetRotation(rotation);
    indicator->SetColor(Color(0.0f, 1.0f, 0.0f));
    position = path->GetPoint(currentPoint);
}

void PathEditingProxy::DrawPath()
{
    DebugDisplay* display = DebugDisplay::Instance();
    display->SetGroup(nullptr);
    for (int i = 0; i < path->GetPointCount(); ++i) {
        const Vector3& point = path->GetPoint(i);
        if (i > 0)
            display->DrawLine(point, path->GetPoint(i - 1), LINE_COLOUR);
        display->DrawBox(point - POINT_HALF_SIZE, point + POINT_HALF_SIZE, POINT_COLOUR);
    }
}

void PathEditingProxy::Render()
{
    if (mode == 1 && indicator)
        indicator->Render();
}
