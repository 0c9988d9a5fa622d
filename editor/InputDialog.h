#pragma once

#include "editor/ScrollDialog.h"
#include "engine/String.h"

#include <memory>
#include <vector>

class CObjectSettingsDialog;
class Color;
class Object;
class ParameterInput;
class Quaternion;
class Vector3;

// The settings dialog of one object: rows made at run time, one per listed value, laid out in columns of
// 280 pixels. Apply copies every control into its target and calls the opener back; Enter applies.
class CInputDialog : public CScrollDialog
{
public:
    static constexpr int ID_OK = 1002;
    static constexpr int ID_APPLY = 1003;
    static constexpr int ID_AUTO_UPDATE = 1052;
    // Below the buttons: the values that the last apply could not give the object.
    static constexpr int ID_NOT_KEPT = 1053;

    using ApplyCallback = void (*)(void* userData);

    CInputDialog();
    ~CInputDialog() override;

    void AddFloat(const char* label, float* target, const char* format);
    void AddInt(const char* label, int* target, const char* format);
    void AddBool(const char* label, bool* target);
    void AddString(const char* label, String* target);
    void AddComboBox(const char* label, int* target, const std::vector<String>& items);
    void AddColor(const char* label, Color* target);
    void AddVector(const char* label, Vector3* target);
    void AddQuaternion(const char* label, Quaternion* target);
    void AddFilename(const char* label, String* target, const char* filter);
    void AddButton(const char* label, const char* caption, Object* object, const char* name);
    void AddTitle(const char* text);

    void SetApplyCallback(ApplyCallback callback, void* userData);
    void SetOwner(CObjectSettingsDialog* newOwner) { owner = newOwner; }
    void OnApply();
    // After an apply: the rows show their targets again, and the note names the fields whose text was no
    // number of their kind and the values the object refused (empty when all were taken).
    void ShowHeldValues(const std::vector<String>& refused);
    void Layout();
    void NewColumn();
    // The id for the next control a row makes.
    int TakeControlId() { return nextControlId++; }

    bool OnInitDialog() override;
    bool OnCommand(int commandId, int code) override;
    bool OnNotify(int idArg, NMHDR* header) override;
    void OnSetFocus() override;

    int GetNextRowTop() const { return nextRowTop; }
    int GetColumnLeft() const { return columnLeft; }
    int GetContentWidth() const { return contentWidth; }
    int GetTallestColumn() const { return tallestColumn; }

private:
    enum ButtonKind { COLOR_CHOOSER = 1, VECTOR = 2, FILE_CHOOSER = 3, CHILD_SETTINGS = 4, QUATERNION = 5 };
    struct ButtonRecord {
        int controlId;
        int kind;
        ParameterInput* row;
    };

    // Makes the row at the next place; its button's id is taken before the row takes its ids.
    template <class Row, class... Arguments> Row* MakeRow(int buttonKind, int buttonOffset, Arguments... arguments);
    // Moves the next place down by the row's height and lays the dialog out again.
    void Advance(int height);
    void ChooseColor(ParameterInput* row);
    void ChooseFile(ParameterInput* row);

    std::vector<std::unique_ptr<ParameterInput>> rows;
    int columnLeft = 20;
    int nextRowTop = 5;
    int contentWidth = 280;
    int tallestColumn = 0;
    int nextControlId = 20000;
    ApplyCallback applyCallback = nullptr;
    void* applyUserData = nullptr;
    std::vector<ButtonRecord> buttonRecords;
    CObjectSettingsDialog* owner = nullptr;
    // The labels of the rows whose text the last apply refused.
    std::vector<String> refusedTexts;
    int noteLines = 1; // the refusal note, wrapped to the dialog's width
};

// The start-directory form of a path the file chooser returned: relative to the start directory when it
// lies below it (the prefix compared exactly), with "\" separators as the settings files keep them.
String RelativeToStartDirectory(const String& chosenPath, const String& startDirectory);
