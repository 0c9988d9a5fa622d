#pragma once

#include <string>

// The game names files the way its data was authored: relative, backslash-separated and without regard to
// case. HostPath turns such a name into a path this system can open: separators become '/', and every
// component that does not exist as spelled is matched against the folder's entries without regard to case.
// Components that match nothing (a file about to be created) are kept as given.
std::string HostPath(const std::string& gamePath);

// True when the host path names an existing directory.
bool IsDirectory(const std::string& hostPath);
