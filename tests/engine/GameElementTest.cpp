/*
 * Checks that game elements keep their settings apart from their state during a run: flags hold
 * the settings, status flags hold the state, and Reset copies the first over the second. The tests
 * drive a bare Prop, and a TableSerializer records the calls it receives, so names, order and
 * values can be compared as a list of strings. Reading settings ends in a Reset, while writing
 * changes nothing. The camera distance function is shared by the whole process, so the test that
 * sets it also clears it.
 */
#include "engine/GameElement.h"
#include "engine/CameraDistance.h"
#include "engine/HavokVector4.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "engine/String.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{

// Writes every listed value into a log of lines; reads int and bool values from a table (missing ones stay).
class TableSerializer : public Serializer
{
public:
    explicit TableSerializer(bool writing) : writing(writing) {}

    bool IsWriting() override { return writing; }
    void Value(const char* name, Quaternion*) override { listing.push_back(name); }
    void Value(const char* name, Color*) override { listing.push_back(name); }
    // Reading gives fixed numbers that differ from one another, so a test can tell that a vector
    // came through here and which component went where.
    void Value(const char* name, Vector3* value) override
    {
        listing.push_back(name);
        if (!writing)
            *value = Vector3(7.0f, 8.0f, 9.0f);
    }
    void Value(const char* name, String*) override { listing.push_back(name); }
    // Goes through the int overload, so a bool is listed as 0 or 1 and read from the same table.
    // When writing, the value comes back unchanged.
    void Value(const char* name, bool* value) override
    {
        int number = *value;
        Value(name, &number);
        *value = number != 0;
    }
    void Value(const char* name, float*) override { listing.push_back(name); }
    void Value(const char* name, int* value) override
    {
        // Lists the value held before the table replaces it, so when reading, the line shows the
        // old number.
        listing.push_back(String(name) + " " + String(*value));
        if (!writing && table.count(name))
            *value = table[name];
    }
    void Value(const char* name, Object*) override { listing.push_back(name); }
    void BeginSection(const char* typeName, const char* name) override
    {
        listing.push_back(String("[") + typeName + "] " + name);
    }
    void EndSection() override { listing.push_back("end"); }

    using Serializer::Value;

    bool writing;
    std::map<std::string, int> table;
    std::vector<std::string> listing;
};

// The least that makes a GameElement usable: drawing and updating do nothing, and Reset counts its
// calls after doing the base class's work.
class Prop : public GameElement
{
public:
    void Render() override {}
    void Update(float) override {}
    void Reset() override
    {
        GameElement::Reset();
        ++resets;
    }

    int resets = 0;
};

using Listing = std::vector<std::string>;

// Puts the camera at the origin, so an element's distance is simply the length of its position.
float DistanceFromOrigin(const Vector3& position)
{
    return position.Length();
}

} // namespace

TEST(GameElement, StartsEnabledAndVisibleAndResetCopiesTheFlags)
{
    Prop prop;
    EXPECT_EQ(prop.GetFlags(), 3);
    EXPECT_EQ(prop.GetStatusFlags(), 3);
    EXPECT_EQ(prop.GetGroup(), 0);
    EXPECT_EQ(prop.GetDisplayDistance(), 0);

    // Neither status bit is in the flags, so the result of 2 shows that Reset overwrites the
    // status flags and does not merge them.
    prop.SetStatusFlags(GameElement::DESTROYED | GameElement::SPAWNED);
    prop.SetFlags(GameElement::VISIBLE);
    prop.Reset();
    EXPECT_EQ(prop.GetStatusFlags(), 2);
}

TEST(GameElement, SerializeListsTheSettingsAndWritingLeavesTheStateAlone)
{
    Prop prop;
    prop.SetFlags(GameElement::VISIBLE | 0x10);
    prop.SetGroup(4);
    // Differs from the flags on purpose: a Reset during writing would turn this 7 into 2.
    prop.SetStatusFlags(7);
    TableSerializer writer(true);
    prop.Serialize(&writer, "crate 1");
    EXPECT_EQ(writer.listing,
              (Listing{"[GameElement] crate 1", "Enabled 0", "Visible 1", "group 4", "displayDistance 0", "end"}));
    EXPECT_EQ(prop.GetFlags(), 2);
    EXPECT_EQ(prop.resets, 0);
    EXPECT_EQ(prop.GetStatusFlags(), 7);

    TableSerializer stateWriter(true);
    // The state holds the status flags alone; the settings are left to Serialize.
    prop.SerializeState(&stateWriter, "object 3");
    EXPECT_EQ(stateWriter.listing, (Listing{"[GameElement] object 3", "statusFlags 7", "end"}));
}

TEST(GameElement, ReadingReplacesBothFlagBitsAndResets)
{
    Prop prop;
    TableSerializer reader(false);
    // The table has no displayDistance, so that value keeps its 0. The flags start at 3, and
    // Enabled 0 with Visible 1 makes them 2, which the Reset then copies to the status flags.
    reader.table = {{"Enabled", 0}, {"Visible", 1}, {"group", 7}};
    prop.Serialize(&reader, "crate 1");
    EXPECT_EQ(prop.GetFlags(), 2);
    EXPECT_EQ(prop.GetStatusFlags(), 2);
    EXPECT_EQ(prop.GetGroup(), 7);
    EXPECT_EQ(prop.GetDisplayDistance(), 0);
    EXPECT_EQ(prop.resets, 1);
}

TEST(GameElement, DisplayRangeUsesTheViewDistanceWhenItsOwnIsZero)
{
    SetCameraDistanceFunction(DistanceFromOrigin);
    struct Case {
        float x;
        int displayDistance;
        float factor;
        bool inRange;
    } cases[] = {
        {100.0f, 0, 1.0f, true},  {100.5f, 0, 1.0f, false}, {100.0f, 50, 2.0f, true},
        {60.0f, 50, 1.0f, false}, {30.0f, 50, 0.5f, false}, {0.0f, 0, 0.0f, true},
    };
    for (const Case& c : cases) {
        Prop prop;
        prop.SetPosition(Vector3(c.x, 0.0f, 0.0f));
        prop.SetDisplayDistance(c.displayDistance);
        EXPECT_EQ(prop.IsInDisplayRange(c.factor), c.inRange) << c.x << " " << c.displayDistance << " " << c.factor;
    }
    // Later tests must not measure with this function. The checks above are EXPECT and not ASSERT,
    // so a failure still gets here.
    SetCameraDistanceFunction(nullptr);
}

TEST(GameElement, ActivateGroupEnablesAndShowsOnlyItsGroupForThisRun)
{
    int activateGroup = MessageServer::Instance()->GetMessageId("activate group");
    struct Case {
        int message;
        const char* text;
        int group;
        int flags;
    } cases[] = {
        {activateGroup, "7", 7, 3},     {activateGroup, " 7 soldiers", 7, 3},
        {activateGroup, "x7", 7, 0},    {activateGroup, "8", 7, 0},
        {activateGroup, nullptr, 0, 0}, {MessageServer::Instance()->GetMessageId("activate"), "7", 7, 0},
    };
    // The number is read from the start of the text: blanks before it and words after it do no
    // harm, but "x7" does not count as 7. Null text activates nothing, not even group 0.
    for (const Case& c : cases) {
        Prop prop;
        prop.SetFlags(0);
        prop.SetStatusFlags(0);
        prop.SetGroup(c.group);
        EXPECT_EQ(prop.OnMessage(c.message, c.text), 0);
        EXPECT_EQ(prop.GetStatusFlags(), c.flags) << (c.text ? c.text : "null");
        // The settings the editor saves stay as they were.
        EXPECT_EQ(prop.GetFlags(), 0);
        // A restart switches the group off again.
        prop.Reset();
        EXPECT_EQ(prop.GetStatusFlags(), 0);
    }
}

TEST(RenderObject, StartsAtTheOriginUnrotatedAndCopiesItsPose)
{
    Prop prop;
    EXPECT_EQ(prop.GetPosition()->x, 0.0f);
    EXPECT_EQ(prop.GetRotation()->w, 1.0f);
    EXPECT_EQ(prop.GetRotation()->x, 0.0f);
    EXPECT_EQ(prop.GetClassId(), 0);

    prop.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    // The quaternion takes w first, then x, y and z, so the third argument is the y checked below.
    prop.SetRotation(Quaternion(0.0f, 0.0f, 1.0f, 0.0f));
    prop.SetFloatValue(2.5f);
    Prop copy(prop);
    EXPECT_EQ(copy.GetPosition()->z, 3.0f);
    EXPECT_EQ(copy.GetRotation()->y, 1.0f);
    EXPECT_EQ(copy.GetFloatValue(), 2.5f);
}

TEST(Serializer, FourFloatVectorGoesThroughTheVector3ListingAndLosesW)
{
    HavokVector4 vector{1.0f, 2.0f, 3.0f, 4.0f};
    TableSerializer reader(false);
    // TableSerializer has no overload for this type, so the base class's one runs and passes the
    // vector on as a Vector3. Reading brings back 7, 8 and 9, and w drops from 4 to 0.
    reader.Value("axle", &vector);
    EXPECT_EQ(reader.listing, (Listing{"axle"}));
    EXPECT_EQ(vector.x, 7.0f);
    EXPECT_EQ(vector.z, 9.0f);
    EXPECT_EQ(vector.w, 0.0f);
}
