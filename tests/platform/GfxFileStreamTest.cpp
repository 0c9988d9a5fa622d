/*
 * Exercises the replaceable table of file functions and the chunked stream and picture readers
 * that work through it. Tests swap entries of the shared table for counting ones that forward to
 * the defaults, then compare the counters with what was opened or read. The stream tests write
 * nested chunks to a temporary folder, look them up by id and read the values back in the order
 * written, then repeat this with a cut file and a false string length. The last test puts a header
 * in front of a huge file and checks how little is read before the verdict.
 */
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Stream.h"
#include "tests/engine/HugeFile.h"
#include "tests/engine/Temporaries.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace gfxtest
{
namespace
{

using gfx::FileFunctions;
using gfx::Stream;

// Kept outside the fixture because the table holds plain function pointers, which cannot carry a
// test object with them. SetUp zeroes both counters for each test.
int opens = 0;
size_t bytesRead = 0;

void* CountingOpen(const char* name, const char* mode)
{
    ++opens;
    return gfx::DefaultFileFunctions().open(name, mode);
}

// The default read already reports bytes rather than items, so its result is added as it is,
// without multiplying by size.
size_t CountingRead(void* buffer, size_t size, size_t count, void* handle)
{
    size_t got = gfx::DefaultFileFunctions().read(buffer, size, count, handle);
    bytesRead += got;
    return got;
}

class GfxFileStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is shared by the whole process, so a copy is taken before a test changes it.
        // TearDown puts it back even when an ASSERT leaves the test early.
        saved = *gfx::GetFileFunctions();
        folder = TempFolder("files");
        opens = 0;
        bytesRead = 0;
    }
    void TearDown() override { *gfx::GetFileFunctions() = saved; }

    LogCapture log;
    FileFunctions saved;
    std::string folder;
};

TEST_F(GfxFileStreamTest, EveryReadGoesThroughTheReplacedTable)
{
    gfx::GetFileFunctions()->open = CountingOpen;
    gfx::GetFileFunctions()->read = CountingRead;
    Stream* writer = Stream::OpenWrite((folder + "data.bin").c_str());
    writer->WriteU32(1);
    writer->WriteU32(2);
    writer->WriteU32(3);
    ASSERT_TRUE(writer->Close());
    delete writer;
    // A whole file is replaced through a temporary file made exclusively, never through the table's open.
    EXPECT_EQ(opens, 0);

    void* handle = gfx::GetFileFunctions()->open((folder + "data.bin").c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    unsigned char buffer[16];
    // Three items of four bytes are reported as 12, the byte count, where C's fread would report
    // 3.
    EXPECT_EQ(gfx::GetFileFunctions()->read(buffer, 4, 3, handle), 12u);
    gfx::GetFileFunctions()->close(handle);

    gfx::ImageFormats::Register("bmp", gfx::ReadBmp, gfx::WriteBmp);
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(2, 2, 24));
    ASSERT_TRUE(image->Write((folder + "tiny.bmp").c_str()));
    // Starts the count afresh, so that the earlier direct read does not blur the comparison with
    // the bitmap's file size.
    bytesRead = 0;
    std::unique_ptr<gfx::Image> back(gfx::Image::Read((folder + "tiny.bmp").c_str()));
    gfx::ImageFormats::Clear();
    EXPECT_NE(back, nullptr);
    EXPECT_EQ(bytesRead, std::filesystem::file_size(folder + "tiny.bmp"));

    *gfx::GetFileFunctions() = saved;
    EXPECT_EQ(gfx::GetFileFunctions()->open, gfx::DefaultFileFunctions().open);
}

TEST_F(GfxFileStreamTest, TextIsWrittenUnchanged)
{
    std::string name = folder + "text.txt";
    void* handle = gfx::GetFileFunctions()->open(name.c_str(), "wb");
    ASSERT_NE(handle, nullptr);
    // The percent signs must reach the file as they are: the text is data here, not a format to
    // fill in.
    EXPECT_EQ(gfx::GetFileFunctions()->writeText("100% %s %d\n", handle), 0);
    gfx::GetFileFunctions()->close(handle);
    handle = gfx::GetFileFunctions()->open(name.c_str(), "rb");
    char line[64] = {};
    ASSERT_NE(gfx::GetFileFunctions()->readLine(line, sizeof(line), handle), nullptr);
    EXPECT_STREQ(line, "100% %s %d\n");
    // The one line has been consumed with its newline, so this read finds nothing. Only after such
    // a failed read is eof asked for, since in C a file reports its end once a read has run into
    // it.
    EXPECT_EQ(gfx::GetFileFunctions()->readLine(line, sizeof(line), handle), nullptr);
    EXPECT_EQ(gfx::GetFileFunctions()->eof(handle), 1);
    gfx::GetFileFunctions()->close(handle);
}

// A stream of chunk 5 (with a nested chunk 20) followed by chunk 11 holding a string and a vector.
void WriteChunks(const std::string& name)
{
    std::unique_ptr<Stream> stream(Stream::OpenWrite(name.c_str()));
    stream->BeginChunk(5);
    stream->BeginChunk(20);
    stream->WriteU32(77);
    stream->EndChunk();
    stream->EndChunk();
    // The second argument is the version that FindChunk later hands back.
    stream->BeginChunk(gfx::CHUNK_WORLD, 0x1234);
    stream->WriteString("ground");
    stream->WriteVector({1.0f, 2.0f, 3.0f});
    stream->EndChunk();
    // A failed ASSERT leaves only this helper, and the calling test still goes on.
    ASSERT_TRUE(stream->Close());
}

TEST_F(GfxFileStreamTest, ChunksAreFoundByIdAndReadBack)
{
    std::string name = folder + "level.bsp";
    WriteChunks(name);
    EXPECT_TRUE(TemporariesOf(name).empty());
    std::unique_ptr<Stream> stream(Stream::OpenRead(name.c_str()));
    ASSERT_NE(stream, nullptr);
    uint32_t size = 0;
    uint32_t version = 0;
    // The search has to pass over the whole of chunk 5, its nested chunk included, before it meets
    // this one.
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_WORLD, &size, &version));
    // A string is stored as a four-byte length and its characters without a terminator: 4 + 6 for
    // "ground", then three floats of 4 bytes, 22 in all.
    EXPECT_EQ(size, 4u + 6u + 12u);
    EXPECT_EQ(version, 0x1234u);
    std::string text;
    gfx::Vector v;
    ASSERT_TRUE(stream->ReadString(text));
    ASSERT_TRUE(stream->ReadVector(v));
    EXPECT_EQ(text, "ground");
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(stream->Remaining(), 0u);

    // A fresh stream searches from the first chunk again, so the failure means that the id is
    // nowhere in the file.
    std::unique_ptr<Stream> again(Stream::OpenRead(name.c_str()));
    EXPECT_FALSE(again->FindChunk(gfx::CHUNK_CLUMP));
    EXPECT_EQ(Stream::OpenRead((folder + "missing.dff").c_str()), nullptr);
    EXPECT_TRUE(log.Contains("missing.dff"));
}

TEST_F(GfxFileStreamTest, BrokenStreamsFailSoftly)
{
    std::string name = folder + "broken.bsp";
    WriteChunks(name);
    // Drops the vector's last float: the chunk's header still promises 22 bytes while 18 are left,
    // and FindChunk must refuse it before anything is read from it.
    std::filesystem::resize_file(name, std::filesystem::file_size(name) - 4);
    std::unique_ptr<Stream> cut(Stream::OpenRead(name.c_str()));
    EXPECT_FALSE(cut->FindChunk(gfx::CHUNK_WORLD));
    EXPECT_TRUE(log.Contains("runs past the end"));

    std::unique_ptr<Stream> writer(Stream::OpenWrite(name.c_str()));
    writer->BeginChunk(gfx::CHUNK_SPLINE);
    // This number stands where ReadString expects a length, nearly 4 GiB in a chunk with no
    // characters at all. It must be refused against what the chunk holds, not allocated.
    writer->WriteU32(0xffffff00u);
    writer->EndChunk();
    ASSERT_TRUE(writer->Close());
    std::unique_ptr<Stream> stream(Stream::OpenRead(name.c_str()));
    ASSERT_TRUE(stream->FindChunk(gfx::CHUNK_SPLINE));
    std::string text;
    EXPECT_FALSE(stream->ReadString(text));
    uint32_t value;
    EXPECT_FALSE(stream->ReadU32(value));
    EXPECT_TRUE(log.Contains("bad string length"));
}

// A bitmap file header and a 40-byte information header of 24 bits.
std::string BmpHeader(int32_t width, int32_t height)
{
    // 2 + 12 + 40 makes the 54 bytes that are also given below as the offset of the pixels.
    std::string header = "BM" + std::string(12, '\0') + std::string(40, '\0');
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            header[at + i] = char(value >> (8 * i));
        }
    };
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    header[26] = 1;
    header[28] = 24;
    return header;
}

// A gigabyte behind a header is never read to find the header wanting, nor beyond what the header uses.
TEST_F(GfxFileStreamTest, HugeFilesAreJudgedByTheirHeaders)
{
    gfx::GetFileFunctions()->read = CountingRead;
    // A null line means that no log message is expected. The 32768 x 32768 header asks for 3 GiB
    // of pixels, more than the file has, while the 2 x 2 one needs two rows of 6 bytes padded to
    // 8, just the 16 bytes supplied.
    const struct {
        const char* file;
        std::string start;
        std::function<bool(const char*)> read; // true when read
        bool readable;
        const char* line;
    } cases[] = {
        {"zeros.bsp", "",
         [](const char* name) { return std::unique_ptr<Stream>(Stream::OpenRead(name))->FindChunk(gfx::CHUNK_WORLD); },
         false, "no chunk at byte 0"},
        {"huge.bmp", BmpHeader(32768, 32768),
         [](const char* name) { return std::unique_ptr<gfx::Image>(gfx::ReadBmp(name)) != nullptr; }, false,
         "pixel data truncated"},
        {"small.bmp", BmpHeader(2, 2) + std::string(16, '\x7f'),
         [](const char* name) { return std::unique_ptr<gfx::Image>(gfx::ReadBmp(name)) != nullptr; }, true, nullptr},
        {"other.png", "GIF89a",
         [](const char* name) { return std::unique_ptr<gfx::Image>(gfx::ReadPng(name)) != nullptr; }, false,
         "not a png file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = folder + c.file;
        WriteHugeFile(name, c.start);
        bytesRead = 0;
        EXPECT_EQ(c.read(name.c_str()), c.readable);
        // The bound leaves room for buffered reading but not for a pass through the file.
        EXPECT_LT(bytesRead, 65536u);
        if (c.line) {
            // The log is kept across the cases, which works because each failing case expects a
            // different message.
            EXPECT_TRUE(log.Contains(c.line));
        }
        // Keeps only one huge file on the disk at a time.
        std::filesystem::remove(name);
    }
}

} // namespace
} // namespace gfxtest
