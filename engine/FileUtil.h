#pragma once

namespace FileUtil
{

// True when the archive holds the name or a loose file of that name can be opened.
bool FileExists(const char* name);
// The length in bytes; 0 with a warning when the name cannot be opened.
int FileLength(const char* name);
// Replaces to with from on the disk.
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* name);

} // namespace FileUtil
