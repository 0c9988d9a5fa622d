#pragma once

#include "editor/ObjectsBrowserTreeCtrl.h"
#include "editor/WindowPosition.h"
#include "engine/String.h"
#include "platform/app/Dialog.h"
#include "platform/app/ImageList.h"
#include "platform/app/Menu.h"

#include <list>
#include <memory>
#include <vector>

class CCreateGameElementDialog;
class CInputDialog;
class InputDialogSerializer;
class Object;

class CObjectSettingsDialog;

// One open settings dialog and what it edits. A nested dialog (a child object's) names the record it was
// opened from, so it closes when that one is rebuilt.
struct SettingsDialogRecord {
    CObjectSettingsDialog* browser = nullptr;
    std::unique_ptr<InputDialogSerializer> serializer;
    Object* object = nullptr;
    std::unique_ptr<CInputDialog> dialog;
    String name;
    SettingsDialogRecord* parent = nullptr;

    ~SettingsDialogRecord();
};

// The objects browser: the Cast in a tree of folders taken from the group part of each name. A double click
// opens an object's settings dialog; the menus send the game state its commands.
class CObjectSettingsDialog : public CDialog
{
public:
    static constexpr int ID_TREE = 1017;
    static constexpr int ID_LOAD = 167;
    static constexpr int ID_SAVE = 57603;
    static constexpr int ID_IMPORT = 170;
    static constexpr int ID_EXPORT = 171;
    static constexpr int ID_CLOSE = 57602;
    static constexpr int ID_CREATE_FOLDER = 175;
    static constexpr int ID_CREATE_GAME_ELEMENT = 177;

    CObjectSettingsDialog();
    ~CObjectSettingsDialog() override;

    void FillTree();
    HTREEITEM InsertItem(const String& folderPath, const String& text, int image, Object* object);
    HTREEITEM FindOrCreateFolder(const String& path);
    void SelectObject(Object* object);
    // Opens the object's settings dialog, in the place of one already open for it. A dialog opening the
    // settings of its child object names itself as the opener.
    void OpenSettings(Object* object, const char* name, CInputDialog* opener = nullptr);
    // Closes every settings dialog of the object and the dialogs opened from them.
    void CloseSettings(Object* object);
    // A command changed the object (every object when null): its dialogs show what it holds now, built
    // again in their places where its listing changed shape.
    void RefreshSettings(Object* object);
    static void ApplySettings(void* record);

    ObjectsBrowserTreeCtrl& GetTree() { return tree; }
    const CImageList& GetImageList() const { return imageList; }
    CCreateGameElementDialog* GetCreateDialog() const { return createDialog.get(); }
    const std::list<std::unique_ptr<SettingsDialogRecord>>& GetSettingsDialogs() const { return settingsDialogs; }

    bool OnInitDialog() override;
    bool OnCommand(int commandId, int code) override;
    bool OnNotify(int idArg, NMHDR* header) override;
    void OnWindowPosChanged(int x, int y, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnDestroy() override;

private:
    void LoadIcons();
    // Closes the dialog of the record and of every record opened from it, deleting them after the event.
    void CloseRecord(std::list<std::unique_ptr<SettingsDialogRecord>>::iterator record);
    void SendWithSelection(const char* command);

    ObjectsBrowserTreeCtrl tree;
    WindowPosition windowPosition;
    CImageList imageList;
    std::vector<CBitmap> iconBitmaps;
    std::list<std::unique_ptr<SettingsDialogRecord>> settingsDialogs;
    std::unique_ptr<CCreateGameElementDialog> createDialog;
    CMenu browserMenu;
    bool restored = false;
};
