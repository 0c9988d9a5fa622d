#pragma once

#include "engine/String.h"

#include <memory>
#include <vector>

class CButton;
class CComboBox;
class CEdit;
class CInputDialog;
class CSliderCtrl;
class CStatic;
class CWnd;
class Color;
class Object;
class OrientationControl;
class Quaternion;
class Vector3;

// One row of a settings dialog: the controls that show and edit one value, bound to a target of the value's
// type. A row creates its controls at (x, y) of the dialog's client area, each with the dialog's next
// control id, and shows its value at once.
class ParameterInput
{
public:
    virtual ~ParameterInput();
    // Control contents into the target; false when a field's text was refused (that part of the target stays).
    virtual bool ReadControl() { return true; }
    // Target into the control contents.
    virtual void WriteControl() {}
    // Destroys the row's windows in the order they were made.
    virtual void DestroyControls();
    const String& GetLabel() const { return label; }

protected:
    ParameterInput(CInputDialog* dialog, int x, int y, const char* label = "")
        : dialog(dialog), x(x), y(y), label(label)
    {
    }
    CStatic* AddStatic(const String& text, int left, int top, int right, int bottom, int kind = 0);
    CEdit* AddEdit(int left, int top, int right, int bottom);
    CButton* AddButton(const String& text, int left, int top, int right, int bottom, int kind = 0);

    CInputDialog* dialog;
    int x;
    int y;
    String label;
    std::vector<std::unique_ptr<CWnd>> controls;
};

// Number texts: at most the first 48 characters are read; trailing zeros (and then a point) are stripped.
String StripNumberText(const String& text);
// The text, after "," became ".", wholly a finite decimal float that the float holds to the digits typed
// (blanks around it allowed); false leaves the value as it was.
bool ReadFloatText(const String& text, float& value);
// The text wholly a decimal int within the int's range (blanks around it allowed); false leaves the value.
bool ReadIntText(const String& text, int& value);

class ParameterInputFloat : public ParameterInput
{
public:
    ParameterInputFloat(CInputDialog* dialog, int x, int y, const char* label, float* target, const char* format);
    bool ReadControl() override;
    void WriteControl() override;

private:
    CEdit* edit;
    float* target;
    String format;
    String shown; // the text the value was last shown with
};

class ParameterInputInt : public ParameterInput
{
public:
    ParameterInputInt(CInputDialog* dialog, int x, int y, const char* label, int* target, const char* format);
    bool ReadControl() override;
    void WriteControl() override;

private:
    CEdit* edit;
    int* target;
    String format;
};

class ParameterInputBool : public ParameterInput
{
public:
    ParameterInputBool(CInputDialog* dialog, int x, int y, const char* label, bool* target);
    bool ReadControl() override;
    void WriteControl() override;

private:
    CButton* box;
    bool* target;
};

class ParameterInputString : public ParameterInput
{
public:
    ParameterInputString(CInputDialog* dialog, int x, int y, const char* label, String* target);
    bool ReadControl() override;
    void WriteControl() override;

private:
    CEdit* edit;
    String* target;
};

class ParameterInputComboBox : public ParameterInput
{
public:
    ParameterInputComboBox(CInputDialog* dialog, int x, int y, const char* label, int* target,
                           const std::vector<String>& items);
    bool ReadControl() override;
    void WriteControl() override;

private:
    CComboBox* combo;
    int* target;
};

class ParameterInputColor : public ParameterInput
{
public:
    ParameterInputColor(CInputDialog* dialog, int x, int y, const char* label, Color* target);
    bool ReadControl() override;
    void WriteControl() override;
    Color* GetTarget() const { return target; }

private:
    CEdit* fields[3];
    CSliderCtrl* alpha = nullptr;
    Color* target;
};

class ParameterInputVector : public ParameterInput
{
public:
    ParameterInputVector(CInputDialog* dialog, int x, int y, const char* label, Vector3* target);
    bool ReadControl() override;
    void WriteControl() override;

private:
    CEdit* fields[3];
    Vector3* target;
};

class ParameterInputQuaternion : public ParameterInput
{
public:
    ParameterInputQuaternion(CInputDialog* dialog, int x, int y, const char* label, Quaternion* target);
    bool ReadControl() override;
    void WriteControl() override;

private:
    CEdit* fields[4];
    OrientationControl* orientation;
    Quaternion* target;
};

// A child object shown as a button that opens its own dialog.
class ParameterInputButton : public ParameterInput
{
public:
    ParameterInputButton(CInputDialog* dialog, int x, int y, const char* label, const char* caption, Object* object,
                         const char* name);
    Object* GetObject() const { return object; }
    const String& GetName() const { return name; }

private:
    Object* object;
    String name;
};

// A section title.
class ParameterInputSpacer : public ParameterInput
{
public:
    ParameterInputSpacer(CInputDialog* dialog, int x, int y, const char* title);
};

class ParameterInputFilename : public ParameterInput
{
public:
    ParameterInputFilename(CInputDialog* dialog, int x, int y, const char* label, String* target, const char* filter);
    bool ReadControl() override;
    void WriteControl() override;
    void DestroyControls() override;
    const String& GetFilter() const { return filter; }
    String* GetTarget() const { return target; }

private:
    CEdit* edit;
    String* target;
    String filter;
};
