#include "editor/ParameterInput.h"

#include "editor/InputDialog.h"
#include "editor/OrientationControl.h"
#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "platform/app/Controls.h"

#include <cmath>
#include <cstdio>

namespace
{

constexpr size_t NUMBER_TEXT_LIMIT = 48;
constexpr size_t FREE_TEXT_LIMIT = 998;
constexpr size_t FORMAT_LIMIT = 51;
constexpr int ALPHA_STEPS = 1000000;

String NumberText(const CEdit* edit)
{
    return String(edit->GetWindowText().substr(0, NUMBER_TEXT_LIMIT));
}

String FreeText(const CEdit* edit)
{
    return String(edit->GetWindowText().substr(0, FREE_TEXT_LIMIT));
}

String FloatText(float value)
{
    return StripNumberText(FormatString("%f", value));
}

void ReadFloatField(const CEdit* edit, float& value)
{
    ReadFloatText(NumberText(edit), value);
}

} // namespace

String StripNumberText(const String& text)
{
    String stripped = text;
    while (stripped.size() > 1 && stripped.back() == '0')
        stripped.pop_back();
    if (!stripped.empty() && stripped.back() == '.')
        stripped.pop_back();
    return stripped;
}

bool ReadFloatText(const String& text, float& value)
{
    String decimal = text;
    for (char& c : decimal) {
        if (c == ',')
            c = '.';
    }
    float read = 0.0f;
    // "nan", "inf" and numbers beyond the float's range scan too, but no setting can hold them.
    if (sscanf(decimal.c_str(), "%f", &read) != 1 || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

ParameterInput::~ParameterInput() = default;

void ParameterInput::DestroyControls()
{
    for (auto& control : controls)
        control->DestroyWindow();
}

CStatic* ParameterInput::AddStatic(const String& text, int left, int top, int right, int bottom, int kind)
{
    auto label = std::make_unique<CStatic>();
    label->Create(dialog, dialog->TakeControlId(), text, RECT{x + left, y + top, x + right, y + bottom},
                  CStatic::Kind(kind));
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
    : ParameterInput(dialog, x, y), target(target), format(String(format).substr(0, FORMAT_LIMIT))
{
    AddStatic(label, 0, 0, 170, 16);
    edit = AddEdit(180, 0, 240, 16);
    WriteControl();
}

void ParameterInputFloat::ReadControl()
{
    ReadFloatField(edit, *target);
}

void ParameterInputFloat::WriteControl()
{
    edit->SetWindowText(StripNumberText(FormatString(format.c_str(), *target)));
}

ParameterInputInt::ParameterInputInt(CInputDialog* dialog, int x, int y, const char* label, int* target,
                                     const char* format)
    : ParameterInput(dialog, x, y), target(target), format(String(format).substr(0, FORMAT_LIMIT))
{
    AddStatic(label, 0, 0, 170, 16);
    edit = AddEdit(180, 0, 240, 16);
    WriteControl();
}

void ParameterInputInt::ReadControl()
{
    int read = 0;
    if (sscanf(NumberText(edit).c_str(), "%d", &read) == 1)
        *target = read;
}

void ParameterInputInt::WriteControl()
{
    edit->SetWindowText(FormatString(format.c_str(), *target));
}

ParameterInputBool::ParameterInputBool(CInputDialog* dialog, int x, int y, const char* label, bool* target)
    : ParameterInput(dialog, x, y), target(target)
{
    box = AddButton(label, 0, 0, 240, 16, CButton::CHECK_BOX);
    box->SetLeftText(true);
    WriteControl();
}

void ParameterInputBool::ReadControl()
{
    *target = box->GetCheck();
}

void ParameterInputBool::WriteControl()
{
    box->SetCheck(*target);
}

ParameterInputString::ParameterInputString(CInputDialog* dialog, int x, int y, const char* label, String* target)
    : ParameterInput(dialog, x, y), target(target)
{
    AddStatic(label, 0, 0, 110, 20);
    edit = AddEdit(120, 0, 240, 20);
    WriteControl();
}

void ParameterInputString::ReadControl()
{
    *target = FreeText(edit);
}

void ParameterInputString::WriteControl()
{
    edit->SetWindowText(*target);
}

ParameterInputComboBox::ParameterInputComboBox(CInputDialog* dialog, int x, int y, const char* label, int* target,
                                               const std::vector<String>& items)
    : ParameterInput(dialog, x, y), target(target)
{
    AddStatic(label, 0, 5, 170, 21);
    auto box = std::make_unique<CComboBox>();
    box->Create(dialog, dialog->TakeControlId(), RECT{x + 80, y, x + 240, y + 200});
    for (const String& item : items)
        box->AddString(item);
    combo = box.get();
    controls.push_back(std::move(box));
    WriteControl();
}

void ParameterInputComboBox::ReadControl()
{
    *target = combo->GetCurSel();
}

void ParameterInputComboBox::WriteControl()
{
    combo->SetCurSel(*target);
}

ParameterInputColor::ParameterInputColor(CInputDialog* dialog, int x, int y, const char* label, Color* target)
    : ParameterInput(dialog, x, y), target(target)
{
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
        slider->SetRange(0, ALPHA_STEPS);
        alpha = slider.get();
        controls.push_back(std::move(slider));
    }
    WriteControl();
}

void ParameterInputColor::ReadControl()
{
    ReadFloatField(fields[0], target->r);
    ReadFloatField(fields[1], target->g);
    ReadFloatField(fields[2], target->b);
    if (alpha && target->HasAlpha())
        target->a = float(alpha->GetPos()) * 0.000001f;
}

void ParameterInputColor::WriteControl()
{
    fields[0]->SetWindowText(FloatText(target->r));
    fields[1]->SetWindowText(FloatText(target->g));
    fields[2]->SetWindowText(FloatText(target->b));
    if (alpha && target->HasAlpha())
        alpha->SetPos(int(target->a * float(ALPHA_STEPS)));
}

ParameterInputVector::ParameterInputVector(CInputDialog* dialog, int x, int y, const char* label, Vector3* target)
    : ParameterInput(dialog, x, y), target(target)
{
    AddButton(label, 0, 0, 240, 50, CButton::GROUP_BOX);
    fields[0] = AddEdit(10, 20, 70, 36);
    fields[1] = AddEdit(75, 20, 135, 36);
    fields[2] = AddEdit(140, 20, 200, 36);
    AddButton(">", 214, 20, 230, 36)->EnableWindow(false);
    WriteControl();
}

void ParameterInputVector::ReadControl()
{
    ReadFloatField(fields[0], target->x);
    ReadFloatField(fields[1], target->y);
    ReadFloatField(fields[2], target->z);
}

void ParameterInputVector::WriteControl()
{
    fields[0]->SetWindowText(FloatText(target->x));
    fields[1]->SetWindowText(FloatText(target->y));
    fields[2]->SetWindowText(FloatText(target->z));
}

ParameterInputQuaternion::ParameterInputQuaternion(CInputDialog* dialog, int x, int y, const char* label,
                                                   Quaternion* target)
    : ParameterInput(dialog, x, y), target(target)
{
    AddButton(label, 0, 0, 240, 110, CButton::GROUP_BOX);
    for (int i = 0; i < 4; ++i) {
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

void ParameterInputQuaternion::ReadControl()
{
    *target = orientation->rotation;
}

void ParameterInputQuaternion::WriteControl()
{
    const float parts[] = {target->w, target->x, target->y, target->z};
    for (int i = 0; i < 4; ++i)
        fields[i]->SetWindowText(FloatText(parts[i]));
    orientation->rotation = *target;
}

ParameterInputButton::ParameterInputButton(CInputDialog* dialog, int x, int y, const char* label, const char* caption,
                                           Object* object, const char* name)
    : ParameterInput(dialog, x, y), object(object), name(name)
{
    AddStatic(label, 0, 2, 170, 18);
    AddButton(caption, 180, 0, 240, 20);
}

ParameterInputSpacer::ParameterInputSpacer(CInputDialog* dialog, int x, int y, const char* title)
    : ParameterInput(dialog, x, y)
{
    AddStatic("", 0, 0, 240, 20, CStatic::WHITE_FRAME);
    AddStatic(title, 1, 1, 238, 18, CStatic::CENTERED);
}

ParameterInputFilename::ParameterInputFilename(CInputDialog* dialog, int x, int y, const char* label, String* target,
                                               const char* filter)
    : ParameterInput(dialog, x, y), target(target), filter(filter)
{
    AddButton(label, 0, 0, 240, 50, CButton::GROUP_BOX);
    edit = AddEdit(10, 20, 200, 40);
    AddButton(">", 214, 20, 230, 40);
    WriteControl();
}

void ParameterInputFilename::ReadControl()
{
    *target = FreeText(edit);
}

void ParameterInputFilename::WriteControl()
{
    edit->SetWindowText(*target);
}

void ParameterInputFilename::DestroyControls()
{
    ParameterInput::DestroyControls();
    filter.clear();
}
