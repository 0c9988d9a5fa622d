// The two sound file formats the game reads: RIFF WAVE and Ogg Vorbis.
#include "tools/databuilder/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vorbis/vorbisenc.h>

namespace
{

constexpr int OGG_SERIAL = 0x44554e4d;

// Low byte first whatever the machine's own byte order, as RIFF demands.
void PutU32(std::vector<char>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char(value >> (8 * i)));
}

void PutU16(std::vector<char>& bytes, uint16_t value)
{
    bytes.push_back(char(value));
    bytes.push_back(char(value >> 8));
}

// Copies exactly four characters without a terminator, so the tag must have at least four.
void PutTag(std::vector<char>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

// Clamping comes before the conversion, since a louder sample would wrap round to the opposite
// sign. The scale of 32767 maps -1 to -32767, so the range is symmetric.
int16_t ToPcm(float sample)
{
    return int16_t(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Without flush only pages that libogg considers full come out, which keeps the page overhead low;
// with it the remaining packets are forced out. A page points into the stream's own memory, so its
// bytes are copied before the next call.
void AppendPages(ogg_stream_state& stream, std::vector<char>& bytes, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
}

} // namespace

std::vector<char> EncodeWav(const Sound& sound)
{
    uint32_t dataBytes = uint32_t(sound.GetSamples().size() * 2);
    uint16_t blockAlign = uint16_t(sound.GetChannels() * 2);
    std::vector<char> bytes;
    PutTag(bytes, "RIFF");
    // The size counts what follows this field: 36 more header bytes and the data. One second of
    // mono at 22050 has 44100 data bytes, so 44136 is written here.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    // The format block is 16 bytes long, and format 1 means plain PCM.
    PutU32(bytes, 16);
    PutU16(bytes, 1);
    PutU16(bytes, uint16_t(sound.GetChannels()));
    PutU32(bytes, uint32_t(sound.GetRate()));
    PutU32(bytes, uint32_t(sound.GetRate()) * blockAlign);
    PutU16(bytes, blockAlign);
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (float sample : sound.GetSamples())
        PutU16(bytes, uint16_t(ToPcm(sample)));
    return bytes;
}

// Returns an empty vector if the encoder refuses the combination of channels, rate and quality.
// Otherwise the three header packets come first, then the audio packets as the encoder releases
// them.
std::vector<char> EncodeOgg(const Sound& sound, float quality)
{
    std::vector<char> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.GetChannels(), sound.GetRate(), quality) != 0) {
        vorbis_info_clear(&info);
        return bytes;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Dunmarrow databuilder");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, OGG_SERIAL);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis requires the audio to begin on a fresh page, so the headers are flushed out even
    // though their last page is not full.
    AppendPages(stream, bytes, true);

    const std::vector<float>& samples = sound.GetSamples();
    int channels = sound.GetChannels();
    int frames = sound.GetFrames();
    constexpr int CHUNK = 4096;
    // Chunks of PCM, then one empty write that ends the stream.
    for (int start = 0;;) {
        int count = std::max(0, std::min(CHUNK, frames - start));
        if (count > 0) {
            // The encoder wants one array per channel, so the interleaved samples are split up
            // here.
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[size_t(start + i) * channels + c];
        }
        // A count of zero tells the encoder that the input has ended.
        vorbis_analysis_wrote(&dsp, count);
        ogg_packet packet;
        // The encoder looks ahead and holds samples back, so a chunk may yield no block or
        // several. The packets still held back come out in the pass after the empty write, which
        // is why the loop is left only below this.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                AppendPages(stream, bytes, false);
            }
        }
        if (count == 0)
            break;
        start += count;
    }
    // Writes out whatever is still waiting in a partly filled page.
    AppendPages(stream, bytes, true);

    // Released in reverse order of setup: the block and the analysis state refer to the info, so
    // that goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}
