/*
 * Resolves a game-style name by walking it against the disk as it is at the time of the call.
 * HostPath first tries the name with its separators converted, and only when that is missing
 * rebuilds it from the left, listing a folder for each component not found as spelled. Nothing is
 * cached between calls.
 */
#include "platform/os/Path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace
{

// stat follows links, so a link whose target is gone counts as missing.
bool Exists(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0;
}

// The folder's entry equal to name without regard to case; the smallest such name when there are several,
// so the choice does not depend on the order the folder lists them in.
bool FindWithoutCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0)
            continue;
        // Compares by byte value: of "DATA" and "Data" the first is kept, as 'A' sorts before 'a'.
        if (!any || found > entry->d_name)
            found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

std::string HostPath(const std::string& gamePath)
{
    std::string exact = gamePath;
    for (char& c : exact)
        if (c == '\\')
            c = '/';
    if (exact.empty() || Exists(exact))
        return exact;

    // A relative name starts from the empty string, which Join and FindWithoutCase both take as
    // the current folder.
    std::string resolved = exact[0] == '/' ? "/" : "";
    bool resolving = true;
    size_t start = 0;
    while (start <= exact.size()) {
        size_t end = exact.find('/', start);
        if (end == std::string::npos)
            end = exact.size();
        std::string name = exact.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        std::string candidate = Join(resolved, name);
        // After the first component without a match, the rest are appended without looking at the
        // disk, since nothing can exist below it.
        if (resolving && name != "." && name != ".." && !Exists(candidate)) {
            std::string found;
            if (FindWithoutCase(resolved, name, found))
                candidate = Join(resolved, found);
            else
                resolving = false;
        }
        resolved = candidate;
    }
    // The loop skips empty components, so a trailing slash has to be put back here.
    if (exact.back() == '/' && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

bool IsDirectory(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
