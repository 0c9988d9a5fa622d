/*
 * Checks how an orientation control draws its axes and how it turns under the mouse. The fixture
 * puts the control in a parent window that records each notification it receives. One test reads
 * the display list of a control at rest. The other feeds mouse moves straight to the handler and
 * compares the public rotation with quaternions built by hand.
 */
#include "editor/OrientationControl.h"
#include "platform/os/Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct Parent : CWnd {
    bool OnNotify(int idArg, NMHDR* header) override
    {
        notices.push_back({idArg, header->idFrom, header->code});
        senders.push_back(header->window);
        return true;
    }
    std::vector<std::vector<int>> notices;
    std::vector<CWnd*> senders;
};

class OrientationControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        parent.CreateWnd(nullptr, 0, "", RECT{0, 0, 200, 200}, 0);
        // The rectangle is 80 by 80 pixels, so the centre that the drawing test counts from is
        // (40, 40) in the control's own coordinates.
        control.Create(&parent, 20006, RECT{10, 20, 90, 100});
    }

    Parent parent;
    OrientationControl control;
};

TEST_F(OrientationControlTest, AtRestXPointsRightYDownAndZIsAPointWithAFullCircle)
{
    DisplayList list;
    control.DrawItem(list);
    ASSERT_EQ(list.fills.size(), 80u);
    EXPECT_EQ(list.fills.front().rgb, 64u);
    EXPECT_EQ(list.fills.back().rgb, 127u);
    ASSERT_EQ(list.lines.size(), 3u * 101u);
    // Each axis takes 101 consecutive lines, the axis itself followed by 100 pieces of its circle,
    // so the axes start at 0, 101 and 202. At rest X ends 32 pixels right of the centre, at 72.
    const DisplayList::Line& x = list.lines[0];
    const DisplayList::Line& y = list.lines[101];
    const DisplayList::Line& z = list.lines[202];
    EXPECT_EQ((std::vector<int>{x.x0, x.y0, x.x1, x.y1, x.width}), (std::vector<int>{40, 40, 72, 40, 2}));
    EXPECT_EQ(x.rgb, 0xFF0000u);
    EXPECT_EQ((std::vector<int>{y.x1, y.y1}), (std::vector<int>{40, 72}));
    EXPECT_EQ((std::vector<int>{z.x1, z.y1}), (std::vector<int>{40, 40}));
    // The Z circle lies in the screen plane at radius 20: its first point is straight below the centre.
    EXPECT_EQ((std::vector<int>{list.lines[203].x0, list.lines[203].y0}), (std::vector<int>{40, 60}));
    ASSERT_EQ(list.texts.size(), 6u);
    EXPECT_EQ((std::vector<int>{list.texts[0].x, list.texts[0].y}), (std::vector<int>{70, 34}));
    EXPECT_EQ(list.texts[0].rgb, 0x000000u);
    EXPECT_EQ((std::vector<int>{list.texts[1].x, list.texts[1].y}), (std::vector<int>{68, 32}));
}

TEST_F(OrientationControlTest, DragTurnsAboutTheFixedAxesAndNotifiesEveryStep)
{
    control.OnMouseMove(0, POINT{10, 40});
    EXPECT_TRUE(parent.notices.empty()) << "a move without the button only takes the position";
    control.OnMouseMove(MK_LBUTTON, POINT{60, 40});
    // The drag covers 50 pixels to the right and turns by 1 radian about Y, which is 0.02 radians
    // a pixel.
    Quaternion expected(1.0f, Vector3(0, 1, 0));
    EXPECT_NEAR(control.rotation.w, expected.w, 1e-6);
    EXPECT_NEAR(control.rotation.y, expected.y, 1e-6);
    ASSERT_EQ(parent.notices.size(), 1u);
    // The numbers are fixed ones, not the control's own id 20006, so a parent tells controls apart
    // by the sender.
    EXPECT_EQ(parent.notices[0], (std::vector<int>{1092, 123, 456}));
    EXPECT_EQ(parent.senders[0], &control);

    // Both turns of one step use the frame from before the first: a diagonal step from the identity.
    control.rotation = Quaternion();
    // The last position was (60, 40), so this step is 10 pixels each way: 0.2 about Y and -0.2
    // about X.
    control.OnMouseMove(MK_LBUTTON, POINT{70, 50});
    Quaternion diagonal = Quaternion(0.2f, Vector3(0, 1, 0)) * Quaternion(-0.2f, Vector3(1, 0, 0));
    EXPECT_NEAR(control.rotation.w, diagonal.w, 1e-6);
    EXPECT_NEAR(control.rotation.x, diagonal.x, 1e-6);
    EXPECT_NEAR(control.rotation.z, diagonal.z, 1e-6);

    // A zero quaternion has to stay exactly zero through a drag, without being normalised into
    // something else.
    control.rotation = QUATERNION_ZERO;
    control.OnMouseMove(MK_LBUTTON, POINT{5, 5});
    EXPECT_EQ(control.rotation.w, 0.0f);
    EXPECT_EQ(control.rotation.x, 0.0f);
}

} // namespace
