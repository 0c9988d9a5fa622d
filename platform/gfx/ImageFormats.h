#pragma once

#include <vector>

namespace gfx
{

class Image;

// The registry of image file formats, by lower-case extension without the dot.
using ImageReader = Image* (*)(const char* name);
using ImageWriter = bool (*)(const Image& image, const char* name);

namespace ImageFormats
{

// Enters or replaces a format; a null reader or an empty extension fails.
bool Register(const char* extension, ImageReader reader, ImageWriter writer);
// Test seam: forgets every format.
void Clear();
ImageReader FindReader(const char* extension);
ImageWriter FindWriter(const char* extension);
// Extensions in registration order, for names that carry none.
int Count();
const char* GetExtension(int index);

} // namespace ImageFormats

// The built-in formats; each reads or writes through the file-function table.
Image* ReadBmp(const char* name);
bool WriteBmp(const Image& image, const char* name);
// The bytes of the image's bmp file.
std::vector<unsigned char> EncodeBmp(const Image& image);
Image* ReadPng(const char* name);
// Not registered by the game (its "png" format reads only); for tools and test pictures.
bool WritePng(const Image& image, const char* name);

} // namespace gfx
