#pragma once

#include "platform/gfx/Vector.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gfx
{

// Our chunk format: each chunk is a little-endian header {id, size of the body in bytes, version}
// followed by its body, which may hold further chunks.
struct ChunkHeader {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t version = 0;
};

constexpr uint32_t CHUNK_WORLD = 11;
constexpr uint32_t CHUNK_SPLINE = 12;
constexpr uint32_t CHUNK_CLUMP = 16;
constexpr uint32_t STREAM_VERSION = 0x00010000;
constexpr size_t CHUNK_HEADER_SIZE = 12;

// Arrays of records are read straight into memory, where each record's layout is its little-endian layout
// in the file.
static_assert(std::endian::native == std::endian::little, "the chunk format's arrays are read as they lie");

// A binary stream on a file, read or written through the file-function table. Reads fail softly at
// the end of the data; a write stream collects its bytes and replaces the file when it is closed.
class Stream
{
public:
    // Null (and a log line) when the file cannot be opened.
    static Stream* OpenRead(const char* name);
    static Stream* OpenWrite(const char* name);
    // Writes a file of one chunk whose body the function writes.
    static bool WriteChunkFile(const char* name, uint32_t id, const std::function<void(Stream&)>& body);
    // Closes a read stream; a write stream not closed by Close is discarded.
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // A write stream writes a temporary file and renames it over the name; true on success.
    bool Close();

    // Searches the chunks at the current level from the current position for the id; on success the
    // stream stands at the start of its body.
    bool FindChunk(uint32_t id, uint32_t* size = nullptr, uint32_t* version = nullptr);
    // Reads a header and checks that its body fits in what is left.
    bool ReadChunkHeader(ChunkHeader& header);

    bool Read(void* data, size_t bytes);
    // Fills the whole array in one read; the records' memory layout must be their file layout.
    template <typename Record> bool ReadArray(std::vector<Record>& records)
    {
        return Read(records.data(), records.size() * sizeof(Record));
    }
    bool Skip(size_t bytes);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    // Fails, like CheckFinite, on a value that is not a finite number.
    bool ReadFloat(float& value);
    bool ReadVector(Vector& value);
    // A u32 length and the bytes; longer than maximum fails.
    bool ReadString(std::string& value, size_t maximum = 4096);
    size_t Remaining() const { return length - position; }
    // Fails, with a line naming the file, when any of the values just read is not a finite number; the
    // stream then stands at its end.
    bool CheckFinite(const float* values, size_t count);

    void Write(const void* data, size_t bytes);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value);
    void WriteFloat(float value);
    void WriteVector(const Vector& value);
    void WriteString(const std::string& value);
    // Starts a chunk whose size EndChunk fills in; chunks nest.
    void BeginChunk(uint32_t id, uint32_t version = STREAM_VERSION);
    void EndChunk();

private:
    Stream() = default;

    std::string name;
    void* handle = nullptr;
    bool writing = false;
    size_t position = 0;
    size_t length = 0;
    std::vector<unsigned char> output;
    std::vector<size_t> openChunks;
};

} // namespace gfx
