// The text table of "id;text" rows.
#include "FuzzFolder.h"
#include "engine/TextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextManager* texts = TextManager::Instance();
    texts->Load(WriteFuzzInput("text.csv", data, size).c_str());
    texts->GetText(1, 0);
    texts->GetText(1, 1);
    // The manager is one shared instance, so it is cleared before the next input loads its own
    // rows.
    texts->Clear();
    return 0;
}
