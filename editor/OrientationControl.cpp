/*
 * Draws a rotation as three coloured axes with their circles and lets a drag of the left button
 * turn it. OnMouseMove changes the public rotation and notifies the parent, while DrawItem
 * projects the axes through that same rotation by dropping z. The size and the gradient are taken
 * at the first draw and reused afterwards.
 */
#include "editor/OrientationControl.h"

#include "platform/os/Messages.h"

#include <cmath>

namespace
{

constexpr float RADIANS_PER_PIXEL = 0.02f;
constexpr float AXIS_LENGTH = 0.4f;
constexpr int CIRCLE_SEGMENTS = 100;
// A hundred steps of 0.02 pi make one full turn, so a change to CIRCLE_SEGMENTS needs a matching
// change here or the circles stay open or overlap.
constexpr float CIRCLE_STEP = 3.1415925f * 0.02f;

// A point on the circle of rotation about the axis: the plane of the two other axes.
Vector3 CirclePoint(const Vector3& axis, float radius, float angle)
{
    float s = radius * sinf(angle);
    float c = radius * cosf(angle);
    // Exact comparison with zero is enough because DrawItem passes pure unit axes.
    if (axis.x != 0.0f)
        return Vector3(0.0f, s, c);
    if (axis.y != 0.0f)
        return Vector3(s, 0.0f, c);
    return Vector3(s, c, 0.0f);
}

} // namespace

bool OrientationControl::Create(CWnd* parent, int id, const RECT& rect)
{
    // OWNER_DRAW hands the painting of the button to DrawItem.
    return CButton::Create(parent, id, "", rect, OWNER_DRAW);
}

void OrientationControl::OnMouseMove(unsigned flags, POINT point)
{
    if (flags & MK_LBUTTON) {
        // At 0.02 radians per pixel, a drag of 50 pixels turns by one radian.
        float dx = float(point.x - lastX);
        float dy = float(point.y - lastY);
        // Both turns use the frame of the rotation as it was before the first.
        Quaternion inverse = rotation.Inverse();
        // The turn is multiplied on the right, so the screen's vertical axis is first taken into
        // the rotated frame by the inverse. The drag then follows the screen however the object is
        // turned.
        rotation *= Quaternion(dx * RADIANS_PER_PIXEL, inverse.Rotate(Vector3(0.0f, 1.0f, 0.0f)));
        rotation *= Quaternion(-dy * RADIANS_PER_PIXEL, inverse.Rotate(Vector3(1.0f, 0.0f, 0.0f)));
        if (CWnd* parent = GetParent()) {
            NMHDR header{this, NOTIFY_ID_FROM, NOTIFY_CODE};
            parent->OnNotify(NOTIFY_ID, &header);
        }
    }
    // Stored even with no button held, so that a new drag starts from the current place and does
    // not jump.
    lastX = point.x;
    lastY = point.y;
}

void OrientationControl::DrawItem(DisplayList& list)
{
    if (!created) {
        RECT rect = GetWindowRect();
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
        for (int j = 0; j < height; ++j) {
            // The blue byte grows from 64 in the top row towards 128: with a height of 80 the last
            // row gets 127.
            uint32_t blue = uint32_t((float(j) / float(height) + 1.0f) * 64.0f);
            background.fills.push_back(DisplayList::Fill{0, j, width, j + 1, blue});
        }
        created = true;
    }
    // Assignment replaces the whole list, so the gradient must come before the axes are added.
    list = background;
    DrawAxis(list, Vector3(1.0f, 0.0f, 0.0f), 0xFF0000, "X");
    DrawAxis(list, Vector3(0.0f, 1.0f, 0.0f), 0x00FF00, "Y");
    DrawAxis(list, Vector3(0.0f, 0.0f, 1.0f), 0x0000FF, "Z");
}

void OrientationControl::DrawAxis(DisplayList& list, const Vector3& axis, uint32_t rgb, const char* label) const
{
    int cx = width / 2;
    int cy = height / 2;
    Vector3 v = rotation.Rotate(axis);
    // An axis lying in the screen plane reaches 0.4 of the width from the centre: at width 80 the
    // X axis of an unturned rotation ends at 40 + 32 = 72.
    int endX = int(float(cx) + float(width) * v.x * AXIS_LENGTH);
    int endY = int(float(cy) + float(height) * v.y * AXIS_LENGTH);
    list.lines.push_back(DisplayList::Line{cx, cy, endX, endY, rgb, 2});
    float radius = float(width / 4);
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        Vector3 p = rotation.Rotate(CirclePoint(axis, radius, float(i) * CIRCLE_STEP));
        Vector3 q = rotation.Rotate(CirclePoint(axis, radius, float(i + 1) * CIRCLE_STEP));
        list.lines.push_back(DisplayList::Line{int(float(cx) + p.x), int(float(cy) + p.y), int(float(cx) + q.x),
                                               int(float(cy) + q.y), rgb, 1});
    }
    // The black copy goes first, two pixels right and below, and serves as the shadow of the white
    // one.
    list.texts.push_back(DisplayList::Text{endX - 2, endY - 6, 0x000000, label});
    list.texts.push_back(DisplayList::Text{endX - 4, endY - 8, 0xFFFFFF, label});
}
