/*
 * Holds borrowed pointers, so an added object must stay alive until Render has drawn it.
 */
#include "render/RenderEngine.h"

#include "engine/RenderObject.h"

void RenderEngine::Add(RenderObject* object)
{
    drawList.push_back(object);
}

void RenderEngine::Render()
{
    for (RenderObject* object : drawList) {
        object->Render();
    }
    drawList.clear();
}
