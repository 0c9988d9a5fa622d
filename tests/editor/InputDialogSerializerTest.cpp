/*
 * Runs settings listings through the serializer in both directions and checks the dialog rows they
 * make and the values they get back. A writing pass turns each value into a row and records it;
 * applying the dialog moves the field texts into the records, and after a rewind a reading pass
 * hands them back to the listing. Hints given between values change how later ones are shown. The
 * listings are lambdas over local variables, so a test can change a value between the passes and
 * see which side wins.
 */
#include "editor/InputDialogSerializer.h"
#include "editor/InputDialog.h"
#include "engine/Debug.h"
#include "tests/editor/ListingObject.h"
#include "tests/engine/LogTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Texts = std::vector<std::string>;

class SerializerTest : public LogTest
{
protected:
    // A writing pass over the listing, then the rows' texts.
    Texts Open(ListingObject& object)
    {
        dialog.Create(nullptr);
        serializer.SetWriting(true);
        object.Serialize(&serializer, "N");
        return RowTexts(dialog);
    }
    // OnApply has to come first, since the reading pass takes what the fields left in the records.
    // Rewind puts the lookup back at the first record; without it the search would start where the
    // writing pass stopped. The name passed differs from the one in Open, but ListingObject
    // ignores it and the listings name their own sections.
    void Apply(ListingObject& object)
    {
        dialog.OnApply();
        serializer.SetWriting(false);
        serializer.Rewind();
        object.Serialize(&serializer, "Unknown");
    }

    CInputDialog dialog;
    InputDialogSerializer serializer{&dialog};
};

TEST(SerializerHints, ComboBoxItemsAndFileFiltersComeFromTheBrackets)
{
    EXPECT_EQ(ComboBoxItems("combobox [Enter][Leave][Inside][Outside]"),
              (std::vector<String>{"Enter", "Leave", "Inside", "Outside"}));
    // Text between two brackets counts as an item too, so the single space gives an entry of its
    // own.
    EXPECT_EQ(ComboBoxItems("combobox [A] [B]"), (std::vector<String>{"A", " ", "B"}));
    EXPECT_TRUE(ComboBoxItems("combobox").empty());
    EXPECT_EQ(FilenameFilter("filename [SoundFiles|*.wav;*.ogg|All|*.*]"), "SoundFiles|*.wav;*.ogg|All|*.*||");
    EXPECT_EQ(FilenameFilter("filename"), "All|*.*||");
    // A missing closing bracket is tolerated: the filter runs to the end of the hint and still
    // gets its closing bars.
    EXPECT_EQ(FilenameFilter("filename [Bitmap|*.bmp"), "Bitmap|*.bmp||");
}

TEST_F(SerializerTest, RepeatedNamesInOneSectionEachGetTheirOwnValueBack)
{
    std::vector<String> messages = {"first", "second"};
    ListingObject area;
    area.listing = [&](Serializer* s) {
        s->BeginSection("TargetArea", "N");
        for (String& message : messages)
            s->Value("message", &message);
        s->EndSection();
    };
    EXPECT_EQ(Open(area), (Texts{"N - TargetArea", "message", "message"}));
    // Both rows carry the same label and ControlAfter takes the first match, so only the first
    // message is edited. If lookup went by name alone, both strings would read back as "one".
    ControlAfter<CEdit>(dialog, "message")->SetWindowText("one");
    Apply(area);
    EXPECT_EQ(messages, (std::vector<String>{"one", "second"}));
}

TEST_F(SerializerTest, HideBeforeASectionHidesItsTitleAndItsFirstValue)
{
    bool hidden = true;
    int shown = 2;
    ListingObject object;
    object.listing = [&](Serializer* s) {
        // The hint stands before the section, so it takes the title and the first value; "shown"
        // comes after its reach and gets a normal row.
        s->Hint("hide", "");
        s->BeginSection("Holder", "N");
        s->Value("hidden", &hidden);
        s->Value("shown", &shown);
        s->EndSection();
    };
    EXPECT_EQ(Open(object), (Texts{"shown"}));
    // Changed behind the dialog's back: only a value read from the record can turn it to true
    // again.
    hidden = false;
    Apply(object);
    EXPECT_TRUE(hidden) << "a hidden value is still recorded and read back";
}

// "children angle": every float of the child and of its children in degrees; a float at the hint's own
// depth takes the hint with it.
TEST_F(SerializerTest, ChildrenAngleShowsTheChildsFloatsInDegreesUntilAValueAtItsDepth)
{
    for (bool floatFirst : {false, true}) {
        // This float is just under pi. Six decimals print it as 3.141593 and the conversion to
        // degrees prints 180, so the field text tells which form was used.
        float outer = 3.1415925f;
        float inner = 3.1415925f;
        float deeper = 3.1415925f;
        ListingObject deepest;
        deepest.listing = [&](Serializer* s) { s->Value("deeper", &deeper); };
        ListingObject child;
        child.listing = [&](Serializer* s) {
            s->BeginSection("Child", "");
            s->Value("inner", &inner);
            s->Value("deepest", &deepest);
            s->EndSection();
        };
        ListingObject object;
        object.listing = [&](Serializer* s) {
            s->Hint("children angle", "");
            // With "outer" first, that float uses up the hint and the child stays in radians.
            // Without it the hint reaches "child", and both "inner" and "deeper", one object
            // further down, show 180.
            if (floatFirst)
                s->Value("outer", &outer);
            s->Value("child", &child);
        };
        // Each round needs its own dialog and serializer, because the fixture's would still hold
        // the rows of the round before.
        CInputDialog fresh;
        fresh.Create(nullptr);
        InputDialogSerializer writer(&fresh);
        writer.SetWriting(true);
        object.Serialize(&writer, "N");
        const char* shownInChild = floatFirst ? "3.141593" : "180";
        if (floatFirst) {
            EXPECT_EQ(ControlAfter<CEdit>(fresh, "outer")->GetWindowText(), "180");
        }
        EXPECT_EQ(ControlAfter<CEdit>(fresh, "inner")->GetWindowText(), shownInChild);
        EXPECT_EQ(ControlAfter<CEdit>(fresh, "deeper")->GetWindowText(), shownInChild);
        fresh.OnApply();
        writer.SetWriting(false);
        writer.Rewind();
        object.Serialize(&writer, "Unknown");
        // The trip through text loses digits, so the comparison allows the few rounding steps of a
        // float comparison and not exact equality.
        EXPECT_FLOAT_EQ(deeper, 3.1415925f) << "pi reads back as pi";
        EXPECT_FLOAT_EQ(outer, 3.1415925f);
    }
}

TEST_F(SerializerTest, SectionPopupAndChildHintsTurnChildrenIntoSettingsButtons)
{
    ListingObject part;
    // The part lists nothing, so the rows seen below come from how the serializer shows a child
    // and not from the child's own values.
    part.listing = [](Serializer*) {};
    ListingObject object;
    int value = 1;
    object.listing = [&](Serializer* s) {
        s->BeginSection("System", "N");
        // Given inside "System", this one covers the values left in that section, a and b. The
        // child hint further down is given outside any section and covers values nested deeper
        // than itself: c, d and, after "shallow", also e.
        s->Hint("section popup", "");
        s->Value("a", &part);
        s->Value("b", &part);
        s->EndSection();
        s->Hint("child popup", "");
        s->BeginSection("Holder", "");
        s->Value("c", &part);
        s->Value("d", &part);
        s->EndSection();
        s->Value("shallow", &value);
        s->BeginSection("Again", "");
        s->Value("e", &part);
        s->EndSection();
    };
    Texts texts = Open(object);
    // The child hint outlives a value at its own depth: only a shallower one ends it.
    EXPECT_EQ(texts, (Texts{"N - System", "a", "Settings", "b", "Settings", "Holder", "c", "Settings", "d", "Settings",
                            "shallow", "Again", "e", "Settings"}));
}

TEST_F(SerializerTest, AGrownCountLooksItsNewValuesUpInTheNestedSectionAndAsksForARebuild)
{
    int count = 2;
    std::vector<String> types = {"a", "b", "c"};
    bool enabled = true;
    ListingObject area;
    area.listing = [&](Serializer* s) {
        s->BeginSection("TargetArea", "N");
        s->BeginSection("GameElement", "N");
        s->Value("Enabled", &enabled);
        s->EndSection();
        // The listing reads into a local so it can compare old and new counts; the "changed" hint
        // is how it tells the serializer that its rows no longer fit. In the writing pass both are
        // equal and no hint is sent.
        int read = count;
        s->Value("count", &read);
        if (read != count)
            s->Hint("changed", "");
        count = read;
        // The writing pass recorded two "type" values. After the count is raised to 3 the reading
        // pass asks for a third, finds no record and must leave types[2] as it was.
        for (int i = 0; i < count; ++i)
            s->Value("type", &types[i]);
        s->EndSection();
    };
    Open(area);
    EXPECT_FALSE(serializer.HasChanged());
    ControlAfter<CEdit>(dialog, "count")->SetWindowText("3");
    Apply(area);
    EXPECT_TRUE(serializer.HasChanged());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(types[2], "c") << "not found: the value keeps its content";
    EXPECT_NE(ReadLog().find("InputDialogSerializer: FindEntry <type> not found\n"), std::string::npos);
}

} // namespace
