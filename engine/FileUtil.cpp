#include "engine/FileUtil.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/String.h"
#include "platform/os/Path.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace FileUtil
{

bool FileExists(const char* name)
{
    File* file = FileSystem::Instance()->OpenRead(name);
    FileSystem::Instance()->Close(file);
    return file != nullptr;
}

int FileLength(const char* name)
{
    File* file = FileSystem::Instance()->OpenRead(name);
    if (!file) {
        DebugWarning("FileUtil::FileLength: file not found: %s\n", name);
        return 0;
    }
    file->seek(0, 2);
    int length = file->tell();
    FileSystem::Instance()->Close(file);
    return length;
}

bool RenameFile(const char* from, const char* to)
{
    return rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}

bool RemoveFile(const char* name)
{
    return remove(HostPath(name).c_str()) == 0;
}

bool CreateFolder(const char* name)
{
    std::string path = HostPath(name);
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write)
{
    String temporary = String(name) + ".tmp";
    File* file = FileSystem::Instance()->OpenWrite(temporary.c_str());
    if (!file)
        return false;
    bool ok = write(file);
    ok = FileSystem::Instance()->Close(file) && ok;
    if (ok && RenameFile(temporary.c_str(), name))
        return true;
    RemoveFile(temporary.c_str());
    return false;
}

} // namespace FileUtil
