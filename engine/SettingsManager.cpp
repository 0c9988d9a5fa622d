/*
 * Answers lookups from the loaded settings files. The typed getters go through GetTokens, which
 * has FindSetting fetch the line and then splits it; a missing setting gives them an empty line to
 * read from, not an error.
 */
#include "engine/SettingsManager.h"

#include "engine/Debug.h"
#include "engine/Settings.h"

// Defined here because the header only declares Settings, and destroying the unique_ptr elements
// needs the complete type.
SettingsManager::SettingsManager() = default;
SettingsManager::~SettingsManager() = default;

bool SettingsManager::LoadSettings(const char* fileName)
{
    // Loaded on its own first, so a file that fails leaves the list unchanged.
    auto loaded = std::make_unique<Settings>();
    if (!loaded->Load(fileName)) {
        DebugError("SettingsManager::LoadSettings: could not load settings <%s>\n", fileName);
        return false;
    }
    settings.push_back(std::move(loaded));
    return true;
}

void SettingsManager::Clear()
{
    settings.clear();
}

bool SettingsManager::FindSetting(const char* name, const char* section, String& line) const
{
    for (const auto& file : settings)
        if (file->Find(line, name, section))
            return true;
    DebugWarning("SettingsManager: Could not find setting <%s> in section <%s>\n", name, section ? section : "(null)");
    // Leaves no text from an earlier lookup in the caller's string.
    line.clear();
    return false;
}

bool SettingsManager::HasSetting(const char* name, const char* section) const
{
    String line;
    for (const auto& file : settings)
        if (file->Find(line, name, section))
            return true;
    return false;
}

Tokenizer SettingsManager::GetTokens(const char* name, const char* section) const
{
    String line;
    FindSetting(name, section, line);
    return Tokenizer(line, " \t");
}

int SettingsManager::GetInt(const char* name, const char* section) const
{
    Tokenizer tokens = GetTokens(name, section);
    // Steps over the setting's name: for a line "volume 7" the next token is 7.
    tokens.Skip(1);
    return tokens.NextInt();
}

bool SettingsManager::GetBool(const char* name, const char* section) const
{
    Tokenizer tokens = GetTokens(name, section);
    tokens.Skip(1);
    return tokens.NextBool();
}
