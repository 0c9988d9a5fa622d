// Settings text read into a small object with a value of every kind and a child object.
#include "FuzzFolder.h"
#include "engine/AsciiSerializer.h"
#include "engine/Color.h"
#include "engine/FileSystem.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace
{

class Part : public Object
{
public:
    const char* GetClassName() const override { return "Part"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Part", name);
        serializer->Value("count", &count);
        serializer->Value("scale", &scale);
        serializer->Value("flag", &flag);
        serializer->Value("text", &text);
        serializer->Value("position", &position);
        serializer->Value("colour", &colour);
        serializer->Value("rotation", &rotation);
        if (child)
            serializer->Value("child", child);
        serializer->EndSection();
    }

    Part* child = nullptr;
    int count = 0;
    float scale = 1.0f;
    bool flag = false;
    String text;
    Vector3 position;
    Color colour;
    Quaternion rotation;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = WriteFuzzInput("object.txt", data, size);
    File* file = FileSystem::Instance()->OpenReadText(path.c_str());
    // Two objects in turn, as a file of several is read, the first by any name.
    Part inner;
    Part outer;
    outer.child = &inner;
    AsciiSerializer(file, false).Value("***BADHACK***", &outer);
    Part second;
    AsciiSerializer(file, false).Value("second", &second);
    FileSystem::Instance()->Close(file);
    return 0;
}
