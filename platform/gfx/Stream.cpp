/*
 * Reads and writes files of nested chunks. A read stream works on an open file handle and tracks
 * its position against the length measured at opening; a failed read moves the position to the
 * end, so later reads find nothing left. A write stream only gathers bytes in memory: BeginChunk
 * and EndChunk must pair up around each body, and Close hands the whole buffer over to be written.
 * WriteChunkFile runs that sequence for a file of one chunk.
 */
#include "platform/gfx/Stream.h"

#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/Log.h"

#include <cmath>
#include <cstring>

namespace gfx
{

Stream* Stream::OpenRead(const char* name)
{
    const FileFunctions& files = *GetFileFunctions();
    void* handle = name ? files.open(name, "rb") : nullptr;
    if (!handle) {
        LogError("stream: cannot open <%s>", name ? name : "");
        return nullptr;
    }
    Stream* stream = new Stream();
    stream->name = name;
    stream->handle = handle;
    // Measures the file by seeking to its end and back. If the position cannot be told, the length
    // is 0 and the stream counts as empty.
    files.seek(handle, 0, 2);
    long end = files.tell(handle);
    files.seek(handle, 0, 0);
    stream->length = end > 0 ? size_t(end) : 0;
    return stream;
}

Stream* Stream::OpenWrite(const char* name)
{
    // No file is touched yet, so a name that cannot be written shows only in the result of Close.
    Stream* stream = new Stream();
    stream->name = name ? name : "";
    stream->writing = true;
    return stream;
}

bool Stream::WriteChunkFile(const char* name, uint32_t id, const std::function<void(Stream&)>& body)
{
    Stream stream;
    stream.name = name;
    stream.writing = true;
    stream.BeginChunk(id);
    // The body must end every chunk it begins, or the EndChunk below would close an inner one and
    // leave the outer size at 0.
    body(stream);
    stream.EndChunk();
    return stream.Close();
}

Stream::~Stream()
{
    if (handle) {
        GetFileFunctions()->close(handle);
    }
}

bool Stream::Close()
{
    if (!writing) {
        return true;
    }
    // Cleared first, so a further Close, or one on a read stream, writes nothing.
    writing = false;
    return WriteWholeFile(name.c_str(), output);
}

// The search only goes forward: chunks it passes are not seen again, so several ids must be looked
// for in the order they have in the file.
bool Stream::FindChunk(uint32_t id, uint32_t* size, uint32_t* version)
{
    ChunkHeader header;
    while (ReadChunkHeader(header)) {
        // No chunk has the id 0: this is not a chunk stream (or not from here on), so the search ends
        // rather than stepping through a file of zeros twelve bytes at a time.
        if (header.id == 0) {
            LogError("stream <%s>: no chunk at byte %zu", name.c_str(), position - CHUNK_HEADER_SIZE);
            position = length;
            return false;
        }
        if (header.id == id) {
            if (size) {
                *size = header.size;
            }
            if (version) {
                *version = header.version;
            }
            return true;
        }
        // Steps over the body and all chunks nested in it: a header at byte 0 with size 20 puts
        // the next one at byte 32.
        Skip(header.size);
    }
    return false;
}

bool Stream::ReadChunkHeader(ChunkHeader& header)
{
    // Too little left for a header is the ordinary end of the chunks, so it is not logged.
    if (Remaining() < CHUNK_HEADER_SIZE) {
        return false;
    }
    if (!ReadU32(header.id) || !ReadU32(header.size) || !ReadU32(header.version)) {
        return false;
    }
    // The header is already consumed here, so what remains is compared with the body alone.
    if (header.size > Remaining()) {
        LogError("stream <%s>: chunk %u of %u bytes runs past the end", name.c_str(), header.id, header.size);
        position = length;
        return false;
    }
    return true;
}

bool Stream::Read(void* data, size_t bytes)
{
    // Comparing with what remains, rather than adding to the position, cannot overflow. Write
    // streams are refused, as they have no handle.
    if (writing || bytes > Remaining()) {
        position = length;
        return false;
    }
    // An item size of 1 makes the result a count of bytes.
    if (GetFileFunctions()->read(data, 1, bytes, handle) != bytes) {
        LogError("stream <%s>: read failed", name.c_str());
        position = length;
        return false;
    }
    position += bytes;
    return true;
}

bool Stream::Skip(size_t bytes)
{
    if (bytes > Remaining()) {
        position = length;
        return false;
    }
    GetFileFunctions()->seek(handle, long(bytes), 1);
    position += bytes;
    return true;
}

bool Stream::ReadU32(uint32_t& value)
{
    unsigned char b[4];
    if (!Read(b, 4)) {
        return false;
    }
    // Put together by value, lowest byte first: 01 02 00 00 gives 513 whatever the machine's byte
    // order.
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool Stream::ReadI32(int32_t& value)
{
    uint32_t bits;
    if (!ReadU32(bits)) {
        return false;
    }
    value = int32_t(bits);
    return true;
}

bool Stream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadU32(bits)) {
        return false;
    }
    // Copies the bit pattern; a conversion would turn 0x3F800000 into a huge number instead of
    // 1.0.
    std::memcpy(&value, &bits, 4);
    return CheckFinite(&value, 1);
}

bool Stream::CheckFinite(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            LogError("stream <%s>: a value before byte %zu is not a finite number", name.c_str(), position);
            position = length;
            return false;
        }
    }
    return true;
}

bool Stream::ReadVector(Vector& value)
{
    // Stops at the first component that fails; the ones after it keep their old values.
    return ReadFloat(value.x) && ReadFloat(value.y) && ReadFloat(value.z);
}

bool Stream::ReadString(std::string& value, size_t maximum)
{
    uint32_t size;
    if (!ReadU32(size)) {
        return false;
    }
    // Checked before the resize, so a damaged length cannot ask for gigabytes.
    if (size > maximum || size > Remaining()) {
        LogError("stream <%s>: bad string length %u", name.c_str(), size);
        position = length;
        return false;
    }
    value.resize(size);
    return Read(value.data(), size);
}

void Stream::Write(const void* data, size_t bytes)
{
    const unsigned char* begin = static_cast<const unsigned char*>(data);
    output.insert(output.end(), begin, begin + bytes);
}

void Stream::WriteU32(uint32_t value)
{
    unsigned char b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Write(b, 4);
}

void Stream::WriteI32(int32_t value)
{
    WriteU32(uint32_t(value));
}

void Stream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteU32(bits);
}

void Stream::WriteVector(const Vector& value)
{
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
}

void Stream::WriteString(const std::string& value)
{
    WriteU32(uint32_t(value.size()));
    Write(value.data(), value.size());
}

void Stream::BeginChunk(uint32_t id, uint32_t version)
{
    WriteU32(id);
    // Remembers where the size field lies, not the start of the header; the 0 written next holds
    // its place.
    openChunks.push_back(output.size());
    WriteU32(0);
    WriteU32(version);
}

void Stream::EndChunk()
{
    if (openChunks.empty()) {
        return;
    }
    // The last chunk begun is the first to end, so a parent's size takes in its children's headers
    // and bodies.
    size_t sizeAt = openChunks.back();
    openChunks.pop_back();
    // The 8 bytes are the size and version fields: with the size at 4 and 32 bytes written, the
    // body is 20.
    uint32_t size = uint32_t(output.size() - sizeAt - 8);
    unsigned char b[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    std::memcpy(&output[sizeAt], b, 4);
}

} // namespace gfx
