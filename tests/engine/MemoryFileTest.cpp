#include "engine/MemoryFile.h"
#include "engine/FileUtil.h"
#include "tests/engine/FileTest.h"

#include <string>

namespace
{

using MemoryFileTest = FileTest;

} // namespace

// What a writer puts into memory is what it puts on the disk, byte for byte: texts shorter and longer than
// the formatting buffer, raw bytes with a NUL among them, an empty text.
TEST_F(MemoryFileTest, HoldsTheBytesAWriterPutsOnTheDisk)
{
    const std::string longText(5000, 'x');
    auto writeInto = [&longText](File* file) {
        file->printf("%s %d %.3f\n", "short", 42, 1.5f);
        file->printf("%s|%s\n", longText.c_str(), "end");
        file->write("a\0b", 3);
        file->printf("%s", "");
        return true;
    };
    MemoryFile memory;
    writeInto(&memory);
    ASSERT_TRUE(FileUtil::ReplaceFile("disk.txt", writeInto));
    std::string bytes = memory.TakeBytes();
    ASSERT_EQ(bytes.size(), 15 + 5005 + 3);
    EXPECT_EQ(bytes, ReadLoose("disk.txt"));
    EXPECT_EQ(memory.TakeBytes(), "");
}
