/*
 * Checks that a scenery plane remembers the pose it was last moved to and returns to it on a game
 * reset, and that it refuses a type outside its range.
 */
#include "elements/BackgroundAnimation.h"
#include "engine/Globals.h"
#include "render/AnimatedClump.h"
#include "tests/elements/ElementTestSupport.h"
#include "tests/engine/LogTest.h"

using BackgroundAnimationTest = LogTest;

TEST_F(BackgroundAnimationTest, MovesCarryTheStartPoseAndOnlyResetgameReturnsToIt)
{
    projectPath = "";
    texturePath = "texturesHigh\\";
    BackgroundAnimation plane;
    EXPECT_NE(ReadLog().find("items\\objects\\me109.dff"), std::string::npos);
    // This also sets the start pose. The write through the pointer below changes only the current
    // one, so y is 0 until "resetgame" brings back 70.
    plane.SetPosition(Vector3(1.0f, 70.0f, 2.0f));
    plane.SetGroup(4);
    *plane.GetPosition() = Vector3();
    // "activate group" is not for it: neither its flags nor its pose change.
    plane.SetStatusFlags(0);
    MessageServer::Instance()->SendTo(&plane, Id("activate group"), "4");
    EXPECT_EQ(plane.GetStatusFlags(), 0);
    EXPECT_EQ(plane.GetPosition()->y, 0.0f);
    MessageServer::Instance()->SendTo(&plane, Id("resetgame"), nullptr);
    EXPECT_EQ(plane.GetPosition()->y, 70.0f);
    EXPECT_EQ(plane.GetCurrentClump()->GetPosition()->x, 1.0f);

    std::string listing = ListingOf(plane);
    EXPECT_NE(listing.find("\"type\" 0"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("GameElement"), std::string::npos);
    // Type 0 is the sole valid one, so reading 1 leaves it at 0 and logs the range.
    listing.replace(listing.find("\"type\" 0"), 8, "\"type\" 1");
    ReadListing(listing, plane);
    EXPECT_EQ(plane.GetType(), 0);
    EXPECT_NE(ReadLog().find("type 1 is not within 0..0"), std::string::npos);
}
