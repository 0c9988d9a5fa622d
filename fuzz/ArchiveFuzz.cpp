// The data archive: its header and directory, then one entry read whole as a line file and as bytes.
#include "FuzzFolder.h"
#include "engine/File.h"
#include "engine/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileSystem* files = FileSystem::Instance();
    files->OpenDataFile(WriteFuzzInput("data.dat", data, size).c_str());
    char buffer[256];
    for (const char* mode : {"r", "rb"}) {
        if (File* file = files->Open("a.txt", mode)) {
            while (!file->eof() && file->gets(buffer, sizeof(buffer))) {
            }
            file->seek(0, 0);
            while (file->read(buffer, sizeof(buffer)) > 0) {
            }
            files->Close(file);
        }
    }
    files->CloseDataFile();
    return 0;
}
