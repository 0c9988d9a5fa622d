/*
 * Tests a registry that is kept as a text file in the user's configuration folder. The fixture
 * points HOME at a temporary folder, so the tests work on a store of their own. RegistryReload
 * drops what is in memory, so a value read after it must have come from the file, as after a
 * restart. A stored line is the key, the value name and the bytes in hex, with tabs between them.
 */
#include "platform/os/Registry.h"
#include "tests/engine/TempDirectory.h"
#include "tests/engine/Temporaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

class RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        ASSERT_FALSE(home.empty());
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        // Comes after the environment is set, so that the store is looked for in the temporary
        // folder.
        RegistryReload();
    }
    void TearDown() override
    {
        setenv("HOME", savedHome.c_str(), 1);
        RegistryReload();
    }

    fs::path StoreFile() const { return home / ".config" / "dunmarrow" / "registry.txt"; }

    TempDirectory temporary{"registry-test"};
    // Refers into temporary, which must therefore be declared before it.
    const fs::path& home = temporary.Path();
    std::string savedHome;
};

TEST_F(RegistryTest, BinaryValueSurvivesARestart)
{
    const int placement[5] = {10, -20, 640, 480, 1110};
    HKEY key = RegistryCreateKey("software\\Test\\WindowPositions");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(RegistrySetBinary(key, "Main Frame", placement, sizeof(placement)));
    RegistryCloseKey(key);
    EXPECT_TRUE(fs::exists(StoreFile()));
    // Saving goes through a temporary file, and none may be left behind.
    EXPECT_TRUE(TemporariesOf(StoreFile()).empty());

    RegistryReload();
    // Key and value names are written in another case here, as both must be found regardless of
    // it.
    key = RegistryCreateKey("SOFTWARE\\test\\windowpositions");
    int read[5] = {};
    size_t size = 0;
    ASSERT_TRUE(RegistryGetBinary(key, "main frame", read, sizeof(read), size));
    EXPECT_EQ(size, sizeof(placement));
    EXPECT_EQ(std::memcmp(read, placement, sizeof(placement)), 0);
    EXPECT_FALSE(RegistryGetBinary(key, "Control Panel", read, sizeof(read), size));
    // A failed read also sets the size to 0, so the 20 from the read before can't be mistaken for
    // a result.
    EXPECT_EQ(size, 0u);

    ASSERT_TRUE(RegistryDeleteValue(key, "Main Frame"));
    RegistryReload();
    EXPECT_FALSE(RegistryGetBinary(key, "Main Frame", read, sizeof(read), size));
    RegistryCloseKey(key);
}

TEST_F(RegistryTest, ConfigurationHomeIsHonoured)
{
    fs::path config = home / "elsewhere";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    RegistryReload();
    HKEY key = RegistryCreateKey("k");
    ASSERT_TRUE(RegistrySetBinary(key, "v", "x", 1));
    RegistryCloseKey(key);
    EXPECT_TRUE(fs::exists(config / "dunmarrow" / "registry.txt"));
    // TearDown puts back only HOME, so this variable is cleared here.
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, UnreadableLinesAreKeptAndTheRestIsRead)
{
    fs::create_directories(StoreFile().parent_path());
    // The first line ends in a carriage return that must not spoil its bytes 1 and 2. The second
    // has no tabs, and in the third 0g is no hex byte.
    std::ofstream(StoreFile()) << "k\tgood\t0102\r\nnot a value at all\nk\tbad hex\t0g\n";
    RegistryReload();
    HKEY key = RegistryCreateKey("k");
    unsigned char bytes[4] = {};
    size_t size = 0;
    // There is room for one byte of the two: the read still succeeds and copies just the first.
    ASSERT_TRUE(RegistryGetBinary(key, "good", bytes, 1, size));
    EXPECT_EQ(size, 2u) << "the stored length, not the copied one";
    EXPECT_EQ(bytes[0], 1);
    EXPECT_FALSE(RegistryGetBinary(key, "bad hex", bytes, sizeof(bytes), size));

    ASSERT_TRUE(RegistrySetBinary(key, "new", "\xff", 1));
    // Saving rewrites the file, and the lines that could not be read must come through unchanged
    // beside the new one.
    std::string text = ReadFile(StoreFile());
    EXPECT_NE(text.find("not a value at all\n"), std::string::npos);
    EXPECT_NE(text.find("k\tbad hex\t0g\n"), std::string::npos);
    EXPECT_NE(text.find("k\tnew\tff\n"), std::string::npos);
    RegistryCloseKey(key);
}

TEST_F(RegistryTest, AHugeStoreIsReadOnlyWhenUsedUpToItsBoundWithOneWarningAndKeptWhole)
{
    fs::create_directories(StoreFile().parent_path());
    // The valid line stands first, so it falls within the part that is still read.
    std::string huge = "k\tgood\t0102\n";
    for (int line = 0; huge.size() < 8 * 1024 * 1024; line++)
        huge += "junk line " + std::to_string(line) + " of a store that went wrong\n";
    std::ofstream(StoreFile(), std::ios::binary) << huge;
    RegistryReload();

    testing::internal::CaptureStderr();
    HKEY key = RegistryCreateKey("k");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "opening a key reads nothing";
    testing::internal::CaptureStderr();
    unsigned char bytes[2] = {};
    size_t size = 0;
    ASSERT_TRUE(RegistryGetBinary(key, "good", bytes, sizeof(bytes), size));
    std::string errors = testing::internal::GetCapturedStderr();
    // Two line ends in all: the junk lines must not each bring a message of their own.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors.substr(0, 400);
    EXPECT_NE(errors.find("is larger than 1048576 bytes"), std::string::npos) << errors.substr(0, 400);

    ASSERT_TRUE(RegistrySetBinary(key, "new", "\xff", 1));
    RegistryCloseKey(key);
    // Only the start of the file was read, so writing it back would lose the rest. The whole old
    // file has to be there under the second name.
    EXPECT_EQ(ReadFile(StoreFile().string() + ".damaged"), huge);
    std::string kept = ReadFile(StoreFile());
    // At most the 1048576 bytes that were read, plus the new line of 9 bytes and some slack.
    EXPECT_LE(kept.size(), 1024u * 1024u + 100u);
    EXPECT_NE(kept.find("k\tnew\tff\n"), std::string::npos);
}

// Tabs and line ends divide the file into fields and lines, so a name containing one would be read
// back as something else.
TEST_F(RegistryTest, NamesThatWouldBreakTheFileAreRefused)
{
    EXPECT_EQ(RegistryCreateKey(""), nullptr);
    EXPECT_EQ(RegistryCreateKey("a\nb"), nullptr);
    HKEY key = RegistryCreateKey("k");
    EXPECT_FALSE(RegistrySetBinary(key, "tab\there", "x", 1));
    RegistryCloseKey(key);
}

// A link at the store's temporary name is removed, never written through: what it leads to stays as it was.
TEST_F(RegistryTest, ALinkAtTheTemporaryNameIsNotWrittenThrough)
{
    fs::create_directories(StoreFile().parent_path());
    std::ofstream(home / "elsewhere.txt") << "not the registry";
    fs::create_symlink(home / "elsewhere.txt", StoreFile().string() + ".tmp");
    HKEY key = RegistryCreateKey("k");
    ASSERT_TRUE(RegistrySetBinary(key, "v", "x", 1));
    RegistryCloseKey(key);
    EXPECT_EQ(ReadFile(home / "elsewhere.txt"), "not the registry");
    // symlink_status doesn't follow links, so a link moved into the store's place would be noticed
    // here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(StoreFile())));
    // The byte 'x' is 78 in hex.
    EXPECT_NE(ReadFile(StoreFile()).find("k\tv\t78\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(StoreFile().string() + ".tmp")));
    EXPECT_TRUE(TemporariesOf(StoreFile()).empty());
}

TEST_F(RegistryTest, WriteFailureIsReported)
{
    fs::create_directories(home / ".config");
    // A file in the folder's place makes the save fail for root too, which permission bits would
    // not.
    std::ofstream(home / ".config" / "dunmarrow") << "a file where the folder should be";
    HKEY key = RegistryCreateKey("k");
    EXPECT_FALSE(RegistrySetBinary(key, "v", "x", 1));
    RegistryCloseKey(key);
}

} // namespace
