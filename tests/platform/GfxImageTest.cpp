/*
 * Tests reading, writing, masking and resampling of pictures. Bitmaps and PNG files are built byte
 * by byte from one colour formula, PixelAt, written to a temporary folder and read back through
 * Image, so the expected pixels never depend on the code under test. The fixture registers the
 * formats that Image looks up and clears them afterwards, as they are shared state like the search
 * path. Further tests cut and damage the same files, and check how alpha is derived from masks and
 * reported when a picture is written as 32 bits.
 */
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/Texture.h"
#include "tests/engine/Temporaries.h"

#include <zlib.h>

#include <filesystem>

namespace gfxtest
{
namespace
{

using gfx::Image;
using gfx::Rgba;
using Bytes = std::vector<unsigned char>;

// Lowest byte first, as bitmaps store their numbers, whatever the byte order of the machine.
void PutU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(uint8_t(v >> (8 * i)));
    }
}

void PutU16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// The test picture: 3 x 2 pixels, each a different colour.
Rgba PixelAt(int x, int y)
{
    // Pixel (2, 1) is {90, 120, 17}. In larger pictures the values wrap at 256: at x = 12 red is
    // 490, stored as 234.
    return {uint8_t(40 * x + 10), uint8_t(100 * y + 20), uint8_t(7 * x + 3 * y), 255};
}

// A bitmap written the way common tools write them, independent of the kit's writer.
Bytes MakeBmp(int bits, bool topDown, int width = 3, int height = 2)
{
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and are stored
    // in 12.
    size_t stride = (size_t(width) * bits / 8 + 3) & ~size_t(3);
    size_t paletteBytes = bits == 8 ? 256 * 4 : 0;
    size_t offset = 14 + 40 + paletteBytes;
    Bytes b = {'B', 'M'};
    PutU32(b, uint32_t(offset + stride * height));
    PutU32(b, 0);
    PutU32(b, uint32_t(offset));
    PutU32(b, 40);
    PutU32(b, uint32_t(width));
    // A negative height marks rows stored from the top down.
    PutU32(b, uint32_t(topDown ? -height : height));
    PutU16(b, 1);
    PutU16(b, uint16_t(bits));
    // Six zero fields complete the 40-byte header, 16 bytes of which are written above. The first
    // of them, compression, means plain pixels when zero.
    for (int i = 0; i < 6; ++i) {
        PutU32(b, 0);
    }
    if (bits == 8) {
        // Palette entry i is the colour of pixel (i % width, i / width).
        for (int i = 0; i < 256; ++i) {
            // The second remainder keeps y inside the picture for the entries that no pixel uses.
            Rgba c = PixelAt(i % width, i / width % height);
            // The fourth byte is zero, yet readers must still give such pixels an alpha of 255.
            b.insert(b.end(), {c.b, c.g, c.r, 0});
        }
    }
    for (int row = 0; row < height; ++row) {
        int y = topDown ? row : height - 1 - row;
        size_t start = b.size();
        for (int x = 0; x < width; ++x) {
            Rgba c = PixelAt(x, y);
            if (bits == 8) {
                // The index has to fit a byte, which limits the picture to 256 pixels. The largest
                // used with 8 bits here, 13 x 7, ends at index 90.
                b.push_back(uint8_t(y * width + x));
            } else {
                b.insert(b.end(), {c.b, c.g, c.r});
                if (bits == 32) {
                    // The same alpha that ExpectPicture works out from the column.
                    b.push_back(uint8_t(100 + x));
                }
            }
        }
        b.resize(start + stride, 0);
    }
    return b;
}

// Lays out one PNG chunk: length, type, data, checksum. The length counts the data alone, while
// the checksum covers type and data, which is why those two are joined in body first. Both numbers
// go highest byte first, unlike those of a bitmap.
void PutChunk(Bytes& png, const char* type, const Bytes& data)
{
    for (int i = 3; i >= 0; --i) {
        png.push_back(uint8_t(data.size() >> (8 * i)));
    }
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    png.insert(png.end(), body.begin(), body.end());
    for (int i = 3; i >= 0; --i) {
        png.push_back(uint8_t(crc >> (8 * i)));
    }
}

// An 8-bit PNG of the test picture: colour type 0 (grey, from red), 2 (RGB) or 6 (RGBA, alpha 100 + x).
Bytes MakePng(int colourType)
{
    int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : 4;
    // Width 3 and height 2 as four bytes each, 8 bits a channel, the colour type, then zeros for
    // the standard compression and filter methods and for no interlacing.
    Bytes header = {0, 0, 0, 3, 0, 0, 0, 2, 8, uint8_t(colourType), 0, 0, 0};
    Bytes raw;
    for (int y = 0; y < 2; ++y) {
        // Each row starts with its filter type, and zero means that the bytes are stored
        // unfiltered.
        raw.push_back(0);
        for (int x = 0; x < 3; ++x) {
            Rgba c = PixelAt(x, y);
            // Ordered so that the first one, three or four values are just what the colour type
            // needs.
            uint8_t values[4] = {c.r, c.g, c.b, uint8_t(100 + x)};
            raw.insert(raw.end(), values, values + channels);
        }
    }
    // Starts as the upper bound that the buffer needs. compress then overwrites it with the size
    // really used, and the buffer is trimmed to that.
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

class GfxImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered without a writer, so a test that writes a PNG calls WritePng directly. Its
        // place before bmp matters to the search path test.
        gfx::ImageFormats::Register("png", gfx::ReadPng, nullptr);
        gfx::ImageFormats::Register("bmp", gfx::ReadBmp, gfx::WriteBmp);
        folder = TempFolder("images");
    }
    void TearDown() override
    {
        gfx::ImageFormats::Clear();
        Image::SetSearchPath("");
    }

    // Goes through a real file, because the reader is chosen by the name's extension. The result
    // is null when reading fails.
    std::unique_ptr<Image> ReadBytes(const Bytes& bytes, const char* name)
    {
        WriteBytes(folder + name, bytes);
        return std::unique_ptr<Image>(Image::Read((folder + name).c_str()));
    }

    LogCapture log;
    std::string folder;
};

void ExpectPicture(const Image& image, bool alphaFromColumn)
{
    // The sizes are asserted first so that GetPixel is not asked for pixels outside a picture of
    // the wrong size.
    ASSERT_EQ(image.GetWidth(), 3);
    ASSERT_EQ(image.GetHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            Rgba expected = PixelAt(x, y);
            expected.a = alphaFromColumn ? uint8_t(100 + x) : 255;
            EXPECT_EQ(image.GetPixel(x, y), expected) << x << ", " << y;
        }
    }
}

struct BmpCase {
    int bits;
    bool topDown;
};

class GfxBmpTest : public GfxImageTest, public ::testing::WithParamInterface<BmpCase>
{
};

TEST_P(GfxBmpTest, BitmapsReadInEitherRowOrderWithRowPadding)
{
    std::unique_ptr<Image> image = ReadBytes(MakeBmp(GetParam().bits, GetParam().topDown), "picture.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDepth(), GetParam().bits);
    // Only the 32-bit file carries alpha. The other depths must come back opaque.
    ExpectPicture(*image, GetParam().bits == 32);
}

INSTANTIATE_TEST_SUITE_P(Variants, GfxBmpTest,
                         ::testing::Values(BmpCase{8, false}, BmpCase{8, true}, BmpCase{24, false}, BmpCase{24, true},
                                           BmpCase{32, false}, BmpCase{32, true}),
                         [](const auto& info) {
                             // Gives names such as 24TopDown, since test names have to be unique
                             // and made of letters and digits.
                             return std::to_string(info.param.bits) + (info.param.topDown ? "TopDown" : "BottomUp");
                         });

TEST_F(GfxImageTest, WrittenBitmapsReadBackUnchanged)
{
    for (int depth : {24, 32}) {
        std::unique_ptr<Image> image(Image::Create(3, 2, depth));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                Rgba c = PixelAt(x, y);
                // Set at both depths on purpose: 24 bits have no room for it, so that picture must
                // read back with 255.
                c.a = uint8_t(100 + x);
                image->SetPixel(x, y, c);
            }
        }
        std::string name = folder + "written" + std::to_string(depth) + ".bmp";
        ASSERT_TRUE(image->Write(name.c_str()));
        // Writing goes through a temporary file, and none may be left beside the finished one.
        EXPECT_TRUE(TemporariesOf(name).empty());
        std::unique_ptr<Image> back(Image::Read(name.c_str()));
        ASSERT_NE(back, nullptr);
        ExpectPicture(*back, depth == 32);
    }
}

TEST_F(GfxImageTest, PngReadsGreyColourAndAlpha)
{
    std::unique_ptr<Image> rgba = ReadBytes(MakePng(6), "rgba.png");
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->GetDepth(), 32);
    ExpectPicture(*rgba, true);
    std::unique_ptr<Image> rgb = ReadBytes(MakePng(2), "rgb.png");
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetDepth(), 24);
    ExpectPicture(*rgb, false);
    std::unique_ptr<Image> grey = ReadBytes(MakePng(0), "grey.png");
    ASSERT_NE(grey, nullptr);
    Rgba pixel = grey->GetPixel(2, 1);
    // A grey file holds one value a pixel, here the red of (2, 1), 40 * 2 + 10 = 90, which must be
    // spread over all three colours.
    EXPECT_EQ(pixel, (Rgba{90, 90, 90, 255}));
    EXPECT_EQ(gfx::ImageFormats::FindWriter("png"), nullptr);
    ASSERT_TRUE(gfx::WritePng(*rgba, (folder + "written.png").c_str()));
    std::unique_ptr<Image> written(Image::Read((folder + "written.png").c_str()));
    ASSERT_NE(written, nullptr);
    ExpectPicture(*written, true);
}

TEST_F(GfxImageTest, BadFilesFailWithALogLine)
{
    Bytes bmp = MakeBmp(24, false);
    Bytes zeroWidth = bmp;
    // Byte 18 is the low byte of the width. As the width is 3, clearing this one byte makes it
    // zero.
    zeroWidth[18] = 0;
    Bytes sixteenBits = bmp;
    // Byte 28 is the low byte of the bits per pixel, and 16 is a depth that the reader must
    // refuse.
    sixteenBits[28] = 16;
    Bytes png = MakePng(6);
    Bytes hugeHeader = bmp;
    // Bytes 14 and 15 are the low half of the information header's size, which becomes 65535 in a
    // file of 78 bytes.
    hugeHeader[14] = 0xff;
    hugeHeader[15] = 0xff;
    const std::pair<const char*, Bytes> cases[] = {
        {"empty.bmp", {}},
        {"header.bmp", Bytes(bmp.begin(), bmp.begin() + 20)},
        {"pixels.bmp", Bytes(bmp.begin(), bmp.end() - 5)},
        {"zero.bmp", zeroWidth},
        {"sixteen.bmp", sixteenBits},
        {"header-size.bmp", hugeHeader},
        {"text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"cut.png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"signature.png", Bytes(png.begin(), png.begin() + 6)},
        {"garbage.png", Bytes(png.begin(), png.begin() + 8)},
    };
    for (const auto& [name, bytes] : cases) {
        // Counting before each case proves that this very file caused a log line, not an earlier
        // one.
        size_t before = log.Count();
        EXPECT_EQ(ReadBytes(bytes, name), nullptr) << name;
        EXPECT_GT(log.Count(), before) << name;
    }
    EXPECT_EQ(Image::Read((folder + "missing.bmp").c_str()), nullptr);
    EXPECT_TRUE(log.Contains("missing.bmp"));
    // Null names and impossible sizes or depths must give null rather than crash.
    EXPECT_EQ(Image::Read(nullptr), nullptr);
    EXPECT_EQ(gfx::Texture::Read(nullptr, nullptr), nullptr);
    EXPECT_EQ(gfx::Stream::OpenRead(nullptr), nullptr);
    EXPECT_EQ(Image::Create(0, 4, 32), nullptr);
    EXPECT_EQ(Image::Create(4, 4, 16), nullptr);
}

TEST_F(GfxImageTest, EveryCutOfAnImageFailsCleanly)
{
    const std::pair<const char*, Bytes> files[] = {
        {"cut.bmp", MakeBmp(8, false)}, {"cut.bmp", MakeBmp(32, true)}, {"cut.png", MakePng(6)}};
    for (const auto& [name, bytes] : files) {
        for (size_t length = 0; length < bytes.size(); ++length) {
            // Every shorter length has to fail, even one that loses only padding: the 8-bit rows
            // are 3 pixels and one filler byte, so the last cut takes no pixel away.
            EXPECT_EQ(ReadBytes(Bytes(bytes.begin(), bytes.begin() + long(length)), name), nullptr)
                << name << " cut at " << length;
        }
        for (size_t at = 0; at < bytes.size(); ++at) {
            Bytes damaged = bytes;
            damaged[at] ^= 0x5a;
            // The outcome is left unchecked, because a changed colour byte still makes a readable
            // bitmap. What counts is that no damaged byte brings the reader down.
            ReadBytes(damaged, name);
        }
    }
}

TEST_F(GfxImageTest, AMaskTurnsItsIntensityIntoAlpha)
{
    WriteBytes(folder + "picture.bmp", MakeBmp(24, false));
    std::unique_ptr<Image> mask(Image::Create(3, 2, 24));
    // The intensity is the mean of the three colours, (30 + 60 + 90) / 3 = 60. Pixels not set here
    // are expected to count as black, hence alpha 0 at (1, 0).
    mask->SetPixel(0, 0, {30, 60, 90, 255});
    mask->SetPixel(2, 1, {255, 255, 255, 255});
    ASSERT_TRUE(mask->Write((folder + "picture_alpha.bmp").c_str()));
    std::unique_ptr<Image> masked(
        Image::ReadMasked((folder + "picture.bmp").c_str(), (folder + "picture_alpha.bmp").c_str()));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->GetDepth(), 32);
    EXPECT_EQ(masked->GetPixel(0, 0).a, 60);
    EXPECT_EQ(masked->GetPixel(1, 0).a, 0);
    EXPECT_EQ(masked->GetPixel(2, 1).a, 255);
    EXPECT_EQ(masked->GetPixel(2, 1).r, PixelAt(2, 1).r);

    // Every depth of picture and mask, at a size of odd sides: the colours stay, the alpha is the mask's
    // intensity.
    const int width = 13;
    // With 13 pixels a row the 8-bit files carry 3 bytes of padding and the 24-bit files 1, so a
    // reader that ignored it would slant the picture.
    const int height = 7;
    for (int pictureBits : {8, 24, 32})
        for (int maskBits : {8, 24, 32}) {
            WriteBytes(folder + "picture.bmp", MakeBmp(pictureBits, false, width, height));
            // The mask is stored top down and the picture bottom up, so the two match only if both
            // are brought to the same row order.
            WriteBytes(folder + "picture_alpha.bmp", MakeBmp(maskBits, true, width, height));
            std::unique_ptr<Image> image(
                Image::ReadMasked((folder + "picture.bmp").c_str(), (folder + "picture_alpha.bmp").c_str()));
            ASSERT_NE(image, nullptr) << pictureBits << ", " << maskBits;
            EXPECT_EQ(image->GetDepth(), 32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    Rgba c = PixelAt(x, y);
                    // The division drops the remainder: (90 + 120 + 17) / 3 gives 75 for pixel (2,
                    // 1).
                    Rgba expected{c.r, c.g, c.b, uint8_t((c.r + c.g + c.b) / 3)};
                    EXPECT_EQ(image->GetPixel(x, y), expected)
                        << pictureBits << ", " << maskBits << ": " << x << ", " << y;
                }
        }

    // A mask of another size is refused, not stretched: this one is 2 x 2, and the picture left by
    // the loop is 13 x 7.
    std::unique_ptr<Image> small(Image::Create(2, 2, 24));
    ASSERT_TRUE(small->Write((folder + "small.bmp").c_str()));
    EXPECT_EQ(Image::ReadMasked((folder + "picture.bmp").c_str(), (folder + "small.bmp").c_str()), nullptr);
    EXPECT_TRUE(log.Contains("does not fit"));
}

// A white picture of 5 x 3 whose pixel `at`, if any, has the colour given.
std::unique_ptr<Image> WhiteBut(int depth, int at, const Rgba& colour)
{
    const Rgba white{255, 255, 255, 255};
    std::unique_ptr<Image> picture(Image::Create(5, 3, depth));
    if (depth == 8) {
        // Entry 0 is the white of the background and entry 1 the odd pixel, so the comparison i ==
        // at is itself the palette index.
        picture->GetPalette()[0] = white;
        picture->GetPalette()[1] = colour;
    }
    // An at of -1 matches no pixel and leaves the picture all white. The 8-bit branch relies on
    // rows lying in memory one after another without padding.
    for (int i = 0; i < 15; ++i) {
        if (depth == 8) {
            picture->GetPixels()[i] = uint8_t(i == at);
        } else {
            picture->SetPixel(i % 5, i / 5, i == at ? colour : white);
        }
    }
    return picture;
}

// Written as 32 bits, a picture is transparent when any one alpha is below opaque, the first, one in the middle
// or the last (a 24-bit picture's last pixels are written apart from the rest): the mask's when there is one, its
// own alphas then counting for nothing, else its own.
TEST_F(GfxImageTest, AWrittenPictureIsTransparentWhenAnyAlphaIsBelowOpaque)
{
    const Rgba seeThrough{255, 255, 255, 100};
    const Rgba grey{90, 120, 150, 255}; // intensity 120
    // A mask depth of 0 means no mask, and dim -1 means that nothing is below opaque. 0, 7 and 14
    // are the first, middle and last of the 15 pixels.
    for (int depth : {8, 24, 32})
        for (int maskDepth : {0, 8, 24, 32})
            for (int dim : {-1, 0, 7, 14}) {
                if (depth == 24 && maskDepth == 0 && dim >= 0) {
                    continue; // no alpha of its own
                }
                SCOPED_TRACE(std::to_string(depth) + " masked by " + std::to_string(maskDepth) + ", dim at " +
                             std::to_string(dim));
                std::unique_ptr<Image> mask(maskDepth ? WhiteBut(maskDepth, dim, grey) : nullptr);
                // With a mask, the picture gets a see-through pixel of its own at 3, a place that
                // dim never takes. It must come out opaque, or the picture's own alpha has leaked
                // through.
                std::unique_ptr<Image> picture = WhiteBut(depth, mask ? 3 : dim, seeThrough);
                std::vector<uint8_t> written(4 * 15);
                // Starts as the opposite of the expected answer, so a call that never sets it
                // fails the test.
                bool transparent = dim < 0;
                ASSERT_TRUE(picture->WriteAs32(written.data(), mask.get(), transparent));
                EXPECT_EQ(transparent, dim >= 0);
                for (int i = 0; i < 15; ++i) {
                    // The dim pixel takes the mask's intensity of 120 when there is a mask, else
                    // the picture's own alpha of 100.
                    uint8_t alpha = i != dim ? 255 : mask ? 120 : 100;
                    const uint8_t* p = &written[4 * size_t(i)];
                    EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), (Rgba{255, 255, 255, alpha})) << i;
                }
            }
}

int pictureOpens = 0;

// Counts the call and passes it on, so that the file is still really opened.
void* CountingOpen(const char* name, const char* mode)
{
    ++pictureOpens;
    return gfx::DefaultFileFunctions().open(name, mode);
}

// A picture that is its own mask takes its alpha from its own brightness, from one read of the file.
TEST_F(GfxImageTest, APictureThatIsItsOwnMaskIsReadOnce)
{
    std::string name = folder + "glow.bmp";
    for (int bits : {8, 24, 32}) {
        WriteBytes(name, MakeBmp(bits, false));
        // This fixture does not restore the table, so the test does it itself, before the first
        // ASSERT could return and leave the counting function in place.
        gfx::FileFunctions saved = *gfx::GetFileFunctions();
        gfx::GetFileFunctions()->open = CountingOpen;
        pictureOpens = 0;
        // Passing the same name twice must be noticed: loading picture and mask separately would
        // open the file twice.
        std::unique_ptr<Image> glow(Image::ReadMasked(name.c_str(), name.c_str()));
        *gfx::GetFileFunctions() = saved;
        ASSERT_NE(glow, nullptr) << bits;
        EXPECT_EQ(pictureOpens, 1);
        EXPECT_EQ(glow->GetDepth(), 32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                Rgba c = PixelAt(x, y);
                EXPECT_EQ(glow->GetPixel(x, y), (Rgba{c.r, c.g, c.b, uint8_t((c.r + c.g + c.b) / 3)}))
                    << bits << ": " << x << ", " << y;
            }
    }
}

TEST_F(GfxImageTest, TheSearchPathTriesEachFolderAndEachFormat)
{
    // Nothing is written here, so a picture is found only if the search goes on to the second
    // folder.
    std::string first = TempFolder("first");
    std::string second = TempFolder("second");
    WriteBytes(second + "picture.bmp", MakeBmp(24, false));
    WriteBytes(second + "other.png", MakePng(6));
    WriteBytes(second + "other.bmp", MakeBmp(24, false));
    Image::SetSearchPath((first + ";" + second).c_str());
    std::unique_ptr<Image> found(Image::Read("picture.bmp"));
    ASSERT_NE(found, nullptr);
    // Without an extension the formats are tried in registration order: png first.
    std::unique_ptr<Image> other(Image::Read("other"));
    ASSERT_NE(other, nullptr);
    // The PNG has 32 bits and the bitmap 24, so the depth tells which of the two files was taken.
    EXPECT_EQ(other->GetDepth(), 32);
}

TEST_F(GfxImageTest, ResampleAveragesWhenShrinking)
{
    std::unique_ptr<Image> source(Image::Create(4, 2, 32));
    source->SetPixel(0, 0, {100, 0, 0, 255});
    source->SetPixel(1, 1, {200, 0, 0, 255});
    // Source and target may differ in depth as well as in size.
    std::unique_ptr<Image> target(Image::Create(2, 1, 24));
    ASSERT_TRUE(target->Resample(*source));
    // Each target pixel covers a block of 2 x 2: (100 + 0 + 0 + 200) / 4 = 75 on the left, and
    // nothing but zeros on the right.
    EXPECT_EQ(target->GetPixel(0, 0).r, 75);
    EXPECT_EQ(target->GetPixel(1, 0).r, 0);
    std::unique_ptr<Image> larger(Image::Create(8, 4, 32));
    ASSERT_TRUE(larger->Resample(*source));
    // At twice the size, pixel (3, 3) falls on source pixel (1, 1) and must keep its full 200,
    // unmixed with the dark pixels around it.
    EXPECT_EQ(larger->GetPixel(3, 3).r, 200);
}

} // namespace
} // namespace gfxtest
