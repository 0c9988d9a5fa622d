#pragma once

#include "engine/String.h"

class Canvas;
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
