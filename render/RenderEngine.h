#pragma once

#include <vector>

class RenderObject;

// The play state's draw list for one frame: filled during the frame's render and emptied by drawing it.
class RenderEngine
{
public:
    virtual ~RenderEngine() = default;

    void Add(RenderObject* object);
    // Draws in insertion order, then empties the list.
    void Render();

private:
    std::vector<RenderObject*> drawList;
};
