/*
 * Holds one pointer to the attached editor, unowned and null until set.
 */
#include "engine/EditorHost.h"

namespace
{

EditorHost* editorHost = nullptr;

} // namespace

void SetEditorHost(EditorHost* host)
{
    editorHost = host;
}

EditorHost* GetEditorHost()
{
    return editorHost;
}
