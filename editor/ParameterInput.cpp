/*
 * Builds the inputs of a settings dialog and moves values between their controls and the variables
 * being edited. An input with a target fills its controls through WriteControl in its constructor,
 * and ReadControl later carries the edits back, returning false when a text is refused. Targets
 * are held by pointer, so the edited variables must outlive the input. Number and free texts are
 * checked in full before their variable is written, so a refused field leaves its value as it was.
 */
#include "editor/ParameterInput.h"

#include "editor/InputDialog.h"
#include "editor/OrientationControl.h"
#include "editor/UnkeptCharacters.h"
#include "engine/Color.h"
#include "engine/Debug.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "platform/app/Controls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr size_t NUMBER_TEXT_LIMIT = 48;
constexpr size_t FREE_TEXT_LIMIT = 998;
constexpr size_t FORMAT_LIMIT = 51;
// The slider holds alpha in millionths: 0.25 is position 250000, and ReadControl multiplies it by
// 0.000001 to get 0.25 back.
constexpr int ALPHA_STEPS = 1000000;

String NumberText(const CEdit* edit)
{
    return String(edit->GetWindowText().substr(0, NUMBER_TEXT_LIMIT));
}

// The field's text into the value, unless it holds a character that the settings file or the field cannot keep
// (an emoji, which the field holds as U+FFFD): then a box names it and the value stays.
bool ReadFreeText(const CEdit* edit, const String& label, String& value)
{
    String text = String(edit->GetWindowText().substr(0, FREE_TEXT_LIMIT));
    std::string unkept = UnkeptCharacters(text);
    if (!unkept.empty()) {
        DebugMessageBox("%s holds characters that the settings file or the editor cannot keep: %s", label.c_str(),
                        unkept.c_str());
        return false;
    }
    value = text;
    return true;
}

String FloatText(float value)
{
    // "%f" gives six decimals, so 0.5 is printed as "0.500000" and shown as "0.5".
    return StripNumberText(FormatString("%f", value));
}

bool ReadFloatField(const CEdit* edit, float& value)
{
    return ReadFloatText(NumberText(edit), value);
}

// A colour's components lie between 0 and 1.
bool ReadComponentField(const CEdit* edit, float& value)
{
    // Read into a local first, so that a number outside the range does not reach the value.
    float read = 0.0f;
    if (!ReadFloatField(edit, read) || read < 0.0f || read > 1.0f)
        return false;
    value = read;
    return true;
}

// The digits of the number before its exponent, from the first that is not 0.
int SignificantDigits(const char* text)
{
    // Zeros count only after the first other digit: "0.0250" has 3 digits, "1.50e3" has 3 and
    // "0.00" has none.
    int digits = 0;
    for (; *text && *text != 'e' && *text != 'E'; ++text) {
        if (isdigit(static_cast<unsigned char>(*text)) && (digits > 0 || *text != '0'))
            ++digits;
    }
    return digits;
}

// Whether the float gives back the typed number to as many digits as were typed (99999999999 becomes
// 99999997952, 16777217 becomes 16777216: refused).
bool HeldToTheDigitsTyped(const char* text, float value)
{
    // Both numbers are printed with the same count of digits and compared as text. "0.1" passes,
    // as its float also prints as 1e-01, while "1e-60" fails because the float became 0. Past 17
    // digits a double tells nothing more about the typed number.
    int digits = std::min(SignificantDigits(text), 17);
    // A typed zero has no digits to compare, and the precision of digits - 1 would be negative.
    if (digits == 0)
        return true;
    char typed[40];
    char held[40];
    snprintf(typed, sizeof(typed), "%.*e", digits - 1, strtod(text, nullptr));
    snprintf(held, sizeof(held), "%.*e", digits - 1, double(value));
    return strcmp(typed, held) == 0;
}

// Blanks around a number are no part of it.
bool OnlyBlanksFrom(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text == '\0';
}

} // namespace

// Shortens a printed decimal: "2.500000" becomes "2.5" and "3.000000" becomes "3". The text must
// have a decimal point, since "100" would come out as "1".
String StripNumberText(const String& text)
{
    String stripped = text;
    // At least one character is kept, so a lone "0" survives.
    while (stripped.size() > 1 && stripped.back() == '0')
        stripped.pop_back();
    if (!stripped.empty() && stripped.back() == '.')
        stripped.pop_back();
    return stripped;
}

bool ReadFloatText(const String& text, float& value)
{
    String decimal = text;
    // A comma is taken as the decimal point, so "1,5" reads as 1.5.
    for (char& c : decimal) {
        if (c == ',')
            c = '.';
    }
    // Only decimal notation: the reader would also take hexadecimal numbers, "inf" and "nan".
    if (decimal.find_first_not_of("0123456789+-.eE \t") != String::npos)
        return false;
    char* end = nullptr;
    float read = strtof(decimal.c_str(), &end);
    // Refused are a text with no number at its start ("-"), one with more after the number
    // ("1.2.3"), one too large for a float ("1e99") and one the float cannot hold to its typed
    // digits.
    if (end == decimal.c_str() || !OnlyBlanksFrom(end) || !std::isfinite(read) ||
        !HeldToTheDigitsTyped(decimal.c_str(), read))
        return false;
    value = read;
    return true;
}

bool ReadIntText(const String& text, int& value)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    // The reader would skip line breaks as blanks and take a sign with nothing after it as 0.
    if (!isdigit(static_cast<unsigned char>(begin[*begin == '-' || *begin == '+' ? 1 : 0])))
        return false;
    // The reader sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    // Read wider than int so that 3000000000 arrives intact and is refused by the range check, not
    // wrapped.
    long long read = strtoll(begin, &end, 10);
    if (errno == ERANGE || read < INT_MIN || read > INT_MAX || !OnlyBlanksFrom(end))
        return false;
    value = int(read);
    return true;
}

ParameterInput::~ParameterInput() = default;

// Destroys the windows only. The control objects stay in the list, so the pointers that the inputs
// keep to them remain valid until the input itself goes.
void ParameterInput::DestroyControls()
{
    for (auto& control : controls)
        control->DestroyWindow();
}

// The rectangle is relative to the input's own corner. The list owns the control and the returned
// pointer is only borrowed, as in AddEdit and AddButton below.
CStatic* ParameterInput::AddStatic(const String& text, int left, int top, int right, int bottom, int kind)
{
    auto label = std::make_unique<CStatic>();
    label->Create(dialog, dialog->TakeControlId(), text, RECT{x + left, y + top, x + right, y + bottom},
                  CStatic::Kind(kind));
    // Taken before the move, which leaves the local pointer empty.
    CStatic* made = label.get();
    controls.push_back(std::move(label));
    return made;
}

CEdit* ParameterInput::AddEdit(int left, int top, int right, int bottom)
{
    auto edit = std::make_unique<CEdit>();
    edit->Create(dialog, dialog->TakeControlId(), RECT{x + left, y + top, x + right, y + bottom});
    CEdit* made = edit.get();
    controls.push_back(std::move(edit));
    return made;
}

CButton* ParameterInput::AddButton(const String& text, int left, int top, int right, int bottom, int kind)
{
    auto button = std::make_unique<CButton>();
    button->Create(dialog, dialog->TakeControlId(), text, RECT{x + left, y + top, x + right, y + bottom},
                   CButton::Kind(kind));
    CButton* made = button.get();
    controls.push_back(std::move(button));
    return made;
}

ParameterInputFloat::ParameterInputFloat(CInputDialog* dialog, int x, int y, const char* label, float* target,
                                         const char* format)
    : ParameterInput(dialog, x, y, label), target(target), format(String(format).substr(0, FORMAT_LIMIT))
{
    AddStatic(label, 0, 0, 170, 16);
    edit = AddEdit(180, 0, 240, 16);
    WriteControl();
}

// With a format of "%.2f", 0.123456 is shown as "0.12". Reading that text back would cut the value
// to 0.12 although nobody touched the field.
bool ParameterInputFloat::ReadControl()
{
    // A field shown with fewer digits than its value holds keeps the value until its text is edited.
    if (NumberText(edit) == shown)
        return true;
    return ReadFloatField(edit, *target);
}

void ParameterInputFloat::WriteControl()
{
    // The text is remembered exactly as it is put in the field, since ReadControl compares the two
    // to tell whether the user edited it.
    shown = StripNumberText(FormatString(format.c_str(), *target));
    edit->SetWindowText(shown);
}

ParameterInputInt::ParameterInputInt(CInputDialog* dialog, int x, int y, const char* label, int* target,
                                     const char* format)
    : ParameterInput(dialog, x, y, label), target(target), format(String(format).substr(0, FORMAT_LIMIT))
{
    AddStatic(label, 0, 0, 170, 16);
    edit = AddEdit(180, 0, 240, 16);
    WriteControl();
}

// Needs no remembered text as the float input does: an integer printed in full reads back as the
// same number.
bool ParameterInputInt::ReadControl()
{
    return ReadIntText(NumberText(edit), *target);
}

void ParameterInputInt::WriteControl()
{
    // The zeros are not stripped here, because they are part of a whole number such as 100.
    edit->SetWindowText(FormatString(format.c_str(), *target));
}

ParameterInputBool::ParameterInputBool(CInputDialog* dialog, int x, int y, const char* label, bool* target)
    : ParameterInput(dialog, x, y, label), target(target)
{
    // The check box carries the label itself, so no separate static is made. Its text goes on the
    // left, in line with the labels of the other inputs.
    box = AddButton(label, 0, 0, 240, 16, CButton::CHECK_BOX);
    box->SetLeftText(true);
    WriteControl();
}

bool ParameterInputBool::ReadControl()
{
    *target = box->GetCheck();
    return true;
}

void ParameterInputBool::WriteControl()
{
    box->SetCheck(*target);
}

ParameterInputString::ParameterInputString(CInputDialog* dialog, int x, int y, const char* label, String* target)
    : ParameterInput(dialog, x, y, label), target(target)
{
    AddStatic(label, 0, 0, 110, 20);
    edit = AddEdit(120, 0, 240, 20);
    WriteControl();
}

// A refused text has already been reported in a box by ReadFreeText, unlike a refused number,
// which gives only the false result.
bool ParameterInputString::ReadControl()
{
    return ReadFreeText(edit, label, *target);
}

void ParameterInputString::WriteControl()
{
    edit->SetWindowText(*target);
}

ParameterInputComboBox::ParameterInputComboBox(CInputDialog* dialog, int x, int y, const char* label, int* target,
                                               const std::vector<String>& items)
    : ParameterInput(dialog, x, y, label), target(target)
{
    // Set five pixels lower than the box so that the label lines up with the text in it.
    AddStatic(label, 0, 5, 170, 21);
    auto box = std::make_unique<CComboBox>();
    // The height of 200 includes the list that drops down, not just the closed box.
    box->Create(dialog, dialog->TakeControlId(), RECT{x + 80, y, x + 240, y + 200});
    for (const String& item : items)
        box->AddString(item);
    combo = box.get();
    controls.push_back(std::move(box));
    // Comes after the items are added, since the target is an index into them and an empty list
    // has nothing to select.
    WriteControl();
}

bool ParameterInputComboBox::ReadControl()
{
    *target = combo->GetCurSel();
    return true;
}

void ParameterInputComboBox::WriteControl()
{
    combo->SetCurSel(*target);
}

ParameterInputColor::ParameterInputColor(CInputDialog* dialog, int x, int y, const char* label, Color* target)
    : ParameterInput(dialog, x, y, label), target(target)
{
    // Whether there is a slider is settled here, once, from the colour as it is now. A colour
    // without alpha gets a lower frame, 50 pixels instead of 70, and the alpha pointer is left
    // unset.
    bool withAlpha = target->HasAlpha();
    AddButton(label, 0, 0, 240, withAlpha ? 70 : 50, CButton::GROUP_BOX);
    fields[0] = AddEdit(10, 20, 70, 36);
    fields[1] = AddEdit(75, 20, 135, 36);
    fields[2] = AddEdit(140, 20, 200, 36);
    AddButton(">", 214, 20, 230, 36);
    if (withAlpha) {
        AddStatic("Alpha", 10, 42, 70, 58);
        auto slider = std::make_unique<CSliderCtrl>();
        slider->Create(dialog, dialog->TakeControlId(), RECT{x + 80, y + 40, x + 230, y + 66});
        // The range must be in place before WriteControl sets a position in millionths.
        slider->SetRange(0, ALPHA_STEPS);
        alpha = slider.get();
        controls.push_back(std::move(slider));
    }
    WriteControl();
}

bool ParameterInputColor::ReadControl()
{
    // Each component is stored on its own: with a bad green field, red and blue are still taken
    // and the result is false.
    bool taken = ReadComponentField(fields[0], target->r);
    // The read stands before "&& taken" on purpose. The other way round, one refused field would
    // keep the later ones from being read.
    taken = ReadComponentField(fields[1], target->g) && taken;
    taken = ReadComponentField(fields[2], target->b) && taken;
    // The target is asked again because the slider shows only what the colour had when the input
    // was built.
    if (alpha && target->HasAlpha())
        target->a = float(alpha->GetPos()) * 0.000001f;
    return taken;
}

void ParameterInputColor::WriteControl()
{
    fields[0]->SetWindowText(FloatText(target->r));
    fields[1]->SetWindowText(FloatText(target->g));
    fields[2]->SetWindowText(FloatText(target->b));
    // An alpha of 0.5 puts the slider at 500000.
    if (alpha && target->HasAlpha())
        alpha->SetPos(int(target->a * float(ALPHA_STEPS)));
}

ParameterInputVector::ParameterInputVector(CInputDialog* dialog, int x, int y, const char* label, Vector3* target)
    : ParameterInput(dialog, x, y, label), target(target)
{
    AddButton(label, 0, 0, 240, 50, CButton::GROUP_BOX);
    fields[0] = AddEdit(10, 20, 70, 36);
    fields[1] = AddEdit(75, 20, 135, 36);
    fields[2] = AddEdit(140, 20, 200, 36);
    AddButton(">", 214, 20, 230, 36)->EnableWindow(false);
    WriteControl();
}

// Components are taken separately, as for a colour, but any finite number is allowed, negative
// ones included.
bool ParameterInputVector::ReadControl()
{
    bool taken = ReadFloatField(fields[0], target->x);
    taken = ReadFloatField(fields[1], target->y) && taken;
    return ReadFloatField(fields[2], target->z) && taken;
}

void ParameterInputVector::WriteControl()
{
    fields[0]->SetWindowText(FloatText(target->x));
    fields[1]->SetWindowText(FloatText(target->y));
    fields[2]->SetWindowText(FloatText(target->z));
}

// The four number fields are disabled and only show the value. The rotation is edited with the
// mouse in the square control on the left.
ParameterInputQuaternion::ParameterInputQuaternion(CInputDialog* dialog, int x, int y, const char* label,
                                                   Quaternion* target)
    : ParameterInput(dialog, x, y, label), target(target)
{
    AddButton(label, 0, 0, 240, 110, CButton::GROUP_BOX);
    for (int i = 0; i < 4; ++i) {
        // The rows are 20 pixels apart with fields 16 high, so the four take up 20 to 96 inside
        // the frame of 110.
        fields[i] = AddEdit(120, 20 + 20 * i, 200, 36 + 20 * i);
        fields[i]->EnableWindow(false);
    }
    AddButton(">", 214, 20, 230, 36)->EnableWindow(false);
    auto control = std::make_unique<OrientationControl>();
    control->Create(dialog, dialog->TakeControlId(), RECT{x + 10, y + 20, x + 90, y + 100});
    orientation = control.get();
    controls.push_back(std::move(control));
    WriteControl();
}

// The value comes from the orientation control, which holds it at full precision, and not from the
// fields, whose texts are rounded to six decimals. It cannot fail.
bool ParameterInputQuaternion::ReadControl()
{
    *target = orientation->rotation;
    return true;
}

void ParameterInputQuaternion::WriteControl()
{
    // w comes first, so the fields read w, x, y, z from top to bottom.
    const float parts[] = {target->w, target->x, target->y, target->z};
    for (int i = 0; i < 4; ++i)
        fields[i]->SetWindowText(FloatText(parts[i]));
    // The control must get the value too: ReadControl reads it from there, and would otherwise put
    // the old rotation back.
    orientation->rotation = *target;
}

ParameterInputButton::ParameterInputButton(CInputDialog* dialog, int x, int y, const char* label, const char* caption,
                                           Object* object, const char* name)
    : ParameterInput(dialog, x, y, label), object(object), name(name)
{
    // There is no value to show or read here, so no WriteControl call follows. The object and name
    // are kept for use with the button.
    AddStatic(label, 0, 2, 170, 18);
    AddButton(caption, 180, 0, 240, 20);
}

ParameterInputSpacer::ParameterInputSpacer(CInputDialog* dialog, int x, int y, const char* title)
    : ParameterInput(dialog, x, y)
{
    AddStatic("", 0, 0, 240, 20, CStatic::WHITE_FRAME);
    // The title lies just inside the frame so that it does not cover the frame's edge.
    AddStatic(title, 1, 1, 238, 18, CStatic::CENTERED);
}

ParameterInputFilename::ParameterInputFilename(CInputDialog* dialog, int x, int y, const char* label, String* target,
                                               const char* filter)
    : ParameterInput(dialog, x, y, label), target(target), filter(filter)
{
    AddButton(label, 0, 0, 240, 50, CButton::GROUP_BOX);
    edit = AddEdit(10, 20, 200, 40);
    AddButton(">", 214, 20, 230, 40);
    WriteControl();
}

// The path may be typed by hand and passes the same character check as any free text. A refused
// path leaves the target unchanged.
bool ParameterInputFilename::ReadControl()
{
    return ReadFreeText(edit, label, *target);
}

void ParameterInputFilename::WriteControl()
{
    edit->SetWindowText(*target);
}

// The windows go first through the base class, then the filter is emptied, so the input cannot
// offer its file filter after this call.
void ParameterInputFilename::DestroyControls()
{
    ParameterInput::DestroyControls();
    filter.clear();
}
