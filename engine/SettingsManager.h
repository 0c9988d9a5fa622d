#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"
#include "engine/Tokenizer.h"

#include <memory>
#include <vector>

class Settings;

// Every loaded settings file; a lookup asks them in load order and takes the first answer.
class SettingsManager : public Singleton<SettingsManager>
{
public:
    SettingsManager();
    ~SettingsManager() override;

    bool LoadSettings(const char* fileName);
    void Clear();
    bool FindSetting(const char* name, const char* section, String& line) const;
    // Whether a loaded file has the setting, without the warning of a failed lookup.
    bool HasSetting(const char* name, const char* section) const;
    // The found line split at blanks and tabs; the first token is the setting's name.
    Tokenizer GetTokens(const char* name, const char* section) const;
    int GetInt(const char* name, const char* section) const;
    bool GetBool(const char* name, const char* section) const;

private:
    std::vector<std::unique_ptr<Settings>> settings;
};
