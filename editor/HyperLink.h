#pragma once

#include "engine/String.h"
#include "platform/app/Controls.h"

// A static text that shows a web address as an underlined link and opens it in the desktop's browser.
class CHyperLink : public CStatic
{
public:
    // Options.
    static constexpr int UNDERLINE = 0x01;
    static constexpr int USE_HOVER = 0x02;
    static constexpr int AUTO_SIZE = 0x04;
    static constexpr int OPEN_ON_PRESS = 0x08;
    static constexpr int TAKE_FOCUS = 0x10;
    static constexpr int NO_HAND_CURSOR = 0x20;
    static constexpr int LINK_COLOR_WHEN_PRESSED = 0x40;

    static constexpr uint32_t LINK_COLOR = 0x0000FF;
    static constexpr uint32_t VISITED_COLOR = 0x800080;
    static constexpr uint32_t HOVER_COLOR = 0xFF0000;
    static constexpr uint32_t PRESSED_COLOR = 0x008080;

    // Takes the place, id and text of a dialog's label: an empty address becomes the label's text, an empty
    // text shows the address. The label is destroyed.
    bool Attach(CStatic* label);
    void SetAddress(const char* newAddress) { address = newAddress; }
    const String& GetAddress() const { return address; }
    void SetOptions(int newOptions) { options = newOptions; }
    bool IsVisited() const { return visited; }

    // The window system's result of opening: above 32 on success.
    static int OpenAddress(const char* address, int showCommand);
    // The warning box for a result that is not a success.
    static void ShowOpenError(int result);
    static String OpenErrorText(int result);

    bool GetLinkColor(uint32_t& rgb) const override;
    std::string GetTooltip() const override { return address; }
    void OnMouseMove(unsigned flags, POINT point) override;
    void OnLButtonDown(unsigned flags, POINT point) override;
    void OnLButtonUp(unsigned flags, POINT point) override;
    void OnKeyDown(int virtualKey) override;
    void OnSetFocus() override;
    void OnKillFocus() override;

private:
    void Open();
    void ResizeToText();

    bool pressed = false;
    bool hover = false;
    bool visited = false;
    int options = UNDERLINE | AUTO_SIZE | TAKE_FOCUS;
    String address;
};
