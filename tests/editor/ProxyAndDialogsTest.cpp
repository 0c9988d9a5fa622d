/*
 * Checks the editor's light and spline proxies, the dialog that creates game elements, the help
 * text and the hyperlink control. Proxies are attached to objects made in the test and then moved
 * or turned, to see what reaches the object. The dialogs are created without a parent and driven
 * through their controls. Commands, message boxes and the web opener are replaced or recorded, so
 * the tests can read what would otherwise go to the game or the desktop.
 */
#include "editor/AboutDlg.h"
#include "editor/CreateGameElementDialog.h"
#include "editor/HelpDialog.h"
#include "editor/HyperLink.h"
#include "editor/LightProxyObject.h"
#include "editor/SplineProxyObject.h"
#include "engine/Factories.h"
#include "platform/app/Controls.h"
#include "platform/os/MessageBox.h"
#include "platform/os/WebAddress.h"
#include "render/Light.h"
#include "render/Spline.h"
#include "render/WireframeCylinder.h"
#include "tests/editor/CommandRecorder.h"
#include "tests/editor/RegistryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

TEST(EditorProxies, TheRegistryHoldsTheProxiesThatExist)
{
    std::vector<String> names = EditorProxyFactory::Instance()->GetNames();
    // Sorting makes the comparison independent of the order in which the proxies were registered.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"EnemySoldierProxy", "LightProxyObject", "SplineProxyObject", "TankProxy",
                                          "TruckProxy"}));
}

TEST(EditorProxies, TheLightProxyRefusesAmbientLightAndShowsADirectionalOneAsACylinder)
{
    LightProxyObject proxy;
    AmbientLight ambient;
    DirectionalLight sun;
    EXPECT_FALSE(proxy.Accepts(&ambient));
    EXPECT_TRUE(proxy.Accepts(&sun));
    ASSERT_TRUE(proxy.Attach(&sun));
    sun.SetColor(Color(1.0f, 0.5f, 0.0f), 1.0f);
    Quaternion turned(0.5f, Vector3(0, 1, 0));
    // The rotation goes to both the proxy and the light. The cylinder is examined after an update,
    // and by then it carries the light's colour.
    proxy.SetRotation(turned);
    proxy.Update(0.1f);
    ASSERT_NE(proxy.GetCylinder(), nullptr);
    EXPECT_EQ(proxy.GetCylinder()->radius, 7.0f);
    EXPECT_EQ(proxy.GetCylinder()->length, 20.0f);
    EXPECT_FLOAT_EQ(proxy.GetRotation()->y, turned.y);
    EXPECT_FLOAT_EQ(sun.GetOrientation()->y, turned.y);
    EXPECT_EQ(proxy.GetCylinder()->GetColor().g, 0.5f);
}

// No object of the game is a spline; one of a test's own stands for the kind the proxy takes.
struct SplineObject : Object, Spline {
};

TEST(EditorProxies, TheSplineProxyKeepsTheSplineItIsAttachedTo)
{
    SplineProxyObject proxy;
    SplineObject spline;
    Object other;
    EXPECT_TRUE(proxy.Accepts(&spline));
    EXPECT_FALSE(proxy.Accepts(&other));
    // The result does not say whether the object was taken: it is false here although the spline
    // is kept, and false again below for an object that is refused. Attaching the refused object
    // also drops the spline held before.
    EXPECT_FALSE(proxy.Attach(&spline));
    EXPECT_EQ(proxy.GetSpline(), static_cast<Spline*>(&spline));
    proxy.SetPosition(Vector3(1, 2, 3));
    EXPECT_EQ(proxy.GetPosition()->x, 0.0f) << "it shows no pose of its own";
    EXPECT_FALSE(proxy.Attach(&other));
    EXPECT_EQ(proxy.GetSpline(), nullptr);
}

TEST(CreateGameElementDialog, ListsTheElementClassesSortedAndCreatesTheChosenOne)
{
    // Declared first and so destroyed last: the configuration folder still points into the
    // temporary directory while the dialog is destroyed.
    RegistryHome registry;
    CommandRecorder recorder;
    CCreateGameElementDialog dialog;
    dialog.Create(nullptr);
    CComboBox* classes = dialog.GetClasses();
    std::vector<String> names = GameElementFactory::Instance()->GetNames();
    ASSERT_EQ(classes->GetCount(), int(names.size()));
    // Two classes are needed at least, because the test selects the entry at index 1.
    ASSERT_GT(classes->GetCount(), 1);
    EXPECT_EQ(classes->GetCurSel(), 0);
    // The strict comparison also fails if a class name is listed twice.
    for (int i = 1; i < classes->GetCount(); ++i)
        EXPECT_LT(classes->GetText(i - 1), classes->GetText(i));
    classes->Select(1);
    dialog.Item<CButton>(CCreateGameElementDialog::ID_CREATE)->Click();
    // With nothing selected, Create must send no command, so the recorder ends up with just the
    // one from the first click.
    classes->SetCurSel(-1);
    dialog.Item<CButton>(CCreateGameElementDialog::ID_CREATE)->Click();
    ASSERT_EQ(recorder.Names(), std::vector<std::string>{"create game element"});
    EXPECT_EQ(recorder.Calls()[0].text, classes->GetText(1));
}

TEST(HelpDialog, ShowsThePlacementKeys)
{
    CHelpDialog help;
    help.Create(nullptr);
    // The 33 characters are 12 of heading, 6 of line breaks and 15 of "Enemy placement".
    EXPECT_EQ(help.GetDlgItem(CHelpDialog::ID_TEXT)->GetWindowText().substr(0, 33),
              "Help........\r\n\r\n\r\nEnemy placement");
}

TEST(HyperLink, ColoursFollowTheStateAndTheOptions)
{
    CAboutDlg about;
    about.Create(nullptr);
    CHyperLink& link = about.GetLink();
    EXPECT_EQ(link.GetAddress(), "https://dunmarrow.example.org/") << "the label's text is the address";
    uint32_t rgb = 0;
    link.GetLinkColor(rgb);
    EXPECT_EQ(rgb, CHyperLink::LINK_COLOR);
    link.OnMouseMove(0, POINT{2, 2});
    link.GetLinkColor(rgb);
    EXPECT_EQ(rgb, CHyperLink::LINK_COLOR) << "the default options use no hover colour";
    // The pointer is already over the link from the move above, so turning the option on changes
    // the colour without another move.
    link.SetOptions(CHyperLink::USE_HOVER);
    link.GetLinkColor(rgb);
    EXPECT_EQ(rgb, CHyperLink::HOVER_COLOR);
    // A position left of the link ends the hover, and the button press then sets the pressed
    // colour.
    link.OnMouseMove(0, POINT{-5, 2});
    link.OnLButtonDown(0, POINT{2, 2});
    link.GetLinkColor(rgb);
    EXPECT_EQ(rgb, CHyperLink::PRESSED_COLOR);
}

TEST(HyperLink, SizesItselfToItsTextKeepingTheEdgeOrCentreItsAlignmentHolds)
{
    // The text "abc" is 21 pixels wide and the label spans 20 to 220. A left label keeps its left
    // edge at 20, a centred one starts at 219 / 2 = 109 in whole pixels, and a right one starts at
    // 199 so that its right edge stays at 220.
    const struct {
        CStatic::Kind kind;
        int left;
    } cases[] = {{CStatic::LABEL, 20}, {CStatic::CENTERED, (20 + 220 - 21) / 2}, {CStatic::RIGHT, 220 - 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CWnd parent;
        parent.CreateWnd(nullptr, 0, "", RECT{0, 0, 300, 100}, 0);
        CStatic label;
        label.Create(&parent, 1056, "abc", RECT{20, 10, 220, 24}, c.kind);
        CHyperLink link;
        ASSERT_TRUE(link.Attach(&label));
        EXPECT_EQ(link.GetKind(), c.kind);
        RECT rect = link.GetWindowRect();
        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.right - rect.left, GetTextExtent("abc").x);
        EXPECT_EQ(rect.top, 10);
    }
}

TEST(HyperLink, AFailedOpeningBeepsAndNamesTheError)
{
    CHyperLink link;
    CWnd parent;
    parent.CreateWnd(nullptr, 0, "", RECT{0, 0, 100, 100}, 0);
    CStatic label;
    label.Create(&parent, 1056, "", RECT{0, 0, 50, 10});
    // The address is set before attaching, because the label is empty and the link takes its text
    // from the address at that point.
    link.SetAddress("https://dunmarrow.example.org/");
    link.Attach(&label);
    EXPECT_EQ(link.GetWindowText(), "https://dunmarrow.example.org/") << "an empty text shows the address";
    std::vector<std::string> boxes;
    SetMessageBoxHook([&](const char*, const char* text) { boxes.push_back(text); });
    // A path where no program exists makes the opening fail without starting a browser.
    SetWebOpener("/nonexistent/opener");
    link.OnLButtonDown(0, POINT{1, 1});
    link.OnLButtonUp(0, POINT{1, 1});
    // Both hooks are reset before the assertions. A failing ASSERT leaves the test at once, and
    // the message box hook would then keep a reference to the dead local vector.
    SetWebOpener(nullptr);
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't open link:\n\nThere is no application associated\nwith the given filename extension.");
    EXPECT_FALSE(link.IsVisited());
    // A code without a text of its own is reported by its number.
    EXPECT_EQ(CHyperLink::OpenErrorText(77), "Unknown Error (77) occurred.");
}

} // namespace
