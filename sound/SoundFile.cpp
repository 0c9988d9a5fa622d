#include "sound/SoundFile.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

bool AcceptsSoundFile(const char* fileName, const char* extension)
{
    if (!std::strchr(fileName, '.')) {
        return FileUtil::FileExists(CompleteSoundFileName(fileName, extension).c_str());
    }
    const size_t length = std::strlen(fileName);
    if (length < 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(fileName[length - 3 + i])) != extension[i]) {
            return false;
        }
    }
    return true;
}

String CompleteSoundFileName(const char* fileName, const char* extension)
{
    String name = fileName;
    if (!std::strchr(fileName, '.')) {
        name += '.';
        name += extension;
    }
    return name;
}

uint8_t* ReadSoundFile(const char* fileName, const char* extension, const char* heading, const char* memoryLine,
                       String& name, int& length)
{
    length = 0;
    if (!AcceptsSoundFile(fileName, extension)) {
        return nullptr;
    }
    name = CompleteSoundFileName(fileName, extension);
    DebugPrint("%s%s\n", heading, name.c_str());
    length = FileUtil::FileLength(name.c_str());
    if (length <= 0) {
        return nullptr;
    }
    auto* data = static_cast<uint8_t*>(std::malloc(size_t(length)));
    if (!data) {
        DebugError("%s", memoryLine);
        return nullptr;
    }
    File* file = FileSystem::Instance()->OpenRead(name.c_str());
    // Bytes a file no longer holds (it shrank since its length was taken) read as zeros.
    const int got = file ? std::max(file->read(data, length), 0) : 0;
    std::memset(data + got, 0, size_t(length - got));
    if (file) {
        FileSystem::Instance()->Close(file);
    }
    return data;
}
