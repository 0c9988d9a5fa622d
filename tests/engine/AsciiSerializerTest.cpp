/*
 * Writes small objects to a text file, reads them back and checks both the exact bytes and the
 * values restored. One Serialize method serves both directions: the flag given to AsciiSerializer
 * decides whether Value stores a field or fills it. The fixture's Write and Read each open a file,
 * run Serialize over it and close it again. The table tests feed hand-written text to a reader
 * instead, and judge it by the fields it leaves and by the log. Before a read the tests set fields
 * to other values, so a default can't pass for a value that was read.
 */
#include "engine/AsciiSerializer.h"
#include "engine/Color.h"
#include "engine/HavokVector4.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "tests/BuildPaths.h"
#include "tests/engine/FileTest.h"

#include <functional>

namespace
{

class Crate : public Object
{
public:
    const char* GetClassName() const override { return "Crate"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Crate", name);
        serializer->Value("type", &type);
        serializer->EndSection();
    }

    // The default equals the value the tests expect in the text, so a test must change it before
    // reading or a failed read goes unnoticed.
    int type = 2;
};

// Holds one field for each kind of value, with defaults that are easy to tell from zero. The order
// of the calls in Serialize fixes the order of lines in the written text, which is compared with a
// stored file byte for byte, so reordering or adding a call means changing that file too.
class Everything : public Object
{
public:
    const char* GetClassName() const override { return "Everything"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Everything", name);
        serializer->Comment("every kind of value");
        serializer->Value("four", &four);
        serializer->Value("rotation", &rotation);
        serializer->Value("colour", &colour);
        serializer->Value("position", &position);
        serializer->Value("text", &text);
        serializer->Value("flag", &flag);
        serializer->Value("number", &number);
        serializer->Value("count", &count);
        serializer->Comment("");
        serializer->Value("crate", &crate);
        // A null object must be writable and readable without a failed lookup. The cast is needed
        // because Value takes pointers to several types, and a bare nullptr would not select one
        // of them.
        serializer->Value("nobody", static_cast<Object*>(nullptr));
        serializer->EndSection();
    }

    HavokVector4 four = {1.0f, 2.0f, 3.0f, 4.0f};
    Quaternion rotation;
    Color colour = Color(0.25f, 0.5f, 0.75f);
    Vector3 position = Vector3(-1.0f, 0.0f, 1e6f);
    // The quotes inside the text must survive the trip, though the format also uses quotes to
    // enclose text and keys.
    String text = "a \"quoted\" word";
    bool flag = true;
    float number = 0.5f;
    int count = -7;
    Crate crate;
};

class AsciiSerializerTest : public FileTest
{
protected:
    // Closes the file before reading it back, so that the returned string holds everything the
    // serializer wrote, buffered output included.
    std::string Write(Object& object, const char* name)
    {
        File* file = FileSystem::Instance()->OpenWriteText("object.txt");
        AsciiSerializer serializer(file, true);
        object.Serialize(&serializer, name);
        FileSystem::Instance()->Close(file);
        return ReadLoose("object.txt");
    }

    // Takes text rather than an object's output, so tests can pass damaged or hand-made input. The
    // file name given to the serializer is the one its warnings begin with; the test of refused
    // numbers looks for it.
    void Read(const std::string& text, Object& object, const char* name)
    {
        WriteLoose("object.txt", text);
        File* file = FileSystem::Instance()->OpenReadText("object.txt");
        AsciiSerializer serializer(file, false, "object.txt");
        object.Serialize(&serializer, name);
        FileSystem::Instance()->Close(file);
    }

    static std::string Fixture(const char* name) { return ReadFile(std::filesystem::path(TEST_FIXTURES) / name); }
};

TEST_F(AsciiSerializerTest, WritesTheCrateExampleByteForByte)
{
    Crate crate;
    EXPECT_EQ(Write(crate, "crate 1"), "[Crate] \"crate 1\"\n{\n    \"type\" 2\n}\n\n");
    // Without this the default of 2 would satisfy the last check even if nothing were read.
    crate.type = 0;
    Read(Fixture("settings/crate.txt"), crate, "crate 1");
    EXPECT_EQ(crate.type, 2);
}

// The comparison with the stored text catches a format change that writer and reader share, which
// a round trip alone would let through.
TEST_F(AsciiSerializerTest, WritesEveryKindOfValueAndReadsItBack)
{
    Everything written;
    written.rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    std::string text = Write(written, "all");
    EXPECT_EQ(text, Fixture("settings/everything.txt"));

    Everything read;
    // The 9 shows what happens to the fourth component: it is 4 in the written object, yet reads
    // back as 0, so it is neither restored nor left alone.
    read.four = {0, 0, 0, 9};
    read.rotation = Quaternion(0.0f, 1.0f, 1.0f, 1.0f);
    // This colour starts without the alpha mark, and so did the written one, which was made from
    // three components. After reading, HasAlpha is true with an alpha of 1.
    read.colour = Color();
    read.position = Vector3();
    read.text.clear();
    read.flag = false;
    read.number = 0.0f;
    read.count = 0;
    read.crate.type = 0;
    Read(text, read, "all");
    EXPECT_EQ(read.four.x, 1.0f);
    EXPECT_EQ(read.four.z, 3.0f);
    EXPECT_EQ(read.four.w, 0.0f);
    EXPECT_EQ(read.rotation.w, 1.0f);
    EXPECT_EQ(read.rotation.x, 0.0f);
    EXPECT_EQ(read.colour.b, 0.75f);
    EXPECT_EQ(read.colour.a, 1.0f);
    EXPECT_TRUE(read.colour.HasAlpha());
    EXPECT_EQ(read.position.z, 1e6f);
    EXPECT_EQ(read.text, written.text);
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.number, 0.5f);
    EXPECT_EQ(read.count, -7);
    EXPECT_EQ(read.crate.type, 2);
    // No lookup may fail, and that includes the null object "nobody".
    EXPECT_EQ(ReadLog().find("not found"), std::string::npos);
}

// Calling Value on the serializer itself puts a "class type" line ahead of the section, which
// Serialize alone does not do. On reading, the name asked for need not match: the section saved as
// "crate 9" is found under another name.
TEST_F(AsciiSerializerTest, SingleObjectIsWrittenWithItsClassAndReadWhateverItsName)
{
    Crate crate;
    crate.type = 4;
    File* file = FileSystem::Instance()->OpenWriteText("__temp__.txt");
    AsciiSerializer(file, true).Value("crate 9", &crate);
    FileSystem::Instance()->Close(file);
    EXPECT_EQ(ReadLoose("__temp__.txt"), "class type: \"class Crate\"\n[Crate] \"crate 9\"\n{\n    \"type\" 4\n}\n\n");

    Crate pasted;
    file = FileSystem::Instance()->OpenReadText("__temp__.txt");
    AsciiSerializer(file, false).Value("***BADHACK***", &pasted);
    FileSystem::Instance()->Close(file);
    EXPECT_EQ(pasted.type, 4);
}

TEST_F(AsciiSerializerTest, TwoObjectsInOneFileAreReadInTurn)
{
    std::string first = "OBJECT START\n[Crate] \"one\"\n{\n    \"type\" 5\n}\n\n";
    WriteLoose("objects.txt", first + "[Crate] \"two\"\n{\n    \"type\" 6\n}\n\n");
    File* file = FileSystem::Instance()->OpenReadText("objects.txt");
    Crate one, two;
    {
        // Constructing the reader already consumes the first object, up to and including the line
        // with its closing brace. The position is one short of first.size() because the blank line
        // after the brace is still unread. The second reader starts there on the same open file,
        // so it sees only the second object.
        AsciiSerializer reader(file, false);
        EXPECT_EQ(file->tell(), static_cast<int>(first.size()) - 1);
        reader.Value("one", &one);
    }
    AsciiSerializer(file, false).Value("two", &two);
    FileSystem::Instance()->Close(file);
    EXPECT_EQ(one.type, 5);
    EXPECT_EQ(two.type, 6);
}

// One reading serializer over a text, and what a listing of lookups finds in it.
TEST_F(AsciiSerializerTest, ReaderCases)
{
    struct Case {
        const char* what;
        const char* text;
        std::function<void(AsciiSerializer&)> check;
        // Text the log must contain after the case; null means that no lookup may have failed.
        const char* logged;
    };
    const Case cases[] = {
        {"values in another order", "[T] \"t\"\n{\n    \"a\" 1\n    \"b\" 2\n}\n",
         [](AsciiSerializer& s) {
             // The keys are asked for in the opposite order to the text, so the search for "a"
             // must get back to a line before "b".
             int a = 0, b = 0;
             s.BeginSection("T", "t");
             s.Value("b", &b);
             s.Value("a", &a);
             EXPECT_EQ(a, 1);
             EXPECT_EQ(b, 2);
         },
         nullptr},
        {"missing key keeps the default", "[T] \"t\"\n{\n    \"a\" 1\n}\n",
         [](AsciiSerializer& s) {
             int missing = 42;
             s.BeginSection("T", "t");
             s.Value("missing", &missing);
             EXPECT_EQ(missing, 42);
         },
         "AsciiDialogSerializer: FindEntry <missing> not found (started search in 1)\n"},
        {"missing section", "[T] \"t\"\n{\n}\n", [](AsciiSerializer& s) { EXPECT_FALSE(s.FindSection("T", "other")); },
         "AsciiDialogSerializer: FindSection <other> not found\n"},
        {"vector with two numbers", "[T] \"t\"\n{\n    \"v\" 1.0 2.0\n}\n",
         [](AsciiSerializer& s) {
             // A vector with too few numbers is dropped as a whole: x stays 7 and does not become
             // 1. The key itself was found, so nothing is logged as not found.
             Vector3 v(7.0f, 8.0f, 9.0f);
             s.BeginSection("T", "t");
             s.Value("v", &v);
             EXPECT_EQ(v.x, 7.0f);
         },
         nullptr},
        {"tab-indented lines are not entries", "[T] \"t\"\n{\n\t\"a\" 1\n}\n",
         [](AsciiSerializer& s) { EXPECT_FALSE(s.FindEntry("a")); }, "FindEntry <a> not found"},
        {"any name matches the first section by type", "[Crate] \"saved as\"\n{\n    \"type\" 3\n}\n",
         [](AsciiSerializer& s) {
             Crate crate;
             s.Value("***BADHACK***", &crate);
             EXPECT_EQ(crate.type, 3);
         },
         nullptr},
        {"end of section skips an unvisited nested section only",
         "[T] \"t\"\n{\n    [N] \"n\"\n    {\n        \"x\" 1\n    }\n    \"after\" 5\n}\n",
         [](AsciiSerializer& s) {
             // EndSection is called with nested section N never entered. It moves past N but not
             // out of T, so "after" can still be found. FindEntry does not use the entry up, as
             // the Value call that follows finds it again.
             s.BeginSection("T", "t");
             s.EndSection();
             EXPECT_TRUE(s.FindEntry("after"));
             int after = 0;
             s.Value("after", &after);
             EXPECT_EQ(after, 5);
         },
         nullptr},
        {"text without quotes reads empty and a key with a quote is lost",
         "[T] \"t\"\n{\n    \"s\" bare\n    \"k\"ey\" 1\n}\n",
         [](AsciiSerializer& s) {
             // The starting "x" tells the two outcomes apart: an unquoted value empties the
             // string, while a missing key would have left it as it was.
             String text = "x";
             s.Value("s", &text);
             EXPECT_EQ(text, "");
             int key = 0;
             s.Value("k\"ey", &key);
             EXPECT_EQ(key, 0);
         },
         "FindEntry <k\"ey> not found"},
        {"lines end in CR LF", "[T] \"t\"\r\n{\r\n    \"s\" \"text\"\r\n    \"a\" 4\r\n}\r\n",
         [](AsciiSerializer& s) {
             String text;
             int a = 0;
             s.Value("s", &text);
             s.Value("a", &a);
             EXPECT_EQ(text, "text");
             EXPECT_EQ(a, 4);
         },
         nullptr},
        {"empty file", "",
         [](AsciiSerializer& s) {
             // BeginSection and EndSection must cope with a section that isn't there, and the
             // field keeps its 3.
             int a = 3;
             s.BeginSection("T", "t");
             s.Value("a", &a);
             s.EndSection();
             EXPECT_EQ(a, 3);
         },
         "FindSection <t> not found"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case needs a fresh log, since the misses logged by earlier cases would fail those
        // that expect none.
        Debug::Instance()->SetLogFile("log.txt");
        // Every case runs in text and in binary mode, because line ends may reach the reader
        // differently; the CR LF case must give the same values in both.
        for (const char* mode : {"r", "rb"}) {
            WriteLoose("case.txt", test.text);
            File* file = FileSystem::Instance()->Open("case.txt", mode);
            AsciiSerializer serializer(file, false);
            test.check(serializer);
            FileSystem::Instance()->Close(file);
        }
        if (test.logged)
            EXPECT_NE(ReadLog().find(test.logged), std::string::npos) << ReadLog();
        else
            EXPECT_EQ(ReadLog().find("not found"), std::string::npos) << ReadLog();
    }
}

// A number that no field may hold is refused: the field keeps its value and one warning names the file and the key.
TEST_F(AsciiSerializerTest, NumbersThatAreNotFiniteOrDoNotFitAreRefused)
{
    // The integers are chosen to show wrapping: 4294967301 is 2^32 + 5 and would become 5 if cut
    // to 32 bits, and -2147483649 is one below the smallest int. 1e39 is beyond the largest float,
    // about 3.4e38.
    const struct {
        const char* line;
        const char* key;
    } cases[] = {
        {"\"number\" nan", "number"},
        {"\"number\" -inf", "number"},
        {"\"number\" 1e39", "number"},
        {"\"position\" 1.0 nan 3.0", "position"},
        {"\"position\" inf inf inf", "position"},
        {"\"rotation\" 1.0 0.0 NAN 0.0", "rotation"},
        {"\"colour\" 0.5 0.5 0.5 infinity", "colour"},
        {"\"count\" 4294967301", "count"},
        {"\"count\" -2147483649", "count"},
        {"\"flag\" 99999999999999999999", "flag"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        Debug::Instance()->SetLogFile("log.txt");
        Everything read;
        Read(std::string("[Everything] \"all\"\n{\n    ") + test.line + "\n}\n", read, "all");
        // A second default object supplies the expected values. For the line with 1.0 nan 3.0,
        // position.x must still be -1, so one bad component refuses the whole vector.
        Everything unchanged;
        EXPECT_EQ(read.number, unchanged.number);
        EXPECT_EQ(read.position.x, unchanged.position.x);
        EXPECT_EQ(read.position.y, unchanged.position.y);
        EXPECT_EQ(read.rotation.x, unchanged.rotation.x);
        EXPECT_EQ(read.colour.a, unchanged.colour.a);
        EXPECT_EQ(read.count, unchanged.count);
        EXPECT_EQ(read.flag, unchanged.flag);
        std::string log = ReadLog();
        std::string warning = "***WARNING: object.txt: \"" + std::string(test.key) + "\"";
        // Searching again from just past the first hit proves there is a single warning, even for
        // a line such as "inf inf inf" with three bad numbers.
        size_t at = log.find(warning);
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find("***WARNING", at + 1), std::string::npos) << log;
    }
    // The edges of the int still read.
    Everything read;
    Read("[Everything] \"all\"\n{\n    \"count\" -2147483648\n    \"number\" 3.4e38\n}\n", read, "all");
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // have type int.
    EXPECT_EQ(read.count, -2147483647 - 1);
    EXPECT_EQ(read.number, 3.4e38f);
}

TEST_F(AsciiSerializerTest, TextWithALineBreakDoesNotRoundTrip)
{
    Everything object;
    object.text = "two\nlines";
    std::string text = Write(object, "o");
    // Cleared so that a read which leaves the field alone is not mistaken for a successful round
    // trip.
    object.text.clear();
    Read(text, object, "o");
    EXPECT_NE(object.text, "two\nlines");
}

TEST_F(AsciiSerializerTest, TruncatedAndRandomTextIsSurvived)
{
    Everything object;
    std::string valid = Write(object, "all");
    // A prefix may lack only lines that hold no value; random text always lacks what is asked for.
    for (const std::string& input : Prefixes(valid)) {
        // There is no check on the values here: a prefix passes if reading it returns. A new
        // object each time keeps one input from affecting the next.
        Everything read;
        Read(input, read, "all");
    }
    for (const std::string& input : RandomInputs(3, 40, 3000)) {
        // The log only grows, so a larger size after the read means this input was reported.
        size_t before = ReadLog().size();
        Everything read;
        Read(input, read, "all");
        EXPECT_GT(ReadLog().size(), before);
    }
}

} // namespace
