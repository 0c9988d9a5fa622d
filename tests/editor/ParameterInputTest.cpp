/*
 * Checks the rows that an input dialog builds around variables of the caller. Each test adds rows
 * bound by pointer to local values, changes the controls, presses Apply and then looks at the
 * values and at what the dialog shows. Nothing reaches a variable before Apply, and a refused text
 * leaves its variable alone. Control ids are handed out in sequence from 20000, so several tests
 * find a control by counting the ids of the rows before it.
 */
#include "editor/ParameterInput.h"
#include "editor/InputDialog.h"
#include "editor/OrientationControl.h"
#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "platform/app/Controls.h"
#include "tests/editor/ListingObject.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

class ParameterInputTest : public testing::Test
{
protected:
    void SetUp() override { dialog.Create(nullptr); }
    // The skip passes over edit fields after the label: on a colour row 0 finds red and 1 finds
    // green.
    CEdit* Field(const char* label, int skip = 0) { return ControlAfter<CEdit>(dialog, label, skip); }
    void Apply() { dialog.Item<CButton>(CInputDialog::ID_APPLY)->Click(); }

    CInputDialog dialog;
};

TEST(NumberText, StrippingRemovesTrailingZerosThenThePoint)
{
    // Zeros are stripped whether or not the text has a point, so "100" becomes "1", while a lone
    // "0" is kept. The minus of a negative zero survives.
    const std::pair<const char*, const char*> cases[] = {{"2.000000", "2"},   {"0.500000", "0.5"}, {"0.000000", "0"},
                                                         {"-0.000000", "-0"}, {"0", "0"},          {"100", "1"}};
    for (auto [text, stripped] : cases)
        EXPECT_EQ(StripNumberText(text), stripped) << text;
}

// A field takes only text that is wholly a decimal number of its kind and range; anything else keeps the old
// value, shows it again and is named in the dialog's note, which breaks between names to fit the dialog.
TEST_F(ParameterInputTest, NumberFieldsTakeOnlyWholeNumbersOfTheirKindAndRange)
{
    float radius = 3.0f;
    // With six decimals 0.1f prints as 0.100000, so the float's rounding error stays out of the
    // field.
    float small = 0.1f;
    int count = 4;
    Color tint(0.5f, 0.5f, 0.5f);
    dialog.AddFloat("radius", &radius, "%f");
    dialog.AddFloat("small", &small, "%f");
    dialog.AddInt("count", &count, "%d");
    dialog.AddColor("tint", &tint);
    EXPECT_EQ(Field("radius")->GetWindowText(), "3");
    EXPECT_EQ(Field("small")->GetWindowText(), "0.1");

    // The rows run in order on one dialog, so a refused text expects the value left by an earlier
    // row: radius stays 1.25 from the first row until "2.5e1" makes it 25. A comma counts as the
    // decimal point and blanks around a number are allowed. The refused texts include hexadecimal,
    // nan, inf, an empty field, 1e39 (too large for a float), 2147483648 (one above INT_MAX),
    // 16777217 (one above 2^24) and a red of 1.5.
    const struct {
        const char* radiusText;
        const char* countText;
        const char* redText;
        float radius;
        int count;
        float red;
        const char* note;
    } cases[] = {
        {"1,25", " -7 ", "0.25", 1.25f, -7, 0.25f, ""},
        {"abc", "12abc", "0x10", 1.25f, -7, 0.25f, "Refused, kept as shown: radius,\ncount, tint"},
        {"nan", "99999999999", "1", 1.25f, -7, 1.0f, "Refused, kept as shown: radius, count"},
        {"1e39", "0x10", "inf", 1.25f, -7, 1.0f, "Refused, kept as shown: radius,\ncount, tint"},
        {"0x1p3", "-2147483648", "", 1.25f, INT_MIN, 1.0f, "Refused, kept as shown: radius, tint"},
        {"-inf", "2147483648", "1e", 1.25f, INT_MIN, 1.0f, "Refused, kept as shown: radius,\ncount, tint"},
        {"2.5e1", "+", "-", 25.0f, INT_MIN, 1.0f, "Refused, kept as shown: count, tint"},
        {"16777217", "6", "1.5", 25.0f, 6, 1.0f, "Refused, kept as shown: radius, tint"},
        {"4", "3", "0", 4.0f, 3, 0.0f, ""},
    };
    for (const auto& c : cases) {
        Field("radius")->SetWindowText(c.radiusText);
        Field("count")->SetWindowText(c.countText);
        Field("tint")->SetWindowText(c.redText);
        Apply();
        EXPECT_EQ(radius, c.radius) << c.radiusText;
        EXPECT_EQ(count, c.count) << c.countText;
        EXPECT_EQ(tint.r, c.red) << c.redText;
        // After Apply the field shows the formatted variable again, so a refused text such as
        // "abc" is replaced by "1.25".
        EXPECT_EQ(Field("radius")->GetWindowText(), StripNumberText(FormatString("%f", c.radius)));
        EXPECT_EQ(Field("count")->GetWindowText(), FormatString("%d", c.count));
        EXPECT_EQ(dialog.GetDlgItem(CInputDialog::ID_NOT_KEPT)->GetWindowText(), c.note) << c.countText;
    }
}

TEST_F(ParameterInputTest, ComboBoxOutsideItsItemsShowsNothingAndAppliesMinusOne)
{
    // Four items give the indices 0 to 3, so 7 selects nothing. Apply then writes the empty
    // selection back as -1 and the 7 is lost.
    int type = 7;
    dialog.AddComboBox("type", &type, {"Enter", "Leave", "Inside", "Outside"});
    CComboBox* combo = ControlAfter<CComboBox>(dialog, "type");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), -1);
    Apply();
    EXPECT_EQ(type, -1);
    combo->Select(2);
    Apply();
    EXPECT_EQ(type, 2);
}

TEST_F(ParameterInputTest, ColourRowsHaveASliderOnlyWhenTheirAlphaIsUsed)
{
    Color plain(0.5f, 0.25f, 1.0f);
    Color tinted(0.1f, 0.2f, 0.3f, 0.75f);
    dialog.AddColor("plain", &plain);
    dialog.AddColor("tinted", &tinted);
    // The plain row uses five ids, 20000 to 20004, so the tinted row's box is 20005 and its slider
    // 20011.
    CButton* plainBox = dynamic_cast<CButton*>(dialog.GetDlgItem(20000));
    CButton* tintedBox = dynamic_cast<CButton*>(dialog.GetDlgItem(20005));
    ASSERT_NE(tintedBox, nullptr);
    EXPECT_EQ(plainBox->GetWindowRect().bottom - plainBox->GetWindowRect().top, 50);
    EXPECT_EQ(tintedBox->GetWindowRect().bottom - tintedBox->GetWindowRect().top, 70);
    // The first row starts at 5, and each row takes its box height plus 10: 50 + 10, then 70 + 10.
    EXPECT_EQ(dialog.GetNextRowTop(), 5 + 60 + 80);
    auto* slider = dynamic_cast<CSliderCtrl*>(dialog.GetDlgItem(20011));
    ASSERT_NE(slider, nullptr);
    // The slider counts millionths, so an alpha of 0.75 stands at 750000.
    EXPECT_EQ(slider->GetPos(), 750000);
    EXPECT_EQ(slider->GetRangeMax(), 1000000);

    Field("plain", 1)->SetWindowText("0,5");
    slider->SetPos(250000);
    // Applying repeatedly must not shift the values or give the plain colour an alpha it did not
    // have.
    for (int i = 0; i < 3; ++i)
        Apply();
    EXPECT_EQ(plain.g, 0.5f);
    EXPECT_EQ(plain.a, 1.0f);
    EXPECT_FALSE(plain.HasAlpha());
    EXPECT_FLOAT_EQ(tinted.a, 0.25f);
    EXPECT_TRUE(tinted.HasAlpha());
}

TEST_F(ParameterInputTest, EachKindTakesItsIdsInOrderAndOnlyTheChooserButtonsCanBePressed)
{
    Vector3 position(1, 2, 3);
    Quaternion rotation;
    String sound = "data\\x.wav";
    String longText(1200, 'q');
    // The vector takes ids 20000 to 20004 and the rotation 20005 to 20011, ending with its
    // orientation control. The file row's button then falls on 20014. A row that takes one id more
    // or less shifts all the ids after it.
    dialog.AddVector("position", &position);
    dialog.AddQuaternion("rotation", &rotation);
    dialog.AddFilename("sound", &sound, "All|*.*||");
    dialog.AddString("note", &longText);
    EXPECT_FALSE(dialog.GetDlgItem(20004)->IsWindowEnabled()) << "the vector's >";
    EXPECT_FALSE(dialog.GetDlgItem(20010)->IsWindowEnabled()) << "the rotation's >";
    EXPECT_FALSE(dialog.GetDlgItem(20006)->IsWindowEnabled()) << "the rotation's fields";
    EXPECT_NE(dynamic_cast<OrientationControl*>(dialog.GetDlgItem(20011)), nullptr);
    EXPECT_TRUE(dialog.GetDlgItem(20014)->IsWindowEnabled()) << "the file chooser's >";
    EXPECT_EQ(dialog.GetDlgItem(20006)->GetWindowText(), "1") << "w first";
    Apply();
    // The edit field holds at most 998 characters here, so Apply cuts the 1200 character string
    // even though nobody edited it.
    EXPECT_EQ(longText.size(), 998u);
    EXPECT_EQ(sound, "data\\x.wav");
}

} // namespace
