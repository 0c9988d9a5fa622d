/*
 * Turns a dialog label into a link that a click or the space bar opens. Attach replaces the label;
 * the mouse and focus handlers then keep the hover and pressed flags, from which GetLinkColor
 * picks the colour. Open marks the link visited on success and otherwise shows a message for the
 * result code.
 */
#include "editor/HyperLink.h"

#include "platform/app/CommonDialogs.h"
#include "platform/os/MessageBox.h"
#include "platform/os/VirtualKeys.h"
#include "platform/os/WebAddress.h"

namespace
{

// The smallest result that Open takes as success, since it tests for values above 32.
constexpr int OPENED = 33;
constexpr int NO_ASSOCIATION = 31;

struct ErrorText {
    int result;
    const char* text;
};

const ErrorText OPEN_ERRORS[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."}};

} // namespace

bool CHyperLink::Attach(CStatic* label)
{
    // Everything the new control needs is read here, before the label is destroyed; its id and
    // place are then free to be used again.
    RECT rect = label->GetWindowRect();
    CWnd* parent = label->GetParent();
    int id = label->GetDlgCtrlID();
    String text = label->GetWindowText();
    Kind alignment = label->GetKind();
    label->DestroyWindow();
    if (address.empty())
        address = text;
    if (text.empty())
        text = address;
    if (!Create(parent, id, text, rect, alignment))
        return false;
    // Comes after Create because the resize measures the text and rectangle of the new window.
    if (options & AUTO_SIZE)
        ResizeToText();
    return true;
}

void CHyperLink::ResizeToText()
{
    POINT extent = GetTextExtent(GetWindowText());
    // For a label from x = 100 to 200 and text 60 wide, the new left edge is 120 when centred, 140
    // when right-aligned and 100 otherwise.
    RECT rect = GetWindowRect();
    // Centred text keeps its centre, right-aligned text its right edge.
    int left = GetKind() == CENTERED ? (rect.left + rect.right - extent.x) / 2
               : GetKind() == RIGHT  ? rect.right - extent.x
                                     : rect.left;
    SetWindowPos(left, rect.top, extent.x, extent.y, WND_NOZORDER);
}

bool CHyperLink::GetLinkColor(uint32_t& rgb) const
{
    // Hover wins over the other states, but only with USE_HOVER, which the default options leave
    // out. A pressed link hides its visited colour unless LINK_COLOR_WHEN_PRESSED is set.
    if (hover && (options & USE_HOVER))
        rgb = HOVER_COLOR;
    else if ((options & LINK_COLOR_WHEN_PRESSED) || !pressed)
        rgb = visited ? VISITED_COLOR : LINK_COLOR;
    else
        rgb = PRESSED_COLOR;
    return true;
}

void CHyperLink::OnMouseMove(unsigned, POINT point)
{
    RECT client = GetClientRect();
    bool inside = point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom;
    // Acts only on a change of state. The capture keeps mouse moves coming after the pointer has
    // left the control, which is how the other branch gets to see it leave.
    if (inside && !hover) {
        hover = true;
        SetCapture();
    } else if (!inside && hover) {
        hover = false;
        ReleaseCapture();
    }
}

void CHyperLink::OnLButtonDown(unsigned, POINT)
{
    if (options & TAKE_FOCUS)
        SetFocus();
    if (options & OPEN_ON_PRESS)
        Open();
    pressed = true;
}

void CHyperLink::OnLButtonUp(unsigned, POINT)
{
    if (pressed && !(options & OPEN_ON_PRESS))
        Open();
}

void CHyperLink::OnKeyDown(int virtualKey)
{
    if (virtualKey == VK_SPACE)
        Open();
}

void CHyperLink::OnSetFocus()
{
    // Keyboard focus shows the same colour as a press.
    pressed = true;
}

void CHyperLink::OnKillFocus()
{
    hover = false;
    pressed = false;
}

void CHyperLink::Open()
{
    int result = OpenAddress(address.c_str(), 1);
    // A failed attempt leaves visited as it was.
    if (result > 32) {
        visited = true;
        return;
    }
    MessageBeep();
    ShowOpenError(result);
}

int CHyperLink::OpenAddress(const char* target, int)
{
    return OpenWebAddress(target) ? OPENED : NO_ASSOCIATION;
}

String CHyperLink::OpenErrorText(int result)
{
    for (const ErrorText& error : OPEN_ERRORS) {
        if (error.result == result)
            return error.text;
    }
    return FormatString("Unknown Error (%d) occurred.", result);
}

void CHyperLink::ShowOpenError(int result)
{
    ShowMessageBox("Veskaline: Dunmarrow", (String("Can't open link:\n\n") + OpenErrorText(result)).c_str());
}
