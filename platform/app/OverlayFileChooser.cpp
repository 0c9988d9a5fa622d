/*
 * Draws the file chooser inside the Open and Save As dialogs: a folder listing, a name field and a
 * choice of filters, all working on the one string state.path. No folder is stored; each frame
 * derives it from the path and reads the directory anew, so opening a folder only means writing
 * its path with a slash at the end. Enter in the name field sets the same flags as the dialog's OK
 * button.
 */
#include "platform/app/OverlayParts.h"

#include "platform/app/CommonDialogs.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

namespace Overlay
{
namespace
{

// The pairs of a filter "description|patterns|...||", patterns separated by ";".
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // A part counts only when a bar ends it. "Text|*.txt|All|*.*||" gives Text, *.txt, All, *.*
    // and an empty part, which make two pairs.
    for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

bool MatchesAny(const std::string& name, const std::string& patterns)
{
    size_t start = 0;
    while (start <= patterns.size()) {
        // Without another ";" the search gives npos, which min cuts to the length. For
        // "*.bmp;*.png" the patterns span 0 to 5 and 6 to 11; start then becomes 12 and the loop
        // ends.
        size_t end = std::min(patterns.find(';', start), patterns.size());
        if (fnmatch(patterns.substr(start, end - start).c_str(), name.c_str(), 0) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

// A name field over a listing of the folder it names: folders first, then the files the chosen filter
// admits. A click takes a file's name, a double click opens a folder.
void DrawFileChooser(CommonDialogState& state)
{
    static int filterIndex = 0;
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> pairs = FilterPairs(state.filter);
    // The index is static and outlives a dialog, so it is fitted to the filters at hand: 3 with
    // two pairs becomes 1.
    filterIndex = pairs.empty() ? 0 : std::clamp(filterIndex, 0, int(pairs.size()) - 1);
    // The parent of "/a/b.txt" is "/a", but that of "/a/b/" is "/a/b", so the slash at the end
    // makes a folder list itself.
    fs::path folder = fs::path(state.path).parent_path();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        folder = fs::current_path(error);
    }
    ImGui::TextUnformatted(folder.string().c_str());
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.is_directory() != b.is_directory() ? a.is_directory() : a.path() < b.path();
    });
    if (ImGui::BeginListBox("##files", ImVec2(420, 240))) {
        if (ImGui::Selectable("..", false, ImGuiSelectableFlags_AllowDoubleClick) && ImGui::IsMouseDoubleClicked(0)) {
            // Appending an empty name adds the slash. At the root the parent is the root again, so
            // ".." stays there.
            state.path = (folder.parent_path() / "").string();
        }
        for (const fs::directory_entry& entry : entries) {
            std::string name = entry.path().filename().string();
            bool isFolder = entry.is_directory(error);
            // Folders pass whatever the filter is, or the user could not walk through them to the
            // files.
            if (!isFolder && !pairs.empty() && !MatchesAny(name, pairs[filterIndex].second)) {
                continue;
            }
            std::string shown = isFolder ? name + "/" : name;
            if (ImGui::Selectable(shown.c_str(), entry.path() == fs::path(state.path),
                                  ImGuiSelectableFlags_AllowDoubleClick)) {
                if (!isFolder) {
                    state.path = entry.path().string();
                } else if (ImGui::IsMouseDoubleClicked(0)) {
                    state.path = (entry.path() / "").string();
                }
            }
        }
        ImGui::EndListBox();
    }
    ImGui::TextUnformatted("File name:");
    ImGui::SetNextItemWidth(420);
    if (!state.opened) {
        // This gives the keyboard to the next item submitted, so it must stand right before the
        // name field.
        ImGui::SetKeyboardFocusHere();
    }
    // Typing changes the path at once and the listing follows in the next frame; only Enter makes
    // this return true.
    if (ImGui::InputText("##path", &state.path, ImGuiInputTextFlags_EnterReturnsTrue)) {
        state.accepted = true;
        state.done = true;
    }
    if (!pairs.empty()) {
        ImGui::SetNextItemWidth(420);
        if (ImGui::BeginCombo("##filter", pairs[filterIndex].first.c_str())) {
            for (int i = 0; i < int(pairs.size()); ++i) {
                if (ImGui::Selectable(pairs[i].first.c_str(), i == filterIndex)) {
                    filterIndex = i;
                }
            }
            ImGui::EndCombo();
        }
    }
}

} // namespace Overlay
