/*
 * Keeps one list that maps a file extension to its reader and writer functions. Register
 * lower-cases an extension before storing it and Find lower-cases the one asked for, so "BMP" and
 * "bmp" meet in the same entry. Count and GetExtension expose the list by index.
 */
#include "platform/gfx/ImageFormats.h"

#include <cctype>
#include <string>
#include <vector>

namespace gfx
{
namespace
{

struct Format {
    std::string extension;
    ImageReader reader;
    ImageWriter writer;
};

std::vector<Format> formats;

std::string LowerCase(const char* text)
{
    std::string lower = text;
    for (char& c : lower) {
        // tolower is undefined for negative values other than EOF, which a signed char above 127
        // would become without the cast.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The pointer leads into the vector, so it must not be kept across a Register or Clear.
const Format* Find(const char* extension)
{
    std::string wanted = LowerCase(extension);
    for (const Format& format : formats) {
        if (format.extension == wanted) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace

namespace ImageFormats
{

bool Register(const char* extension, ImageReader reader, ImageWriter writer)
{
    if (!extension || !*extension || !reader) {
        return false;
    }
    std::string lower = LowerCase(extension);
    for (Format& format : formats) {
        if (format.extension == lower) {
            // Replacing in place keeps the entry's index.
            format.reader = reader;
            format.writer = writer;
            return true;
        }
    }
    formats.push_back({lower, reader, writer});
    return true;
}

void Clear()
{
    formats.clear();
}

ImageReader FindReader(const char* extension)
{
    const Format* format = Find(extension);
    return format ? format->reader : nullptr;
}

ImageWriter FindWriter(const char* extension)
{
    const Format* format = Find(extension);
    return format ? format->writer : nullptr;
}

int Count()
{
    return int(formats.size());
}

const char* GetExtension(int index)
{
    return index >= 0 && index < Count() ? formats[index].extension.c_str() : nullptr;
}

} // namespace ImageFormats
} // namespace gfx
