#pragma once

#include "platform/app/Dialog.h"

// A dialog whose client area is a window onto a larger content rectangle: its scroll bars move the child
// controls, horizontally in steps of 8 pixels and vertically in steps of 4.
class CScrollDialog : public CDialog
{
public:
    explicit CScrollDialog(const DialogTemplate& dialogTemplate) : CDialog(dialogTemplate) {}

    bool OnInitDialog() override;
    void OnSize(int width, int height) override;
    void OnHScroll(int code, int thumbPosition) override;
    void OnVScroll(int code, int thumbPosition) override;

    // Scrolls the children back to their unscrolled places.
    void ScrollToOrigin();
    // The ranges from the client and content sizes; positions past a range are brought back into it.
    void UpdateScrollBars();
    void SetContentRect(const RECT& rect) { contentRect = rect; }
    const RECT& GetContentRect() const { return contentRect; }
    int GetHorizontalPosition() const { return horizontalPosition; }
    int GetVerticalPosition() const { return verticalPosition; }
    int GetVerticalMaximum() const { return verticalMaximum; }
    int GetHorizontalMaximum() const { return horizontalMaximum; }

private:
    void ScrollBy(int horizontalStep, int verticalStep);

    int horizontalExcess = 0;
    int verticalExcess = 0;
    int verticalMaximum = 0;
    int horizontalMaximum = 0;
    int verticalPosition = 0;
    int horizontalPosition = 0;
    RECT contentRect;
    bool initialised = false;
};
