#pragma once

#include <memory>
#include <string>
#include <vector>

// A menu: a bar of pop-ups, or a pop-up of items. Item texts keep their "&" mnemonics; the overlay leaves
// them out when it draws. Pop-ups made by LoadMenu belong to the menu; inserted ones stay their owner's.
class CMenu
{
public:
    struct Item {
        std::string text;
        int id = 0;
        bool enabled = true;
        bool separator = false;
        CMenu* popup = nullptr;
    };

    // A menu table: pop-ups by title, each with its items in order.
    struct Entry {
        const char* text;
        int id;
        bool enabled = true;
        bool separator = false;
    };
    struct PopupEntry {
        const char* title;
        std::vector<Entry> items;
    };
    // A bar of pop-ups, or with one nameless pop-up, a context menu.
    void LoadMenu(const std::vector<PopupEntry>& table);

    void AppendMenu(const std::string& text, int id, bool enabled = true);
    void AppendSeparator();
    void InsertPopup(int position, const std::string& text, CMenu* popup);

    int GetMenuItemCount() const { return static_cast<int>(items.size()); }
    const Item& GetItem(int position) const { return items[position]; }
    CMenu* GetSubMenu(int position) const;
    // The text of the item with the command id anywhere below this menu; false when none has it.
    bool FindText(int id, std::string& text) const;
    // Makes the items with the command id anywhere below this menu available or greyed.
    void EnableMenuItem(int id, bool enable);

private:
    std::vector<Item> items;
    std::vector<std::unique_ptr<CMenu>> ownPopups;
};
