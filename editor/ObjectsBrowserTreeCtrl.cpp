#include "editor/ObjectsBrowserTreeCtrl.h"

#include "engine/Debug.h"
#include "engine/MainProgram.h"
#include "engine/Object.h"
#include "platform/app/CommonDialogs.h"
#include "platform/app/Menu.h"
#include "platform/app/Overlay.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr unsigned NO_CHARACTER = 0xFFFFFFFF;

// The UTF-8 character at the position, which moves past it; NO_CHARACTER for a byte that starts none.
unsigned NextCharacter(const std::string& text, size_t& at)
{
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0)
        return NO_CHARACTER;
    unsigned character = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i, ++at) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return NO_CHARACTER;
        character = character << 6 | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    return character;
}

std::string Utf8(unsigned character)
{
    std::string text;
    if (character < 0x80) {
        text += char(character);
    } else if (character < 0x800) {
        text += char(0xC0 | character >> 6);
        text += char(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += char(0xE0 | character >> 12);
        text += char(0x80 | (character >> 6 & 0x3F));
        text += char(0x80 | (character & 0x3F));
    } else {
        text += char(0xF0 | character >> 18);
        text += char(0x80 | (character >> 12 & 0x3F));
        text += char(0x80 | (character >> 6 & 0x3F));
        text += char(0x80 | (character & 0x3F));
    }
    return text;
}

// The settings files write a name between double quotes, unescaped, one line a value; the editor shows it in
// its font. The characters of the text that either cannot keep, each named once; a U+FFFD that the field holds
// for a character it could not take is named as that character.
std::string UnkeptCharacters(const std::string& text)
{
    const std::string REPLACEMENT = Utf8(0xFFFD);
    std::vector<unsigned> replaced = Overlay::ReplacedCharacters();
    int stoodIn = 0;
    for (size_t at = text.find(REPLACEMENT); at != std::string::npos; at = text.find(REPLACEMENT, at + 1))
        ++stoodIn;
    int nextReplaced = int(replaced.size()) - stoodIn;
    std::string named;
    std::vector<unsigned> seen;
    for (size_t at = 0; at < text.size();) {
        size_t start = at;
        unsigned character = NextCharacter(text, at);
        std::string shown = text.substr(start, at - start);
        if (character == 0xFFFD && nextReplaced++ >= 0) {
            character = replaced[nextReplaced - 1];
            shown = Utf8(character);
        }
        bool kept = character != NO_CHARACTER && character != '"' && character >= 0x20 && character != 0x7F &&
                    Overlay::CanDraw(character);
        if (kept || std::find(seen.begin(), seen.end(), character) != seen.end())
            continue;
        seen.push_back(character);
        shown = character >= 0x20 && character != 0x7F && character != NO_CHARACTER ? shown + " " : "";
        String code = character == NO_CHARACTER ? FormatString("byte 0x%02X", static_cast<unsigned char>(text[start]))
                                                : FormatString("(U+%04X)", character);
        named += (named.empty() ? "" : ", ") + shown;
        named += code;
    }
    return named;
}

} // namespace

ObjectsBrowserTreeCtrl::ObjectsBrowserTreeCtrl()
{
    contextMenu.LoadMenu({{"",
                           {{"Copy Settings", ID_COPY_SETTINGS},
                            {"Paste Settings", ID_PASTE_SETTINGS},
                            {"", 0, false, true},
                            {"Clone", ID_CLONE, false},
                            {"Delete", ID_DELETE}}}});
}

Object* ObjectsBrowserTreeCtrl::GetSelectedObject() const
{
    return reinterpret_cast<Object*>(GetItemData(GetSelectedItem()));
}

bool ObjectsBrowserTreeCtrl::OnCommand(int commandId, int code)
{
    const char* command = commandId == ID_COPY_SETTINGS    ? "copy settings"
                          : commandId == ID_PASTE_SETTINGS ? "paste settings"
                          : commandId == ID_CLONE          ? "clone object"
                          : commandId == ID_DELETE         ? "delete object"
                                                           : nullptr;
    if (!command)
        return CTreeCtrlX::OnCommand(commandId, code);
    // A folder stands for no object: nothing is sent for it.
    if (Object* object = GetSelectedObject()) {
        std::string text = GetItemText(GetSelectedItem());
        MainProgram::Instance()->Command(command, object, text.data());
    }
    return true;
}

// The pressed item is selected first, as tree views do: the menu's commands act on the item it was opened on,
// which is the one that shows highlighted.
void ObjectsBrowserTreeCtrl::OnRButtonDown(unsigned, POINT point)
{
    if (HTREEITEM item = HitTest(point))
        SelectItem(item);
}

void ObjectsBrowserTreeCtrl::OnContextMenu(POINT screen)
{
    POINT origin = ClientToScreen(POINT{0, 0});
    HTREEITEM item = HitTest(POINT{screen.x - origin.x, screen.y - origin.y});
    if (!item)
        return;
    int chosen = TrackPopupMenu(*contextMenu.GetSubMenu(0), screen);
    if (chosen)
        OnCommand(chosen, 0);
}

void ObjectsBrowserTreeCtrl::OnBeginLabelEdit(HTREEITEM)
{
    LimitEditText(LABEL_LIMIT);
}

bool ObjectsBrowserTreeCtrl::OnEndLabelEdit(HTREEITEM item, const std::string& text)
{
    if (text.empty()) {
        DebugMessageBox("name is empty");
        return false;
    }
    if (static_cast<int>(text.size()) > GetEditLimit()) {
        DebugMessageBox("name is longer than %d characters", GetEditLimit());
        return false;
    }
    std::string unkept = UnkeptCharacters(text);
    if (!unkept.empty()) {
        DebugMessageBox("name holds characters that the settings file or the editor cannot keep: %s", unkept.c_str());
        return false;
    }
    Object* object = reinterpret_cast<Object*>(GetItemData(item));
    // Folders live only in the tree: their names change there alone.
    if (!object)
        return true;
    TVITEM edited{item, text.c_str()};
    return MainProgram::Instance()->Command("rename object", object, &edited) != 0;
}
