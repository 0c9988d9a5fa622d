/*
 * Checks how IniFile splits text into sections, keys and values, and what lookups answer and log
 * when something is absent. The tests write small files into the log test's directory, load them
 * and query them through GetInt, GetFloat and GetString. Loads into one IniFile add up. A failed
 * lookup answers zero or an empty string and leaves a line in the log, which Occurrences counts.
 */
#include "physics/IniFile.h"
#include "tests/engine/LogTest.h"

#include <random>
#include <sstream>

namespace
{

class IniFileTest : public LogTest
{
protected:
    void Write(const char* name, const std::string& bytes) const
    {
        // Binary mode keeps the bytes as given, so \r\n and \n reach the reader on any platform.
        std::ofstream(directory / name, std::ios::binary) << bytes;
    }

    size_t Occurrences(const std::string& text) const
    {
        std::string log = ReadLog();
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    IniFile ini;
};

} // namespace

TEST_F(IniFileTest, SectionsKeysAndValuesAreTakenAsTheyStand)
{
    // The 5 characters of long= and the 144 x fill one read of 149 exactly, so tail=5 arrives as a
    // line of its own and becomes a separate key.
    std::string longLine = "long=" + std::string(144, 'x') + "tail=5"; // the reader takes 149 characters a time
    Write("a.ini", "top=1\r\n"
                   "; comment=5\r\n"
                   "[General]\r\n"
                   "NumberOfObjects=3\r\n"
                   "spaced = 7 \r\n"
                   "two=a=b\r\n"
                   "   ;x\r\n"
                   "   ;y=2\r\n"
                   "digits=42abc\r\n"
                   "\r\n"
                   "no equals sign\r\n"
                   "[Broken\r\n"
                   "name=9\r\n"
                   "[General]   \r\n"
                   "NumberOfObjects=4\r\n"
                   "[Long]\n" +
                       longLine + "\n[\nlast=6");
    ASSERT_EQ(ini.Load("a.ini"), 0);

    EXPECT_EQ(ini.GetInt("", "top"), 1) << "before the first section";
    // Blanks after the closing bracket go before the last character is cut; otherwise this section
    // would get a name of its own and the first value, 3, would stand.
    EXPECT_EQ(ini.GetInt("General", "NumberOfObjects"), 4) << "a repeated section merges, the later value wins";
    EXPECT_EQ(ini.GetString("General", "spaced "), " 7") << "blanks around = belong to key and value";
    EXPECT_FLOAT_EQ(ini.GetFloat("General", "spaced "), 7.0f);
    EXPECT_EQ(ini.GetString("General", "two"), "a=b");
    EXPECT_EQ(ini.GetInt("General", "   ;y"), 2) << "blanks before ; make no comment";
    EXPECT_EQ(ini.GetInt("General", "digits"), 42);
    EXPECT_EQ(ini.GetInt("Broke", "name"), 9) << "the last character is cut whatever it is";
    EXPECT_EQ(ini.GetString("Long", "long"), std::string(144, 'x'));
    EXPECT_EQ(ini.GetInt("Long", "tail"), 5);
    EXPECT_EQ(ini.GetInt("", "last"), 6) << "a lone bracket opens the section without a name";

    // Each lookup above has to find its key; a miss that happens to answer the right value would
    // show up here.
    EXPECT_EQ(ReadLog().find("not defined"), std::string::npos) << ReadLog();
}

TEST_F(IniFileTest, AMissingKeyIsReportedOnceAndAMissingSectionEveryTime)
{
    Write("a.ini", "[General]\nspaced = 7\n; hidden=1\n");
    ASSERT_EQ(ini.Load("a.ini"), 0);

    EXPECT_EQ(ini.GetFloat("General", "spaced"), 0.0f);
    EXPECT_EQ(ini.GetInt("General", "spaced"), 0);
    EXPECT_EQ(ini.GetString("General", "spaced"), "");
    // Three lookups through different getters share one report. The key stored from the file is
    // "spaced ", with its blank, so "spaced" is missing.
    EXPECT_EQ(Occurrences("Key[General][spaced] - not defined\n"), 1u);
    EXPECT_EQ(ini.GetInt("General", "; hidden"), 0);
    EXPECT_EQ(Occurrences("Key[General][; hidden] - not defined"), 1u);

    EXPECT_EQ(ini.GetInt("Nowhere", "key"), 0);
    EXPECT_EQ(ini.GetString("Nowhere", "key"), "");

    // Besides testing the cut, this different message makes the log write out the repeat it was
    // holding back for Nowhere.
    std::string longName(200, 'n');
    EXPECT_EQ(ini.GetFloat(longName.c_str(), "key"), 0.0f);
    // The second report came within a second of the first: it went out with its count before the next line.
    EXPECT_EQ(Occurrences("Key[Nowhere][*] - not defined\n"), 1u);
    EXPECT_EQ(Occurrences("Key[Nowhere][*] - not defined (repeated once)\n"), 1u);
    std::istringstream lines(ReadLog());
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 119u) << "a message is cut to 119 characters";
}

TEST_F(IniFileTest, ASecondFileAddsToTheFirst)
{
    Write("a.ini", "[General]\nfirst=1\n");
    Write("b.ini", "[General]\nsecond=2\n[Later]\nkey=3\n");
    ASSERT_EQ(ini.Load("a.ini"), 0);
    // Looked up before b.ini is loaded, to prove that a missing section is not remembered as
    // missing.
    EXPECT_EQ(ini.GetInt("Later", "key"), 0);
    ASSERT_EQ(ini.Load("b.ini"), 0);
    EXPECT_EQ(ini.GetInt("General", "first"), 1);
    EXPECT_EQ(ini.GetInt("General", "second"), 2);
    EXPECT_EQ(ini.GetInt("Later", "key"), 3) << "a section missed before is found once a file brings it";
}

TEST_F(IniFileTest, UnreadableAndRandomFilesLeaveLookupsAnswering)
{
    // Load answers 1 when the file cannot be opened and 0 otherwise, even for senseless content.
    EXPECT_EQ(ini.Load("missing.ini"), 1);
    EXPECT_EQ(ini.GetInt("General", "NumberOfObjects"), 0);
    EXPECT_NE(ReadLog().find("Key[General][*] - not defined"), std::string::npos);

    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(1 + random() % 2000, '\0');
        // About a quarter of the bytes are picked from the characters that mean something to the
        // reader, so that odd sections and keys turn up often.
        for (char& byte : bytes)
            byte = char(random() % 4 == 0 ? "[]=;\r\n "[random() % 7] : random());
        Write("random.ini", bytes);
        IniFile randomIni;
        EXPECT_EQ(randomIni.Load("random.ini"), 0);
        // The answers do not matter, only that the lookups return.
        randomIni.GetInt("General", "NumberOfObjects");
        randomIni.GetString("", "");
    }

    Write("truncated.ini", "[General]\nNumberOfObjects=2\nObject1Ty");
    IniFile truncated;
    ASSERT_EQ(truncated.Load("truncated.ini"), 0);
    EXPECT_EQ(truncated.GetInt("General", "NumberOfObjects"), 2);
    // The last line ends before any equals sign, so it makes no key, while the complete line
    // before it counts.
    EXPECT_EQ(truncated.GetString("General", "Object1Type"), "");
}
