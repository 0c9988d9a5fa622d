#include "engine/FileUtil.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/StdFile.h"
#include "engine/String.h"
#include "platform/os/Path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace FileUtil
{
namespace
{

ReplaceHook replaceHook = nullptr;

void Notify(const char* name, ReplaceMoment moment)
{
    if (replaceHook)
        replaceHook(name, moment);
}

} // namespace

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

bool LinkFile(const char* from, const char* to)
{
    if (link(HostPath(from).c_str(), HostPath(to).c_str()) == 0)
        return true;
    // A name already taken is kept as it is, which is what a backup wants: a line, not an error.
    if (errno == EEXIST)
        DebugPrint("FileUtil::LinkFile: <%s> already exists and is kept\n", to);
    else if (errno != ENOENT)
        DebugError("FileUtil::LinkFile: no second name <%s> for <%s>: %s\n", to, from, strerror(errno));
    return false;
}

bool CreateFolder(const char* name)
{
    std::string path = HostPath(name);
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write)
{
    // Files opened for writing are always loose, so the temporary file is a disk file of its own.
    String temporary = String(name) + ".tmp";
    StdFile file;
    if (!file.open(temporary.c_str(), "wb"))
        return false;
    if (replaceHook)
        file.SetWriteHook([name] { Notify(name, ReplaceMoment::MidFile); });
    Notify(name, ReplaceMoment::BeforeFirstByte);
    bool ok = write(&file);
    ok = file.close() && ok;
    if (ok) {
        Notify(name, ReplaceMoment::BeforeRename);
        ok = RenameFile(temporary.c_str(), name);
    }
    if (!ok) {
        RemoveFile(temporary.c_str());
        return false;
    }
    Notify(name, ReplaceMoment::AfterRename);
    return true;
}

void SetReplaceHook(ReplaceHook hook)
{
    replaceHook = hook;
}

} // namespace FileUtil
