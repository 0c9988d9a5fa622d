#pragma once

#include "editor/InputDialog.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "platform/app/Controls.h"

#include <functional>
#include <string>
#include <vector>

// An object whose settings listing is the test's own.
struct ListingObject : Object {
    std::function<void(Serializer*)> listing;
    void Serialize(Serializer* serializer, const char*) override { listing(serializer); }
};

// The labels, titles and button captions of a dialog's rows in creation order (fields and the dialog's own
// buttons left out).
inline std::vector<std::string> RowTexts(const CWnd& dialog)
{
    std::vector<std::string> texts;
    for (CWnd* child : dialog.GetChildren()) {
        if (child->GetDlgCtrlID() >= 20000 && !dynamic_cast<CEdit*>(child) && !child->GetWindowText().empty())
            texts.push_back(child->GetWindowText());
    }
    return texts;
}

// The control made right after the row's label.
template <class Control> Control* ControlAfter(const CWnd& dialog, const std::string& label, int skip = 0)
{
    const std::vector<CWnd*>& children = dialog.GetChildren();
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        if (children[i]->GetWindowText() == label)
            return dynamic_cast<Control*>(children[i + 1 + skip]);
    }
    return nullptr;
}
