/*
 * Keeps a menu as a vector of items, where an item with a popup pointer stands for a whole nested
 * menu, so FindText and EnableMenuItem recurse through those pointers. LoadMenu fills each pop-up
 * first, links it at the end of the bar, then takes ownership of it.
 */
#include "platform/app/Menu.h"

void CMenu::LoadMenu(const std::vector<PopupEntry>& table)
{
    for (const PopupEntry& popupEntry : table) {
        auto popup = std::make_unique<CMenu>();
        for (const Entry& entry : popupEntry.items) {
            if (entry.separator) {
                popup->AppendSeparator();
            } else {
                popup->AppendMenu(entry.text, entry.id, entry.enabled);
            }
        }
        InsertPopup(GetMenuItemCount(), popupEntry.title, popup.get());
        // The item holds a raw pointer. Moving the unique_ptr leaves the pop-up at the same
        // address, so that pointer stays good while ownPopups lives.
        ownPopups.push_back(std::move(popup));
    }
}

void CMenu::AppendMenu(const std::string& text, int id, bool enabled)
{
    items.push_back(Item{text, id, enabled, false, nullptr});
}

void CMenu::AppendSeparator()
{
    items.push_back(Item{"", 0, false, true, nullptr});
}

void CMenu::InsertPopup(int position, const std::string& text, CMenu* popup)
{
    // Positions are clamped: with 3 items, -1 inserts at 0 and 9 appends at 3.
    position = position < 0 ? 0 : (position > GetMenuItemCount() ? GetMenuItemCount() : position);
    items.insert(items.begin() + position, Item{text, 0, true, false, popup});
}

CMenu* CMenu::GetSubMenu(int position) const
{
    return position >= 0 && position < GetMenuItemCount() ? items[position].popup : nullptr;
}

bool CMenu::FindText(int id, std::string& text) const
{
    for (const Item& item : items) {
        if (item.popup) {
            if (item.popup->FindText(id, text)) {
                return true;
            }
        } else if (!item.separator && item.id == id) {
            text = item.text;
            return true;
        }
    }
    return false;
}

void CMenu::EnableMenuItem(int id, bool enable)
{
    for (Item& item : items) {
        if (item.popup) {
            item.popup->EnableMenuItem(id, enable);
        } else if (!item.separator && item.id == id) {
            // The walk goes on after a match, so further items with the same id change too;
            // FindText stops at its first.
            item.enabled = enable;
        }
    }
}
