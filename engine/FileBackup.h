#pragma once

#include "engine/String.h"

namespace FileUtil
{

enum class BackupResult { Kept, NothingToKeep, Failed };
// Keeps the file's content under a dated name of its own before the file is replaced: prefix, a blank, the local
// time as "%Y-%m-%d %H-%M-%S" and the extension, or where that name is taken the same with " 2", " 3" and so on
// before the extension. The backup is a copy of its own, created new and exclusively: a second name of the same
// file would change with every edit made into the file in place. NothingToKeep when there is no such file; Failed, with
// the reason in why and no backup left behind, when none could be made.
BackupResult KeepBackup(const char* name, const String& prefix, const char* extension, String& backup, String& why);

} // namespace FileUtil
