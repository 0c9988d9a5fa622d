/*
 * Checks the engine's String: text from integers, case changes, slices, joining and printf-style
 * formatting, with the edge cases of each.
 */
#include "engine/String.h"

#include <gtest/gtest.h>

TEST(String, FromIntWritesDecimalText)
{
    EXPECT_EQ(String(0), "0");
    EXPECT_EQ(String(-5), "-5");
    // The smallest int is written as a difference because 2147483648 doesn't fit an int before the
    // minus is applied.
    EXPECT_EQ(String(-2147483647 - 1), "-2147483648");
}

TEST(String, CaseConversionChangesOnlyLetters)
{
    // The last byte lies outside ASCII and has to pass through both conversions unchanged.
    String text("abc-12.xyZ\xe4");
    text.ToUpper();
    EXPECT_EQ(text, "ABC-12.XYZ\xe4");
    text.ToLower();
    EXPECT_EQ(text, "abc-12.xyz\xe4");
}

TEST(String, PrefixAndSlices)
{
    String name("sound.wav");
    EXPECT_TRUE(name.StartsWith(""));
    EXPECT_TRUE(name.StartsWith("sound"));
    EXPECT_FALSE(String("so").StartsWith("sound"));
    EXPECT_EQ(name.Right(4), ".wav");
    // A count beyond the length gives the whole string.
    EXPECT_EQ(name.Right(40), name);
    EXPECT_EQ(name.Left(5), "sound");
    EXPECT_EQ(name.Left(40), name);
}

TEST(String, ConcatenationStaysString)
{
    String path = String("game\\") + String("data\\") + "x.txt";
    EXPECT_EQ(path, "game\\data\\x.txt");
}

TEST(String, FormatCutsOverlongResults)
{
    EXPECT_EQ(FormatString("%d %s", 7, "x"), "7 x");
    String longText(20000, 'a');
    String formatted = FormatString("%s", longText.c_str());
    EXPECT_EQ(formatted.size(), 16383u);
    // The target still holds 16383 characters, which the new text replaces.
    FormatStringInto(formatted, "%03d", 5);
    EXPECT_EQ(formatted, "005");
}
