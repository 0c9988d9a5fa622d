/*
 * Checks the components of a colour together with its record of whether alpha was given. Alpha is
 * 1 until set, so only HasAlpha tells an implied 1 from an explicit one. Byte components are
 * divided by 255: 51 gives 0.2 and 102 gives 0.4.
 */
#include "engine/Color.h"

#include <gtest/gtest.h>

namespace
{

void ExpectColor(const Color& c, float r, float g, float b, float a, bool hasAlpha)
{
    EXPECT_NEAR(c.r, r, 1e-6f);
    EXPECT_NEAR(c.g, g, 1e-6f);
    EXPECT_NEAR(c.b, b, 1e-6f);
    EXPECT_NEAR(c.a, a, 1e-6f);
    EXPECT_EQ(c.HasAlpha(), hasAlpha);
}

} // namespace

TEST(Color, ConstructorsRecordWhetherAlphaWasGiven)
{
    ExpectColor(Color(), 0, 0, 0, 1, false);
    ExpectColor(Color(0.1f, 0.2f, 0.3f), 0.1f, 0.2f, 0.3f, 1, false);
    // Whole numbers still count as components from 0 to 1, not as bytes.
    ExpectColor(Color(1, 1, 1), 1, 1, 1, 1, false);
    ExpectColor(Color(0.1f, 0.2f, 0.3f, 0.4f), 0.1f, 0.2f, 0.3f, 0.4f, true);
    ExpectColor(Color::FromBytes(255, 51, 0), 1, 0.2f, 0, 1, false);
    ExpectColor(Color(ColorBytes{255, 0, 51, 102}), 1, 0, 0.2f, 0.4f, true);
    ExpectColor(COLOR_WHITE, 1, 1, 1, 1, true);
    ExpectColor(COLOR_BLACK, 0, 0, 0, 1, true);
}

// Setting three components leaves alpha and its mark alone, as the 0.25 that outlasts SetFromBytes
// shows.
TEST(Color, SettersTouchOnlyWhatTheyName)
{
    Color c(0.5f, 0.5f, 0.5f);
    c.Set(0.1f, 0.2f, 0.3f);
    ExpectColor(c, 0.1f, 0.2f, 0.3f, 1, false);
    c.SetFromBytes(0, 255, 51);
    ExpectColor(c, 0, 1, 0.2f, 1, false);
    c.SetAlpha(0.25f);
    ExpectColor(c, 0, 1, 0.2f, 0.25f, true);
    c.SetFromBytes(255, 255, 255);
    ExpectColor(c, 1, 1, 1, 0.25f, true);

    Color d;
    d.Set(0.1f, 0.2f, 0.3f, 0.4f);
    ExpectColor(d, 0.1f, 0.2f, 0.3f, 0.4f, true);
    Color e;
    e.SetBytes(51, 102, 255, 0);
    ExpectColor(e, 0.2f, 0.4f, 1, 0, true);
}
