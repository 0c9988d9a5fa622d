#pragma once

#include <functional>

class File;

namespace FileUtil
{

// True when the archive holds the name or a loose file of that name can be opened.
bool FileExists(const char* name);
// The length in bytes; 0 with a warning when the name cannot be opened.
int FileLength(const char* name);
// Replaces to with from on the disk.
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* name);
// Gives the file the second name to, never replacing a file of that name. A missing file is no error; any
// other failure is logged. True when the second name was made.
bool LinkFile(const char* from, const char* to);
// Creates the folder when it does not exist; true when it exists afterwards.
bool CreateFolder(const char* name);
// Writes name + ".tmp" through write, closes it and renames it over name, so that the old file stays whole
// until the new one is complete. When write answers false or any step fails, the temporary file is removed,
// the old file is kept and the result is false.
bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write);

// A seam for kill tests, never set by the game: the moments of a replace, in order. While a hook is set, every
// ReplaceFile calls it with the name at each moment (MidFile after each write into the temporary file), and
// each write is flushed to the file before the hook runs, so a process that kills itself in the hook leaves
// on the disk exactly what the moment says.
enum class ReplaceMoment { BeforeFirstByte, MidFile, BeforeRename, AfterRename };
using ReplaceHook = void (*)(const char* name, ReplaceMoment moment);
void SetReplaceHook(ReplaceHook hook);

} // namespace FileUtil
