/*
 * Builds WAV files byte by byte in memory and checks what the loader makes of them: format and
 * samples for good ones, refusal and a log line for broken ones. Le32, FmtChunk and Extension
 * assemble chunks whose declared sizes need not match the bytes present, and the fixture's Parse
 * hands the result to WavLoader::Parse. The last two tests go through CanLoad and Load instead,
 * with files written to disk or packed in an archive. After a successful load the test releases
 * the samples with free.
 */
#include "sound/WavLoader.h"
#include "sound/OggLoader.h"
#include "sound/PcmFormat.h"
#include "tests/sound/SoundFiles.h"
#include "tests/sound/SoundTest.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Lowest byte first, whatever the host's byte order: 22050 is 0x5622 and gives 22 56 00 00.
std::string Le32(uint32_t value)
{
    return std::string{char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff), char(value >> 24)};
}

// A fmt chunk of the given size whose first 16 bytes are the record.
std::string FmtChunk(uint32_t size, int channels, uint32_t rate, int bits, const std::string& extra = "",
                     int format = 1)
{
    // The braces make a list of characters, so std::string{4, 0} is the two bytes 4 and 0, not
    // four zeros. The size is written as given and never checked against the record, which lets a
    // test declare a wrong one.
    std::string chunk = "fmt " + Le32(size) + std::string{char(format & 0xff), char(format >> 8)} +
                        std::string{char(channels), 0} + Le32(rate) + Le32(rate * 4) + std::string{4, 0} +
                        std::string{char(bits), 0};
    return chunk + extra;
}

// The 24 bytes behind an extensible record: extra size, valid bits, channel mask and the sub-format's GUID,
// whose first word is the format.
std::string Extension(int subFormat)
{
    // Braces give the bytes listed, parentheses a count and a fill: 2 + 2 + 4 + 2 + 14 makes 24,
    // which with the 16-byte record fills a chunk of size 40.
    return std::string{22, 0} + std::string{16, 0} + Le32(0) + std::string{char(subFormat), 0} +
           std::string(14, '\x10');
}

class WavLoaderTest : public SoundTest
{
protected:
    // Parses an exact-size heap copy, so a read past the end is caught by the address sanitizer.
    bool Parse(const std::string& bytes, PcmFormat& out)
    {
        auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size()));
        std::memcpy(copy, bytes.data(), bytes.size());
        return WavLoader::Parse(copy, int(bytes.size()), "test.wav", out);
    }
};

TEST_F(WavLoaderTest, CanonicalFileGivesItsDataAndFormat)
{
    const std::string pcm = SinePcm(44100, 2, 8);
    PcmFormat out;
    ASSERT_TRUE(Parse(WavFile(44100, 2, 16, pcm), out));
    EXPECT_EQ(out.rate, 44100);
    EXPECT_EQ(out.bits, 16);
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.frames, 8);
    // Fatal on a mismatch, so that the comparison below never runs past the shorter buffer.
    ASSERT_EQ(out.bytes, int(pcm.size()));
    EXPECT_EQ(std::memcmp(out.data, pcm.data(), pcm.size()), 0);
    std::free(out.data);
}

TEST_F(WavLoaderTest, EighteenByteFormatChunkStillFindsTheDataBehindIt)
{
    const std::string pcm = "\x01\x02\x03\x04";
    // The data tag lies at 12 + 8 + 18 = 38; a loader that assumed a 16-byte record would look for
    // it at 36. Four bytes of 16-bit mono are two frames.
    const std::string file =
        "RIFF" + Le32(0) + "WAVE" + FmtChunk(18, 1, 22050, 16, std::string(2, 0)) + "data" + Le32(4) + pcm;
    PcmFormat out;
    ASSERT_TRUE(Parse(file, out));
    EXPECT_EQ(out.frames, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data), 4), pcm);
    std::free(out.data);
}

TEST_F(WavLoaderTest, MalformedFilesAreRefusedWithTheirLine)
{
    const std::string head = "RIFF" + Le32(0) + "WAVE";
    const std::string fmt = FmtChunk(16, 1, 22050, 16);
    // Some cases also fix which check comes first: ADPCM has 4 bits per sample, yet its format is
    // what gets reported. An extensible file is named by its sub-format (3), unless its chunk runs
    // past the end; then the outer 65534 is reported. The size 0xfffffff0 would be -16 as a signed
    // number, and the data tag standing behind that record must still not be found.
    const struct {
        const char* what;
        std::string file;
        const char* line;
    } cases[] = {
        {"no WAVE tag", "RIFF" + Le32(4) + "AVI ", "WavLoader: could not find WAVE chunk in <test.wav>"},
        {"no fmt tag", head + "data" + Le32(2) + "ab", "WavLoader: could not find fmt chunk in <test.wav>"},
        {"format record cut short", head + fmt.substr(0, 14), "WavLoader: the fmt chunk of <test.wav> is cut short"},
        {"format chunk smaller than its record", head + FmtChunk(12, 1, 22050, 16) + "data" + Le32(2) + "ab",
         "WavLoader: the fmt chunk of <test.wav> is cut short"},
        {"no channels", head + FmtChunk(16, 0, 22050, 16) + "data" + Le32(2) + "ab",
         "WavLoader: <test.wav> has 0 channels; only mono and stereo are played"},
        {"three channels", head + FmtChunk(16, 3, 22050, 16) + "data" + Le32(6) + "abcdef",
         "WavLoader: <test.wav> has 3 channels; only mono and stereo are played"},
        {"no bits", head + FmtChunk(16, 1, 22050, 0) + "data" + Le32(2) + "ab",
         "WavLoader: <test.wav> has 0 bits per sample; only 8 and 16 are played"},
        {"no rate", head + FmtChunk(16, 1, 0, 16) + "data" + Le32(2) + "ab",
         "WavLoader: <test.wav> has a rate of 0 Hz; only 100 to 100000 Hz are played"},
        {"rate of all ones", head + FmtChunk(16, 1, 0xFFFFFFFFu, 16) + "data" + Le32(2) + "ab",
         "WavLoader: <test.wav> has a rate of 4294967295 Hz; only 100 to 100000 Hz are played"},
        {"ADPCM", head + FmtChunk(16, 1, 22050, 4, "", 2) + "data" + Le32(2) + "ab",
         "WavLoader: <test.wav> is stored in format 2; only PCM (1) is decoded"},
        {"extensible float", head + FmtChunk(40, 1, 22050, 16, Extension(3), 0xFFFE) + "data" + Le32(2) + "ab",
         "WavLoader: <test.wav> is stored in format 3; only PCM (1) is decoded"},
        {"chunk size past the end", head + FmtChunk(0xfffffff0u, 1, 22050, 16) + "data" + Le32(2) + "ab",
         "WavLoader: could not find data chunk in <test.wav>"},
        {"extensible record past the end", head + FmtChunk(0xfffffff0u, 1, 22050, 16, "", 0xFFFE) + "data",
         "WavLoader: <test.wav> is stored in format 65534; only PCM (1) is decoded"},
        {"no data tag", head + fmt + "list" + Le32(0), "WavLoader: could not find data chunk in <test.wav>"},
        {"data tag without its size", head + fmt + "data", "WavLoader: could not find data chunk in <test.wav>"},
        {"empty data", head + fmt + "data" + Le32(0), "WavLoader: zero length wav sample in <test.wav>"},
        {"data size but no data", head + fmt + "data" + Le32(100), "WavLoader: zero length wav sample in <test.wav>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Cases share lines (three expect the missing data chunk), so the rise by one is checked,
        // not the total.
        const int before = LogCount(test.line);
        PcmFormat out;
        EXPECT_FALSE(Parse(test.file, out));
        EXPECT_EQ(out.data, nullptr);
        EXPECT_EQ(LogCount(std::string("***ERROR: ") + test.line), before + 1);
    }
}

TEST_F(WavLoaderTest, DataSizeBeyondTheFileIsCutToWhatItHolds)
{
    // The chunk claims 1000 bytes but six follow, which are three frames of 16-bit mono.
    const std::string file = "RIFF" + Le32(0) + "WAVE" + FmtChunk(16, 1, 22050, 16) + "data" + Le32(1000) + "abcdef";
    PcmFormat out;
    ASSERT_TRUE(Parse(file, out));
    EXPECT_EQ(out.bytes, 6);
    EXPECT_EQ(out.frames, 3);
    std::free(out.data);
}

TEST_F(WavLoaderTest, NamesAreAcceptedByTheirLastThreeLettersOrByTheCompletedFile)
{
    WavLoader wav;
    OggLoader ogg;
    EXPECT_TRUE(ogg.CanLoad("a.ogg"));
    EXPECT_TRUE(ogg.CanLoad("A.OgG"));
    // No dot is needed before the three letters.
    EXPECT_TRUE(ogg.CanLoad("x.backupogg"));
    EXPECT_FALSE(ogg.CanLoad("a.oga"));
    EXPECT_FALSE(ogg.CanLoad("a.wav"));
    EXPECT_TRUE(wav.CanLoad("sfx\\b.WAV"));
    // Refused until the file below exists, so this check has to come before the write.
    EXPECT_FALSE(ogg.CanLoad("music\\menu"));
    WriteLoose("music/menu.OGG", OggFile(22050, 1, SinePcm(22050, 1, 100)));
    EXPECT_TRUE(ogg.CanLoad("music\\menu"));
    EXPECT_FALSE(wav.CanLoad("music\\menu"));

    PcmFormat out;
    ASSERT_TRUE(ogg.Load("music\\menu", out));
    EXPECT_EQ(LogCount("OggLoader::Load music\\menu.OGG"), 1);
    EXPECT_EQ(out.frames, 100);
    std::free(out.data);
}

TEST_F(WavLoaderTest, FilesLoadFromTheArchiveAndLoose)
{
    const std::string archived = SinePcm(22050, 1, 10);
    // Rate and length differ from the archived sound's, so one taken for the other would show.
    const std::string loose = SinePcm(11025, 1, 20);
    WriteLoose("data/data.dat", PackedArchive({{"sfx\\shot.wav", WavFile(22050, 1, 16, archived)}}));
    FileSystem::Instance()->LoadDataFile("data\\data.dat");
    WriteLoose("sfx/Step.wav", WavFile(11025, 1, 16, loose));

    WavLoader wav;
    PcmFormat out;
    // The case differs from the archive entry's, as it does for the loose file below.
    ASSERT_TRUE(wav.Load("SFX\\Shot.wav", out));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data), size_t(out.bytes)), archived);
    std::free(out.data);
    ASSERT_TRUE(wav.Load("sfx\\step.wav", out));
    EXPECT_EQ(out.rate, 11025);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data), size_t(out.bytes)), loose);
    std::free(out.data);
    EXPECT_EQ(LogCount("WavLoader::Load sfx\\step.wav"), 1);

    // A fresh object, because out still holds the pointer just freed and could not show that a
    // failed load leaves data null.
    PcmFormat untouched;
    EXPECT_FALSE(wav.Load("sfx\\missing.wav", untouched));
    EXPECT_EQ(untouched.data, nullptr);
}

} // namespace
