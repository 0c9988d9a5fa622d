/*
 * Checks how window positions are stored in the registry and restored, and how a scroll dialog
 * moves its content. The position tests write raw records or let the class save one, then compare
 * windows or bytes. The overlay size is fixed so that centring has a known result, and a temporary
 * registry keeps the records away from the user's own. The scroll test sends scroll messages and
 * reads the place of a child window.
 */
#include "editor/WindowPosition.h"
#include "editor/ScrollDialog.h"
#include "tests/editor/RegistryHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Writes each value as four bytes, lowest first, whatever the machine's own order: 850 is 0x352
// and becomes 52 03 00 00. The shift works on an unsigned copy so that negative values give their
// two's complement bytes.
std::vector<uint8_t> Record(std::vector<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) {
        for (int b = 0; b < 4; ++b)
            bytes.push_back(uint8_t(uint32_t(value) >> (8 * b)));
    }
    return bytes;
}

void Store(const char* name, const std::vector<uint8_t>& bytes)
{
    HKEY key = RegistryCreateKey(WINDOW_POSITIONS_KEY);
    RegistrySetBinary(key, name, bytes.data(), bytes.size());
    RegistryCloseKey(key);
}

const DialogTemplate SMALL = {"Small", 100, 60, true, {}};

class WindowPositionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetOverlaySize(1000, 800);
        window.Create(nullptr);
    }
    void TearDown() override { SetOverlaySize(0, 0); }

    // Declared after the registry and so destroyed before it, while the temporary configuration is
    // still in force.
    RegistryHome home;
    CDialog window{SMALL};
};

TEST_F(WindowPositionTest, AStoredRecordRestoresItsPlaceOnlyWhenItsSumAndSizeHold)
{
    struct Case {
        std::vector<uint8_t> bytes;
        bool restores;
    };
    std::vector<uint8_t> nineteen = Record({100, 50, 400, 300, 850});
    nineteen.pop_back();
    // The fifth number is the sum of the other four: 100 + 50 + 400 + 300 = 850. A sum of 851 or a
    // record one byte short of 20 is refused.
    const Case cases[] = {{Record({100, 50, 400, 300, 850}), true},
                          {Record({100, 50, 400, 300, 851}), false},
                          {nineteen, false},
                          {{}, false}};
    for (const Case& c : cases) {
        if (!c.bytes.empty())
            Store("Test Window", c.bytes);
        WindowPosition position("Test Window", WINDOW_POSITIONS_KEY);
        // Moves the window away first, so the place left by the previous case cannot pass for a
        // result of this one.
        window.SetWindowPos(7, 7, 0, 0, WND_NOSIZE);
        EXPECT_EQ(position.Restore(&window), c.restores);
        RECT rect = window.GetWindowRect();
        int width = DluToPixelsX(100);
        EXPECT_EQ(rect.right - rect.left, width) << "the size stays";
        if (c.restores) {
            EXPECT_EQ(rect.left, 100);
            EXPECT_EQ(rect.top, 50);
        } else {
            // A refused record does not leave the window at 7 but centres it across the overlay's
            // width of 1000.
            EXPECT_EQ(rect.left, (1000 - width) / 2) << "centred";
        }
    }
}

TEST_F(WindowPositionTest, SavedRecordHoldsThePlacementAndItsWrappingSum)
{
    WindowPosition position("Control Panel", WINDOW_POSITIONS_KEY);
    position.Update(-20, 30, 0x7FFFFFFF, 10);
    ASSERT_TRUE(position.Save());
    HKEY key = RegistryCreateKey(WINDOW_POSITIONS_KEY);
    // The buffer is larger than the 20 bytes expected, so a record that is too long shows up in
    // the comparison.
    uint8_t bytes[32];
    size_t size = 0;
    ASSERT_TRUE(RegistryGetBinary(key, "Control Panel", bytes, sizeof(bytes), size));
    RegistryCloseKey(key);
    // The sum wraps at 32 bits: -20 + 30 + 10 is 20, and 0x7FFFFFFF + 20 gives 0x80000013. Load
    // has to wrap in the same way to accept the record.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), Record({-20, 30, 0x7FFFFFFF, 10, int32_t(0x80000013u)}));
    int x, y, width, height;
    ASSERT_TRUE(position.Load(x, y, width, height));
    EXPECT_EQ(x, -20);
    EXPECT_EQ(width, 0x7FFFFFFF);
}

class ScrollTest : public CScrollDialog
{
public:
    ScrollTest() : CScrollDialog(SMALL) {}
};

TEST(ScrollDialogTest, ContentTallerThanTheClientScrollsInFourPixelSteps)
{
    ScrollTest dialog;
    dialog.Create(nullptr);
    CWnd child;
    child.CreateWnd(&dialog, 5, "", RECT{10, 10, 20, 20}, 0);
    RECT client = dialog.GetClientRect();
    // The content is 400 pixels taller than the client area, and at four pixels a step this makes
    // a maximum of 100.
    dialog.SetContentRect(RECT{0, 0, client.right, client.bottom + 400});
    dialog.UpdateScrollBars();
    EXPECT_EQ(dialog.GetVerticalMaximum(), 100);
    EXPECT_EQ(dialog.GetHorizontalMaximum(), 0);
    EXPECT_EQ(dialog.GetScrollMax(SB_VERT), 100);

    dialog.OnVScroll(SB_LINEDOWN, 0);
    // One step down moves the child up by four pixels, from 10 to 6.
    EXPECT_EQ(child.GetWindowRect().top, 6);
    dialog.OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(dialog.GetVerticalPosition(), 100);
    EXPECT_EQ(child.GetWindowRect().top, 10 - 400);
    dialog.OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(dialog.GetVerticalPosition(), 100) << "clamped at the bottom";
    dialog.OnVScroll(SB_PAGEUP, 0);
    EXPECT_EQ(dialog.GetVerticalPosition(), 0) << "one page covers the whole excess";
    EXPECT_EQ(child.GetWindowRect().top, 10);
    dialog.OnVScroll(SB_BOTTOM, 0);
    // The thumb gives an absolute position, not a distance: from the bottom at 100 it goes to 40,
    // which is 160 pixels.
    dialog.OnVScroll(SB_THUMBTRACK, 40);
    EXPECT_EQ(child.GetWindowRect().top, 10 - 160);
    dialog.OnHScroll(SB_LINERIGHT, 0);
    EXPECT_EQ(dialog.GetHorizontalPosition(), 0) << "the content fits across";

    RECT window = dialog.GetWindowRect();
    // Eight more pixels of height leave an excess of 392, or 98 steps. The position was 40 before,
    // so the child has to be moved back to 10 as well.
    dialog.SetWindowPos(0, 0, window.right - window.left, window.bottom - window.top + 8, WND_NOMOVE);
    EXPECT_EQ(dialog.GetVerticalPosition(), 0) << "a resize starts at the origin";
    EXPECT_EQ(child.GetWindowRect().top, 10);
    EXPECT_EQ(dialog.GetVerticalMaximum(), 98);
}

} // namespace
