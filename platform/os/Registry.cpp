/*
 * Keeps the stored values in memory and mirrors them to one text file. Setting, getting and
 * deleting a value each call Load first, which reads the file once; a change then goes through
 * Save, which rewrites the whole file from the store. A key handle is only a path held on the
 * heap, so opening or closing one touches neither the store nor the disk.
 */
#include "platform/os/Registry.h"

#include "platform/os/RegularFile.h"
#include "platform/os/TemporaryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// The file holds one value per line: key path, tab, value name, tab, the bytes in hexadecimal.
// Lines that do not read that way are kept as they are, so nothing in the file is lost on the next write.
// The file is read at the first use of a value, never at start-up, and only up to a size that window
// positions could fill: a larger file is kept aside whole when the store is next written.

struct RegistryKey {
    // Spelled as the caller gave it; case is ignored only when comparing.
    std::string path;
};

namespace
{

struct Value {
    std::string key;
    std::string name;
    std::vector<unsigned char> bytes;
};

// Also the amount of memory Load sets aside for the text, plus one byte.
constexpr size_t MAXIMUM_FILE_SIZE = 1024 * 1024;

struct Store {
    bool loaded = false;
    bool keepAside = false; // the file was larger than what is read of it
    std::vector<Value> values;
    std::vector<std::string> unreadLines;
};

// Reached through a function, since window positions open their keys during static initialisation.
Store& TheStore()
{
    static Store store;
    return store;
}

std::string ConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable the result
    // is empty, on which Save gives up before writing.
    if (config && *config == '/') {
        return std::string(config) + "/dunmarrow";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::string(home) + "/.config/dunmarrow";
    }
    return std::string();
}

std::string StorePath()
{
    std::string folder = ConfigFolder();
    return folder.empty() ? folder : folder + "/registry.txt";
}

bool SameKey(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b. The casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Tabs and line breaks delimit the file's fields and lines, so a path or name holding one could
// not be read back.
bool IsPlainText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
}

// "0aff" gives the bytes 10 and 255, and an empty text gives an empty value. On failure bytes may
// hold a part of the result, which Load discards with its Value.
bool ParseHex(const std::string& text, std::vector<unsigned char>& bytes)
{
    if (text.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            return false;
        }
        // Both characters were checked as hex digits above, so stoi cannot throw here.
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return true;
}

bool ParseLine(const std::string& line, Value& value)
{
    size_t first = line.find('\t');
    size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    // The value name may be empty, the key path may not. A third tab would fall into the
    // hexadecimal part and be refused there.
    if (second == std::string::npos || first == 0) {
        return false;
    }
    value.key = line.substr(0, first);
    value.name = line.substr(first + 1, second - first - 1);
    return ParseHex(line.substr(second + 1), value.bytes);
}

void Load()
{
    if (TheStore().loaded) {
        return;
    }
    // Set before the file is opened, so a missing file is not looked for again until
    // RegistryReload.
    TheStore().loaded = true;
    std::string path = StorePath();
    FILE* file = OpenRegularFile(path, "rb");
    if (!file) {
        return; // nothing stored yet
    }
    // One byte more than the limit is asked for, which tells a file of exactly the limit from a
    // larger one.
    std::string text(MAXIMUM_FILE_SIZE + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    // If the part read has no line break, rfind gives npos, and npos + 1 wraps to 0: nothing of it
    // is kept.
    if (text.size() > MAXIMUM_FILE_SIZE) {
        // Only whole lines of the part that is read count.
        text.resize(text.rfind('\n', MAXIMUM_FILE_SIZE) + 1);
        std::fprintf(stderr,
                     "registry: %s is larger than %zu bytes: only its start is read, and the file is kept "
                     "as %s.damaged when the store is next written\n",
                     path.c_str(), MAXIMUM_FILE_SIZE, path.c_str());
        TheStore().keepAside = true;
    }
    size_t unread = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // A file saved with CRLF line ends would otherwise fail the hexadecimal check on its last
        // field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Value value;
        if (ParseLine(line, value)) {
            TheStore().values.push_back(std::move(value));
        } else if (!line.empty()) {
            TheStore().unreadLines.push_back(line);
            ++unread;
        }
    }
    if (unread > 0) {
        std::fprintf(stderr, "registry: %zu lines of %s are not values, kept as they are\n", unread, path.c_str());
    }
}

bool MakeFolders(const std::string& folder)
{
    // The search starts at 1 to skip the leading slash. "/home/a/.config" is made as "/home",
    // "/home/a" and then, when no slash is left, the whole path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        // New folders are open to their owner only; ones that exist keep their permissions.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Writes values first and unread lines after them, so unread lines move to the end of the file.
bool Save()
{
    std::string folder = ConfigFolder();
    if (folder.empty() || !MakeFolders(folder)) {
        std::fprintf(stderr, "registry: no configuration folder to write to\n");
        return false;
    }
    std::string path = StorePath();
    std::string text;
    for (const Value& value : TheStore().values) {
        text += value.key + '\t' + value.name + '\t';
        for (unsigned char byte : value.bytes) {
            char hex[3];
            std::snprintf(hex, sizeof(hex), "%02x", byte);
            text += hex;
        }
        text += '\n';
    }
    for (const std::string& line : TheStore().unreadLines) {
        text += line + '\n';
    }
    // The damaged file keeps a second name, which the replace below leaves to it.
    std::string aside = path + ".damaged";
    // An earlier set-aside file is removed first, since link refuses a name that exists. ENOENT
    // passes because there is then no file to keep; any other failure stops before the original is
    // replaced.
    if (TheStore().keepAside) {
        unlink(aside.c_str());
        if (link(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            std::fprintf(stderr, "registry: could not keep %s aside: %s\n", path.c_str(), std::strerror(errno));
            return false;
        }
    }
    std::string error;
    if (!ReplaceHostFile(path, text.data(), text.size(), error)) {
        std::fprintf(stderr, "registry: %s\n", error.c_str());
        return false;
    }
    // Cleared only after the replacement succeeded, so a failed write leaves the large file marked
    // for keeping.
    TheStore().keepAside = false;
    return true;
}

// The pointer goes into the vector and lasts only until a value is added or erased. If the file
// holds duplicates, the first is found.
Value* Find(HKEY key, const char* name)
{
    for (Value& value : TheStore().values) {
        if (SameKey(value.key, key->path) && SameKey(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace

HKEY RegistryCreateKey(const char* path)
{
    if (!path || !*path || !IsPlainText(path)) {
        return nullptr;
    }
    // The caller owns the handle and gives it back through RegistryCloseKey.
    return new RegistryKey{path};
}

void RegistryCloseKey(HKEY key)
{
    delete key;
}

bool RegistrySetBinary(HKEY key, const char* name, const void* data, size_t size)
{
    if (!key || !name || !IsPlainText(name) || (size > 0 && !data)) {
        return false;
    }
    Load();
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> newBytes(bytes, bytes + size);
    Value* value = Find(key, name);
    if (value) {
        value->bytes = std::move(newBytes);
    } else {
        TheStore().values.push_back(Value{key->path, name, std::move(newBytes)});
    }
    // When this fails, the value in memory has already changed, and later reads return the new
    // one.
    return Save();
}

bool RegistryGetBinary(HKEY key, const char* name, void* data, size_t capacity, size_t& size)
{
    size = 0;
    if (!key || !name) {
        return false;
    }
    Load();
    const Value* value = Find(key, name);
    if (!value) {
        return false;
    }
    size = value->bytes.size();
    // A stored value of 16 bytes read with a capacity of 4 copies 4 bytes, reports 16 and still
    // succeeds. A null data asks for the size alone.
    if (data && capacity > 0 && size > 0) {
        std::memcpy(data, value->bytes.data(), std::min(capacity, size));
    }
    return true;
}

bool RegistryDeleteValue(HKEY key, const char* name)
{
    if (!key || !name) {
        return false;
    }
    Load();
    Value* value = Find(key, name);
    if (!value) {
        return false;
    }
    // The distance from the vector's first element turns Find's pointer into an index.
    TheStore().values.erase(TheStore().values.begin() + (value - TheStore().values.data()));
    return Save();
}

void RegistryReload()
{
    // The fresh store is not marked as loaded, which is what makes the next use read again.
    TheStore() = Store();
}
