/*
 * Runs an object's listing in one of three modes. Writing appends an entry per value and gives the
 * dialog rows that point into the entries; reading walks the same entries with a cursor and hands
 * the edited values back; refreshing walks them again and copies in what the object holds now. The
 * passes share the entry list, the cursor, the section depth and the pending hints, so they count
 * on the object listing its values in much the same order. Rewind comes before a reading pass;
 * Refresh calls it itself.
 */
#include "editor/InputDialogSerializer.h"

#include "editor/InputDialog.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Tokenizer.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr float SINGLE_PI = 3.1415925f;
constexpr size_t FILTER_TEXT_LIMIT = 499;
// Degrees come back from radians with noise in their last digits (5 shows as 5.000001): a few decimals suffice.
const char* const ANGLE_FORMAT = "%.2f";
// The ninth character tells the two markers apart: this one is no prefix of "*SECTIONEND*", so a
// prefix test for a start does not match an end.
const char* const SECTION_START = "*SECTION*";
const char* const SECTION_END = "*SECTIONEND*";

// The words of a text at blanks and tabs, or its parts at any of the delimiters; runs give no empty parts.
std::vector<String> Split(const String& text, const char* delimiters)
{
    return Tokenizer(text, delimiters).GetTokens();
}

std::vector<String> Words(const String& text)
{
    return Split(text, " \t");
}

enum class Scope { BARE, ONCE, SECTION, CHILDREN, CHILD };

Scope ScopeOf(const String& word)
{
    if (word == "once")
        return Scope::ONCE;
    if (word == "section")
        return Scope::SECTION;
    if (word == "children")
        return Scope::CHILDREN;
    if (word == "child")
        return Scope::CHILD;
    return Scope::BARE;
}

// Whether a hint given at hintDepth counts for a value at depth. Of the hints given at depth 1,
// "section" counts at depth 1, "children" at 1 and deeper, "child" at 2 alone; bare and "once"
// hints count wherever the next value stands.
bool TakesPart(Scope scope, int depth, int hintDepth)
{
    switch (scope) {
    case Scope::SECTION:
        return depth == hintDepth;
    case Scope::CHILDREN:
        return depth >= hintDepth;
    case Scope::CHILD:
        return depth == hintDepth + 1;
    default:
        return true;
    }
}

// Asked after a value is done. A "children" hint from depth 1 outlives the values of a nested
// section at depth 2 and goes when a value at depth 1 ends, which may be that nested child itself;
// "section" and "child" hints from there stay until a value ends at depth 0.
bool Expired(Scope scope, int depth, int hintDepth)
{
    switch (scope) {
    case Scope::SECTION:
    case Scope::CHILD:
        return depth < hintDepth;
    case Scope::CHILDREN:
        return depth <= hintDepth;
    default:
        return true;
    }
}

bool BeginsWith(const String& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

} // namespace

std::vector<String> ComboBoxItems(const String& hint)
{
    size_t open = hint.find('[');
    if (open == String::npos)
        return {};
    return Split(hint.substr(open), "[]");
}

String FilenameFilter(const String& hint)
{
    size_t open = hint.find('[');
    if (open == String::npos)
        return "All|*.*||";
    // "filename [Maps|*.map]" gives "Maps|*.map||". The last bracket closes the filter; a text
    // without one is used to its end.
    String rest = hint.substr(open + 1, FILTER_TEXT_LIMIT);
    size_t close = rest.rfind(']');
    if (close != String::npos)
        rest.resize(close);
    return rest + "||";
}

InputDialogSerializer::~InputDialogSerializer() = default;

DialogEntry& InputDialogSerializer::Append(int kind, const char* name)
{
    DialogEntry& entry = entries.emplace_back();
    entry.kind = kind;
    entry.name = name;
    return entry;
}

// FindEntry may move the cursor to a value listed out of order, and the walk goes on from there.
// The two counts run while refreshing alone, for LinedUp to compare with the entries.
DialogEntry* InputDialogSerializer::Take(const char* name)
{
    if (!FindEntry(name)) {
        missed += refreshing ? 1 : 0;
        return nullptr;
    }
    taken += refreshing ? 1 : 0;
    DialogEntry* entry = &*cursor;
    ++cursor;
    return entry;
}

template <class T> void InputDialogSerializer::Exchange(T& slot, T& value)
{
    if (refreshing)
        slot = value;
    else
        value = slot;
}

// Counts, switches, choices and names that the object did not take are noted; measures it may adjust itself
// (a path point dropped onto the ground) are only shown, unless it kept the one it had.
template <class T> void InputDialogSerializer::ExchangeNoted(const DialogEntry& entry, T& slot, T& value)
{
    // Compared before Exchange, which overwrites the slot and with it the value that was asked
    // for.
    if (refreshing && slot != value)
        notKept.push_back(entry.name);
    Exchange(slot, value);
}

std::vector<String> InputDialogSerializer::Refresh(Object* object)
{
    // Makes IsWriting true, so the object gives its values out while the Value methods copy them
    // into existing entries. Those methods test writing first, so this pass needs it to be off.
    refreshing = true;
    notKept.clear();
    missed = 0;
    taken = 0;
    Rewind();
    object->Serialize(this, "Unknown");
    refreshing = false;
    return notKept;
}

bool InputDialogSerializer::LinedUp() const
{
    // Section markers and child entries do not go through Take, so they are left out of the number
    // that taken has to reach. Hidden values have entries and count.
    size_t values = std::count_if(entries.begin(), entries.end(), [](const DialogEntry& entry) {
        return entry.kind != DialogEntry::CHILD && !BeginsWith(entry.name, SECTION_START) && entry.name != SECTION_END;
    });
    return missed == 0 && taken == values;
}

// A value under a "hide" hint still gets its entry, just no row, so the later passes find it and
// stay in step. Hints expire last, as the lookups above still need them.
void InputDialogSerializer::Value(const char* name, Quaternion* value)
{
    if (writing) {
        DialogEntry& entry = Append(DialogEntry::QUATERNION, name);
        entry.quaternionValue = *value;
        if (!Has("hide"))
            dialog->AddQuaternion(name, &entry.quaternionValue);
    } else if (DialogEntry* entry = Take(name)) {
        Exchange(entry->quaternionValue, *value);
    }
    ExpireHints();
}

void InputDialogSerializer::Value(const char* name, Color* value)
{
    if (writing) {
        DialogEntry& entry = Append(DialogEntry::COLOR, name);
        entry.colorValue = *value;
        if (!Has("hide"))
            dialog->AddColor(name, &entry.colorValue);
    } else if (refreshing) {
        if (DialogEntry* entry = Take(name))
            Exchange(entry->colorValue, *value);
    } else if (DialogEntry* entry = Take(name)) {
        const Color& read = entry->colorValue;
        if (value->HasAlpha())
            value->Set(read.r, read.g, read.b, read.a);
        else
            value->Set(read.r, read.g, read.b);
    }
    ExpireHints();
}

void InputDialogSerializer::Value(const char* name, Vector3* value)
{
    if (writing) {
        DialogEntry& entry = Append(DialogEntry::VECTOR, name);
        entry.vectorValue = *value;
        if (!Has("hide"))
            dialog->AddVector(name, &entry.vectorValue);
    } else if (DialogEntry* entry = Take(name)) {
        Exchange(entry->vectorValue, *value);
    }
    ExpireHints();
}

void InputDialogSerializer::Value(const char* name, String* value)
{
    if (writing) {
        DialogEntry& entry = Append(DialogEntry::STRING, name);
        entry.stringValue = *value;
        if (!Has("hide")) {
            int filename = FindHint("filename");
            if (filename >= 0)
                dialog->AddFilename(name, &entry.stringValue, FilenameFilter(hints[filename].text).c_str());
            else
                dialog->AddString(name, &entry.stringValue);
        }
    } else if (DialogEntry* entry = Take(name)) {
        ExchangeNoted(*entry, entry->stringValue, *value);
    }
    ExpireHints();
}

void InputDialogSerializer::Value(const char* name, bool* value)
{
    if (writing) {
        DialogEntry& entry = Append(DialogEntry::BOOL, name);
        entry.boolValue = *value;
        if (!Has("hide"))
            dialog->AddBool(name, &entry.boolValue);
    } else if (DialogEntry* entry = Take(name)) {
        ExchangeNoted(*entry, entry->boolValue, *value);
    }
    ExpireHints();
}

void InputDialogSerializer::Value(const char* name, float* value)
{
    bool angle = Has("angle");
    if (writing) {
        DialogEntry& entry = Append(DialogEntry::FLOAT, name);
        // The row shows degrees: 1.5707963 appears as about 90, and reading turns 90 back into
        // about 1.5708.
        entry.floatValue = angle ? *value / SINGLE_PI * 180.0f : *value;
        if (!Has("hide"))
            dialog->AddFloat(name, &entry.floatValue, angle ? ANGLE_FORMAT : "%f");
    } else if (refreshing) {
        float shown = angle ? *value / SINGLE_PI * 180.0f : *value;
        // Say a field went from 10 to 500. If the object still holds 10, shown equals floatBefore
        // and the name is noted; if it settled on 100, the field just shows 100. With no reading
        // pass before, floatBefore is NaN, equal to nothing, and no name is noted.
        if (DialogEntry* entry = Take(name)) {
            // A measure the object set back to what it held before was refused; one it moved is only shown.
            if (shown != entry->floatValue && shown == entry->floatBefore)
                notKept.push_back(entry->name);
            entry->floatBefore = NAN;
            Exchange(entry->floatValue, shown);
        }
    } else if (DialogEntry* entry = Take(name)) {
        // Kept in the row's unit, before the object's value is overwritten, so that the next
        // refresh can tell a refusal from an adjustment.
        entry->floatBefore = angle ? *value / SINGLE_PI * 180.0f : *value;
        *value = angle ? float(SINGLE_PI * entry->floatValue * 0.005555555555555556) : entry->floatValue;
    }
    ExpireHints();
}

void InputDialogSerializer::Value(const char* name, int* value)
{
    if (writing) {
        DialogEntry& entry = Append(DialogEntry::INT, name);
        entry.intValue = *value;
        if (!Has("hide")) {
            int combobox = FindHint("combobox");
            if (combobox >= 0)
                dialog->AddComboBox(name, &entry.intValue, ComboBoxItems(hints[combobox].text));
            else
                dialog->AddInt(name, &entry.intValue, "%d");
        }
    } else if (DialogEntry* entry = Take(name)) {
        ExchangeNoted(*entry, entry->intValue, *value);
    }
    ExpireHints();
}

void InputDialogSerializer::Value(const char* name, Object* child)
{
    if (!child)
        return;
    bool popup = Has("popup");
    if (writing) {
        Append(DialogEntry::CHILD, name);
        if (!popup)
            child->Serialize(this, name);
        else if (!Has("hide"))
            dialog->AddButton(name, "Settings", child, name);
    } else {
        // Steps over the entry made for the child without comparing its name. A popup child is
        // listed no further in any mode: its values have no entries here.
        if (cursor != entries.end())
            ++cursor;
        if (!popup)
            child->Serialize(this, name);
    }
    ExpireHints();
}

void InputDialogSerializer::BeginSection(const char* typeName, const char* name)
{
    if (writing) {
        Append(DialogEntry::INT, (String(SECTION_START) + typeName).c_str());
        String title = (name && *name) ? String(name) + " - " + typeName : String(typeName);
        if (!Has("hide") && !Has("notitle"))
            dialog->AddTitle(title.c_str());
    } else {
        // Leaves the cursor just after the next section start, ready for the first value. When no
        // start is left it wraps to the first entry.
        while (cursor != entries.end() && !BeginsWith(cursor->name, SECTION_START))
            ++cursor;
        cursor = cursor == entries.end() ? entries.begin() : std::next(cursor);
    }
    ++depth;
}

void InputDialogSerializer::EndSection()
{
    if (writing) {
        Append(DialogEntry::INT, SECTION_END);
    } else {
        while (cursor != entries.end() && cursor->name != SECTION_END)
            ++cursor;
        if (cursor != entries.end())
            ++cursor;
    }
    --depth;
}

void InputDialogSerializer::Hint(const char* hint, const char*)
{
    String text = hint ? hint : "";
    std::vector<String> words = Words(text);
    if (!words.empty() && words[0] == "changed")
        changed = true;
    // The whole text is kept, since bracketed parts may hold blanks that a split into words would
    // break. The scopes are measured from the depth at this moment.
    hints.push_back(HintRecord{text, depth});
}

void InputDialogSerializer::Rewind()
{
    cursor = entries.begin();
    hints.clear();
    changed = false;
}

bool InputDialogSerializer::FindEntry(const char* name)
{
    if (cursor != entries.end() && cursor->name == name)
        return true;
    if (!entries.empty()) {
        // Off the recorded order, the search covers the entries from the nearest section start
        // behind the cursor to the next end marker, so a like name beyond them is not taken. Of
        // two equal names there, the first is found. Without a match the cursor stays where it
        // was.
        auto start = cursor == entries.end() ? std::prev(entries.end()) : cursor;
        while (start != entries.begin() && !BeginsWith(start->name, SECTION_START))
            --start;
        if (BeginsWith(start->name, SECTION_START))
            ++start;
        for (auto it = start; it != entries.end() && !BeginsWith(it->name, SECTION_END); ++it) {
            if (it->name == name) {
                cursor = it;
                return true;
            }
        }
    }
    DebugPrint("InputDialogSerializer: FindEntry <%s> not found\n", name);
    return false;
}

int InputDialogSerializer::FindHint(const char* kind) const
{
    for (size_t i = 0; i < hints.size(); ++i) {
        std::vector<String> words = Words(hints[i].text);
        if (words.empty())
            continue;
        Scope scope = ScopeOf(words[0]);
        // "children hide" has its kind in the second word, "hide" in the first. A scope word with
        // nothing after it matches no kind.
        size_t kindWord = scope == Scope::BARE ? 0 : 1;
        if (kindWord < words.size() && words[kindWord] == kind && TakesPart(scope, depth, hints[i].depth))
            return int(i);
    }
    return -1;
}

void InputDialogSerializer::ExpireHints()
{
    std::erase_if(hints, [this](const HintRecord& hint) {
        std::vector<String> words = Words(hint.text);
        return !words.empty() && Expired(ScopeOf(words[0]), depth, hint.depth);
    });
}
