#pragma once

#include "engine/Quaternion.h"
#include "platform/app/Controls.h"

// Edits a rotation with the mouse: the rotated axes and their circles over a blue gradient; moving the
// pointer with the left button held turns the rotation and asks the parent dialog to apply at every step.
class OrientationControl : public CButton
{
public:
    // The notification: id argument 1092 with the header {this control, 123, 456}.
    static constexpr int NOTIFY_ID = 1092;
    static constexpr int NOTIFY_ID_FROM = 123;
    static constexpr int NOTIFY_CODE = 456;

    bool Create(CWnd* parent, int id, const RECT& rect);
    void OnMouseMove(unsigned flags, POINT point) override;
    void DrawItem(DisplayList& list) override;

    Quaternion rotation;

private:
    void DrawAxis(DisplayList& list, const Vector3& axis, uint32_t rgb, const char* label) const;

    int width = 0;
    int height = 0;
    bool created = false;
    DisplayList background;
    int lastX = 0;
    int lastY = 0;
};
