#pragma once

#include "engine/String.h"

namespace FileUtil
{

enum class BackupResult { Kept, NothingToKeep, Failed };
// Keeps the file's content under a dated name of its own before the file is replaced: prefix, a blank, the local
// time as "%Y-%m-%d %H-%M-%S" and the extension, or where that name is taken the same with " 2", " 3" and so on
// before the extension. The backup is a second name for the file where the file system has hard links, else a
// copy, created new and exclusively. NothingToKeep when there is no such file; Failed, with the reason in why and
// no backup left behind, when none could be made.
BackupResult KeepBackup(const char* name, const String& prefix, const char* extension, String& backup, String& why);

} // namespace FileUtil
