// A settings file of name and value lines in SECTION blocks, with lookups inside and outside a section.
#include "FuzzFolder.h"
#include "engine/SettingsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SettingsManager* settings = SettingsManager::Instance();
    settings->LoadSettings(WriteFuzzInput("settings.txt", data, size).c_str());
    settings->GetInt("level", nullptr);
    settings->GetBool("fastLoading", "game");
    Tokenizer tokens = settings->GetTokens("position", "camera");
    while (tokens.GetRemaining() > 0)
        tokens.NextFloat();
    settings->Clear();
    return 0;
}
