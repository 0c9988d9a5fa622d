#pragma once

#include "engine/String.h"

#include <functional>

class Canvas;
struct Paint;
class GameDirectory;

// A picture without mask.
bool WriteOpaque(GameDirectory& directory, const String& name, const Canvas& canvas);
// A picture and its coverage as the mask named by the convention: "_alpha" before the extension.
bool WriteMasked(GameDirectory& directory, const String& name, const Canvas& canvas);
// Only the coverage, under a name of its own.
bool WriteMask(GameDirectory& directory, const String& name, const Canvas& canvas);
// A picture whose own brightness is its mask: the colour premultiplied by the coverage.
bool WriteGlow(GameDirectory& directory, const String& name, const Canvas& canvas);
// name + "_alpha" + extension
String MaskName(const String& name);

// A colour for each point of the unit square (u to the right, v down).
using Texel = std::function<Paint(float u, float v)>;
// A square picture of the texels, with its coverage as mask when masked.
bool WriteTexels(GameDirectory& directory, const String& name, int size, const Texel& texel, bool masked = false);
