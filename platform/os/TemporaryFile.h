#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A file is replaced through a temporary file beside it, its path + ".tmp", which is renamed over it once it
// is whole: until then the old file stays as it was, and a killed write leaves the old file or the new one.

std::string TemporaryPath(const std::string& hostPath);
// Creates the temporary file for hostPath for binary writing, new and exclusively and never through a link:
// whatever stands at its name (a file a killed write left, a link, a FIFO) is removed first, and a link goes,
// never what it points to. Null with errno when it cannot be made (a directory in its place). removed names
// what was removed other than a plain file ("a link", "a FIFO" ...), else it is empty.
FILE* CreateTemporaryFile(const std::string& hostPath, std::string& removed);
// Renames the temporary file over hostPath.
bool CommitTemporaryFile(const std::string& hostPath);
void DiscardTemporaryFile(const std::string& hostPath);
// The whole replace of hostPath with bytes held in memory: the temporary file is created, written, flushed to
// the disk, closed and renamed. On failure the old file is kept, the temporary file is removed and error says
// why.
bool ReplaceHostFile(const std::string& hostPath, const void* bytes, size_t size, std::string& error);
