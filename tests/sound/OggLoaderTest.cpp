/*
 * Checks Ogg decoding from a loose file and straight from memory: the exact size of a good stream,
 * the refusal of an empty or foreign one, and the part kept from a damaged one. The streams are
 * encoded on the spot from generated samples. Decoded data is on the C heap, so a test that
 * receives some ends with std::free.
 */
#include "sound/OggLoader.h"
#include "sound/PcmFormat.h"
#include "tests/sound/SoundFiles.h"
#include "tests/sound/SoundTest.h"

#include <cstdlib>

namespace
{

using OggLoaderTest = SoundTest;

// Drops the decoder's result: callers judge by the returned format and the log, and own its data
// when that is not null.
PcmFormat Decode(const std::string& file)
{
    PcmFormat out;
    OggLoader::Decode(reinterpret_cast<const uint8_t*>(file.data()), int(file.size()), "test.ogg", out);
    return out;
}

TEST_F(OggLoaderTest, ThreeSecondsOfStereoGiveTheirExactBytes)
{
    WriteLoose("music/theme.ogg", OggFile(44100, 2, SinePcm(44100, 2, 3 * 44100)));
    OggLoader loader;
    PcmFormat out;
    ASSERT_TRUE(loader.Load("music\\theme.ogg", out));
    // 132300 frames of 2 channels with 2 bytes each make 529200.
    EXPECT_EQ(out.bytes, 529200);
    EXPECT_EQ(out.frames, 132300);
    EXPECT_EQ(out.rate, 44100);
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.bits, 16);
    std::free(out.data);
}

TEST_F(OggLoaderTest, EmptyStreamIsRefused)
{
    PcmFormat out = Decode(OggFile(22050, 1, ""));
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(out.bits, 0);
    EXPECT_EQ(LogCount("***ERROR: OggLoader: <test.ogg> holds no sound"), 1);
}

TEST_F(OggLoaderTest, SomethingElseIsRefusedAndACorruptStreamKeepsWhatDecoded)
{
    const std::string wav = "RIFF....WAVEfmt ";
    PcmFormat refused = Decode(wav);
    EXPECT_EQ(refused.data, nullptr);
    EXPECT_EQ(LogCount("***ERROR: OggLoader: <test.ogg> does not appear to be an Ogg bitstream."), 1);

    // Damage in the last quarter: the pages before it decode.
    std::string file = OggFile(22050, 1, SinePcm(22050, 1, 8 * 22050));
    for (size_t i = file.size() * 3 / 4; i < file.size() * 3 / 4 + 64; ++i) {
        // XOR with a nonzero value changes each byte, whatever it held.
        file[i] = char(file[i] ^ 0x5a);
    }
    PcmFormat out = Decode(file);
    ASSERT_NE(out.data, nullptr);
    EXPECT_GT(out.frames, 0);
    EXPECT_LT(out.frames, 8 * 22050);
    EXPECT_EQ(LogCount("***ERROR: OggLoader::Load can't load ogg-file <test.ogg> ("), 1);
    std::free(out.data);
}

} // namespace
