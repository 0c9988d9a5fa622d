#pragma once

#include "engine/String.h"

namespace FileUtil
{

enum class BackupResult { Kept, NothingToKeep, Failed };
// Keeps the file's content under a name of its own before the file is replaced: stem + extension, or where that
// name is taken stem + " 2" + extension, " 3" and so on. The backup is a second name for the file where the file
// system has hard links, else a copy, created new and exclusively. NothingToKeep when there is no such file;
// Failed, with the reason in why and the backup's name removed, when no backup could be made.
BackupResult KeepBackup(const char* name, const String& stem, const char* extension, String& backup, String& why);

} // namespace FileUtil
