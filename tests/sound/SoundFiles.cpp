/*
 * Builds complete sound files as byte strings in memory, so a test can write them to disk or hand
 * them straight to a loader. The WAV path puts a fixed header in front of the PCM, written low
 * byte first. The Ogg paths queue packets in a libogg stream and copy the finished pages out
 * through one shared helper. The sine generator makes the 16-bit input that both sound formats can
 * take.
 */
#include "tests/sound/SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vorbis/vorbisenc.h>

namespace
{

// Low byte first, as RIFF demands on any host: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out += char((value >> (8 * i)) & 0xff);
    }
}

// Takes an int so that signed samples pass through: -2 comes out as FE FF, its 16-bit two's
// complement.
void Put16(std::string& out, int value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

// Without flush, libogg hands out a page only once enough data has gathered; with flush, it also
// gives up a part-filled one. The page points into the stream's own memory, so its bytes are
// copied before the next call.
void AppendPages(std::string& out, ogg_stream_state& stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
}

} // namespace

std::string WavFile(int rate, int channels, int bits, const std::string& pcm)
{
    std::string file = "RIFF";
    // The RIFF size leaves out its own 8 bytes of tag and length: 44 - 8 = 36, so 2000 bytes of
    // PCM give 2036.
    Put32(file, uint32_t(36 + pcm.size()));
    file += "WAVEfmt ";
    Put32(file, 16);
    Put16(file, 1);
    Put16(file, channels);
    Put32(file, uint32_t(rate));
    Put32(file, uint32_t(rate * channels * bits / 8));
    Put16(file, channels * bits / 8);
    Put16(file, bits);
    file += "data";
    Put32(file, uint32_t(pcm.size()));
    return file + pcm;
}

std::string SinePcm(int rate, int channels, int frames)
{
    std::string pcm;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Each channel has its own multiple of 440 Hz, so swapped or merged channels can be
            // told apart.
            Put16(pcm, int(12000.0 * std::sin(2.0 * M_PI * 440.0 * (c + 1) * i / rate)));
        }
    }
    return pcm;
}

std::string OggFile(int rate, int channels, const std::string& pcm)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis audio must begin on a fresh page, so the headers are flushed before any sample is
    // encoded.
    AppendPages(out, stream, true);

    const auto* samples = reinterpret_cast<const int16_t*>(pcm.data());
    const int frames = int(pcm.size()) / (2 * channels);
    constexpr int Chunk = 1024;
    // Chunks of PCM, then an empty write that ends the stream.
    for (int start = 0;; start += Chunk) {
        // For 1000 frames the counts are 1000, then max(0, 1000 - 1024) = 0; empty PCM gives 0 at
        // once.
        const int count = std::max(0, std::min(Chunk, frames - start));
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = samples[(start + i) * channels + c] / 32768.0f;
                }
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the block goes through the bitrate manager, which hands out
            // the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                AppendPages(out, stream, false);
            }
        }
        if (count == 0) {
            break;
        }
    }
    AppendPages(out, stream, true);

    // Torn down in reverse order of setup, since the block refers to the dsp state and that to the
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string VideoOnlyOgg()
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    // The zeros are appended separately because a string built from a literal stops at its first
    // null.
    std::string identification = std::string("\x80theora\x03\x02\x01") + std::string(32, '\0');
    std::string comment = std::string("\x81theora") + std::string(8, '\0');
    std::string out;
    int number = 0;
    for (std::string* header : {&identification, &comment}) {
        ogg_packet packet = {};
        packet.packet = reinterpret_cast<unsigned char*>(header->data());
        packet.bytes = long(header->size());
        packet.b_o_s = number == 0;
        packet.packetno = number++;
        ogg_stream_packetin(&stream, &packet);
        // Flushed per packet, so the identification header has the first page to itself, as Ogg
        // requires.
        AppendPages(out, stream, true);
    }
    ogg_stream_clear(&stream);
    return out;
}
