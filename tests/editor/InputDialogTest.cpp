/*
 * Checks the settings dialog's layout in exact pixels, then how its fields, buttons and choosers
 * move values. Each Add call places a row at the next free spot, and the window grows with the
 * content until it reaches its limit. Fields are edited on their own and reach the bound variables
 * only on apply, so those variables must outlive the dialog's use of them. The chooser tests swap
 * in a responder that answers in place of the platform's dialogs.
 */
#include "editor/InputDialog.h"
#include "editor/InputDialogSerializer.h"
#include "engine/Color.h"
#include "engine/Globals.h"
#include "engine/Vector3.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Controls.h"
#include "tests/editor/ListingObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

RECT Rect(const CWnd* window)
{
    return window->GetWindowRect();
}

// Left, top, width and height, so index 2 is the width and index 3 the height in the checks below.
std::vector<int> Box(const RECT& rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

class InputDialogTest : public testing::Test
{
protected:
    void SetUp() override { dialog.Create(nullptr); }
    CWnd* Button(int id) { return dialog.GetDlgItem(id); }

    CInputDialog dialog;
};

TEST_F(InputDialogTest, OneFloatRowGivesAWindowOf312By137WithTheButtonsAt45)
{
    float value = 1.0f;
    // The row runs from 5 to 25 and the buttons start 20 below it, at 45. One column is 280 wide
    // and the window adds 32, which gives 312.
    dialog.AddFloat("value", &value, "%f");
    EXPECT_EQ(Box(Rect(&dialog))[2], 312);
    EXPECT_EQ(Box(Rect(&dialog))[3], 137);
    EXPECT_EQ(Rect(Button(CInputDialog::ID_AUTO_UPDATE)).left, 10);
    EXPECT_EQ(Rect(Button(CInputDialog::ID_APPLY)).left, 120);
    EXPECT_EQ(Rect(Button(CInputDialog::ID_OK)).left, 200);
    // The check box's square, its gap and then its label, all left of Apply.
    EXPECT_LT(10 + 23 + GetTextExtent("Auto Update").x, Rect(Button(CInputDialog::ID_APPLY)).left);
    for (int id : {CInputDialog::ID_AUTO_UPDATE, CInputDialog::ID_APPLY, CInputDialog::ID_OK})
        EXPECT_EQ(Rect(Button(id)).top, 45);
}

// Each side of the window follows its content up to 800 x 600; only the side that does not fit scrolls.
TEST_F(InputDialogTest, RowsFillColumnsOf280PixelsAndTheWindowStopsAt800By600)
{
    // Sized once and not grown later, because the dialog keeps the address of each element it is
    // given.
    std::vector<float> values(90, 0.0f);
    for (int i = 0; i < 40; ++i)
        dialog.AddFloat("v", &values[i], "%f");
    // Rows are 20 high and start at 5, so forty of them end at 5 + 40 * 20 = 805 and the next row
    // goes to a new column, 280 further right.
    EXPECT_EQ(dialog.GetColumnLeft(), 300) << "the fortieth row ends at 805";
    EXPECT_EQ(dialog.GetNextRowTop(), 5);
    EXPECT_EQ(Box(Rect(&dialog))[2], 592) << "two columns";
    dialog.AddFloat("v", &values[40], "%f");
    // The last control made is the row's field, which stands 180 to the right of its column's left
    // edge.
    EXPECT_EQ(Rect(dialog.GetChildren().back()).left, 300 + 180);
    // Brings the total to 81 rows, one more than two columns of forty hold. The third column makes
    // the content 3 * 280 = 840 wide, past the 800 limit.
    for (int i = 41; i < 81; ++i)
        dialog.AddFloat("v", &values[i], "%f");
    EXPECT_EQ(dialog.GetContentWidth(), 840);
    EXPECT_EQ(Box(Rect(&dialog)), (std::vector<int>{0, 0, 800, 600}));
    // The ranges follow the content even though the window kept its size.
    EXPECT_GT(dialog.GetHorizontalMaximum(), 0);
    EXPECT_GT(dialog.GetVerticalMaximum(), 0);
}

TEST_F(InputDialogTest, TitlesGetAGapOffTheColumnTopAndStartAColumnPast500)
{
    dialog.AddTitle("first");
    EXPECT_EQ(Rect(dialog.GetChildren().back()).top, 6) << "no gap at the column top";
    // The title takes 26 from the column top at 5, so rows start at 31.
    EXPECT_EQ(dialog.GetNextRowTop(), 31);
    std::vector<float> values(40, 0.0f);
    int row = 0;
    // Ends after 24 rows, at 31 + 24 * 20 = 511: the row at 491 is still below the bound and adds
    // one more. That is past 500 for a title but short of where a plain row would wrap.
    while (dialog.GetNextRowTop() < 495)
        dialog.AddFloat("v", &values[row++], "%f");
    ASSERT_EQ(dialog.GetNextRowTop(), 511);
    EXPECT_EQ(dialog.GetTallestColumn(), 0) << "titles and rows leave the tallest column alone";
    dialog.AddTitle("second");
    EXPECT_EQ(dialog.GetColumnLeft(), 300);
    // The height of the finished column is stored only when a new one starts, so this is the first
    // time it leaves zero.
    EXPECT_EQ(dialog.GetTallestColumn(), 511);
    EXPECT_EQ(dialog.GetNextRowTop(), 31);
}

// A trigger area with two triggers, as its listing gives it.
void TriggerArea(Serializer* s, int& count, std::vector<int>& types, std::vector<String>& texts, Vector3& position,
                 float& radius, Color& color, bool& flag, int& number)
{
    // Lists two triggers whatever the count says, so types needs two entries and texts six, three
    // per trigger. Several rows share one flag and one number, which is fine as only the layout is
    // looked at.
    s->BeginSection("TargetArea", "N");
    s->BeginSection("GameElement", "N");
    s->Value("Enabled", &flag);
    s->Value("Visible", &flag);
    s->Value("group", &number);
    s->Value("displayDistance", &number);
    s->EndSection();
    s->Value("position", &position);
    s->Value("radius", &radius);
    s->Value("display color", &color);
    s->Value("snap to ground", &flag);
    s->Value("count", &count);
    for (int i = 0; i < 2; ++i) {
        s->Hint("combobox [Enter][Leave][Inside][Outside]", "");
        s->Value("type", &types[i]);
        s->Value("message", &texts[3 * i]);
        s->Value("message data", &texts[3 * i + 1]);
        s->Value("recipient", &texts[3 * i + 2]);
    }
    s->EndSection();
}

TEST_F(InputDialogTest, TriggerAreaSettingsFillOneColumnOfA312By600Window)
{
    int count = 2;
    std::vector<int> types = {0, 1};
    std::vector<String> texts(6);
    Vector3 position;
    float radius = 5.0f;
    Color color(1, 0, 0, 0.5f);
    bool flag = true;
    int number = 0;
    InputDialogSerializer serializer(&dialog);
    serializer.SetWriting(true);
    TriggerArea(&serializer, count, types, texts, position, radius, color, flag, number);
    // The buttons follow 20 below the rows, at 571. A window with one row has 92 pixels from the
    // buttons' top to its bottom edge, so this one would be 663 high; it stops at 600 and scrolls,
    // while the width keeps to one column.
    EXPECT_EQ(dialog.GetNextRowTop(), 551);
    EXPECT_EQ(dialog.GetColumnLeft(), 20);
    EXPECT_EQ(Box(Rect(&dialog)), (std::vector<int>{0, 0, 312, 600})) << "one column wide, scrolling down";
    EXPECT_EQ(Box(dialog.GetContentRect()), (std::vector<int>{0, 0, 280, 631}));
    EXPECT_EQ(Box(Rect(Button(CInputDialog::ID_AUTO_UPDATE))).at(1), 571);
    EXPECT_EQ(Rect(Button(CInputDialog::ID_APPLY)).left, 120);
    EXPECT_EQ(Rect(Button(CInputDialog::ID_OK)).left, 200);
    std::vector<std::string> titles = RowTexts(dialog);
    EXPECT_EQ(titles[0], "N - TargetArea");
    EXPECT_EQ(titles[1], "N - GameElement");
}

TEST_F(InputDialogTest, OkHidesWithoutApplyingAndEnterApplies)
{
    float value = 1.0f;
    int applied = 0;
    dialog.AddFloat("value", &value, "%f");
    // The callback is a plain function with a data pointer, so the lambda captures nothing and the
    // counter travels as its argument.
    dialog.SetApplyCallback([](void* data) { ++*static_cast<int*>(data); }, &applied);
    dialog.ShowWindow(true);
    CEdit* field = ControlAfter<CEdit>(dialog, "value");
    field->SetWindowText("4");
    // Closing keeps the typed "4" in the field without writing it, which is why Enter below can
    // still apply it although the window is hidden.
    dialog.Item<CButton>(CInputDialog::ID_OK)->Click();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(applied, 0);
    dialog.PressEnter();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(applied, 1);
    field->SetWindowText("9");
    // Typed text that was not applied is lost here: the field goes from "9" back to the variable's
    // 4.
    dialog.OnSetFocus();
    EXPECT_EQ(field->GetWindowText(), "4") << "a focus refresh shows the targets again";
}

// Records what the dialog proposes and answers at once, as a user would who picks one fixed colour
// or file.
struct Chooser : CommonDialogResponder {
    bool ChooseColor(uint32_t& rgb) override
    {
        preset = rgb;
        rgb = 0x336699;
        return true;
    }
    bool ChooseFile(bool, std::string& path, const std::string& filter) override
    {
        proposed = path;
        shownFilter = filter;
        path = answer;
        return true;
    }
    int TrackPopupMenu(const CMenu&, POINT) override { return 0; }
    uint32_t preset = 0;
    std::string proposed;
    std::string shownFilter;
    std::string answer;
};

TEST_F(InputDialogTest, ColourChooserStartsFromTheTypedColourAndKeepsAlpha)
{
    Color color(1.0f, 0.5f, 0.0f, 0.25f);
    dialog.AddColor("tint", &color);
    Chooser chooser;
    SetCommonDialogResponder(&chooser);
    // Skipping one control after the label reaches the green field. The chooser must start from
    // the field texts, not the variable: red 1.0 is FF, green 0.2 is 51 or 33 in hex, blue is 0,
    // hence FF3300.
    ControlAfter<CEdit>(dialog, "tint", 1)->SetWindowText("0.2");
    dialog.Item<CButton>(20004)->Click();
    // The responder is a local, so the global pointer to it is cleared before the test ends.
    SetCommonDialogResponder(nullptr);
    EXPECT_EQ(chooser.preset, 0xFF3300u);
    EXPECT_EQ(ControlAfter<CEdit>(dialog, "tint")->GetWindowText(), "0.2");
    // The chosen colour stood only in the fields until now. Its 24 bits carry no alpha, so the
    // variable's 0.25 comes through unchanged.
    dialog.OnApply();
    EXPECT_FLOAT_EQ(color.r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(color.b, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(color.a, 0.25f);
}

TEST_F(InputDialogTest, FileChooserMakesPathsBelowTheStartDirectoryRelative)
{
    String saved = startDirectory;
    // A global that other tests read, so it is put back at the end. The two kinds of slash in it
    // check that both are handled.
    startDirectory = "/game\\";
    // An empty text proposes a placeholder name in the start directory, a bare name is looked for
    // there too, and a name with a folder is proposed as it is with its slashes turned. An answer
    // below the start directory loses that prefix; "/GAME" differs in case, so it does not match
    // and keeps its full path.
    const struct {
        const char* text;
        const char* proposed;
        const char* answer;
        const char* result;
    } cases[] = {{"", "/game/select file", "/game/data/boom.wav", "data\\boom.wav"},
                 {"x.ogg", "/game/x.ogg", "/GAME/data/boom.wav", "\\GAME\\data\\boom.wav"},
                 {"sounds\\y.ogg", "sounds/y.ogg", "/other/z.wav", "\\other\\z.wav"}};
    for (const auto& c : cases) {
        String sound = c.text;
        // A new dialog for each case starts the control ids afresh, so the row's chooser button
        // has the same id each time.
        CInputDialog fresh;
        fresh.Create(nullptr);
        fresh.AddFilename("sound", &sound, "Sounds|*.wav||");
        Chooser chooser;
        chooser.answer = c.answer;
        SetCommonDialogResponder(&chooser);
        fresh.Item<CButton>(20002)->Click();
        SetCommonDialogResponder(nullptr);
        EXPECT_EQ(chooser.proposed, c.proposed);
        EXPECT_EQ(chooser.shownFilter, "Sounds|*.wav||");
        fresh.OnApply();
        EXPECT_EQ(sound, c.result) << c.answer;
    }
    startDirectory = saved;
}

} // namespace
