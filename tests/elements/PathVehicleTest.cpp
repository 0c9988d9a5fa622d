/*
 * Puts trucks and tanks through settings text, frame updates and messages, and checks the state,
 * speed, position and text that come out. Listing builds a settings section, Read passes it
 * through a serializer into the vehicle, Frames steps it, and Write with ReadState carries a
 * vehicle's state over into a second one. The fixture puts box models on disk and starts the
 * explosion and projectile managers before a test makes its vehicle. The message server, the cast
 * and the managers are shared singletons, so what a test adds to them has to be taken out again at
 * its end.
 */
#include "elements/Debris.h"
#include "elements/Tank.h"
#include "elements/Truck.h"
#include "engine/AsciiSerializer.h"
#include "engine/Cast.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "game/ProjectileManager.h"
#include "platform/gfx/Clump.h"
#include "render/Clump.h"
#include "tests/physics/PhysicsTest.h"
#include "tests/render/SceneFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

// A box of the half size standing on the point, as two faces.
std::vector<gfx::Vector> Face(float h, float y, float x)
{
    // Gives the four corners of one horizontal square of side 2h at height y, centred on x along x
    // and on 0 along z. With h 1, y 2 and x 0 the corners run from (-1, 2, -1) to (1, 2, 1).
    return {{x - h, y, -h}, {x + h, y, -h}, {x + h, y, h}, {x - h, y, h}};
}

// One part of both faces of such a box at x.
std::vector<gfx::Vector> Block(float h, float x)
{
    // The bottom square comes first, then the one 2h higher, eight points in one part. For h 0.4
    // at x -1 they span x from -1.4 to -0.6 and y from 0 to 0.8.
    std::vector<gfx::Vector> points = Face(h, 0.0f, x);
    for (const gfx::Vector& top : Face(h, 2.0f * h, x))
        points.push_back(top);
    return points;
}

// Each inner list becomes a part of the model, so the number of lists matters to a test that
// counts parts. The folder must exist already. A failed ASSERT leaves only this helper, not the
// SetUp that called it.
void WriteModel(const std::string& name, const std::vector<std::vector<gfx::Vector>>& parts)
{
    std::unique_ptr<gfx::Clump> model(scene::FanClump(parts));
    ASSERT_TRUE(model->WriteFile(("items/objects/" + name + ".dff").c_str()));
}

// Lets two written texts be compared when they differ only in the sign of a zero. Erasing just the
// minus turns "-0.000000" into "0.000000", which no longer matches the search, so the loop ends.
std::string WithoutNegativeZeros(std::string text)
{
    for (size_t at = text.find("-0.000000"); at != std::string::npos; at = text.find("-0.000000"))
        text.erase(at, 1);
    return text;
}

int Id(const char* name)
{
    return MessageServer::Instance()->GetMessageId(name);
}

// Listens for one message and keeps its data text.
class Receiver : public GameElement
{
public:
    explicit Receiver(const char* name) { heard = name; }
    const char* GetClassName() const override { return "Receiver"; }
    void Render() override {}
    void Update(float /*dt*/) override {}
    intptr_t OnMessage(int message, const void* data) override
    {
        // The data is read as text only once the id matches, because other messages carry other
        // types, such as the float sent with "damage". The text is copied, so it can be checked
        // after the sender is done.
        if (message == Id("convoy passed"))
            texts.push_back(static_cast<const char*>(data));
        return 0;
    }
    String heard;
    std::vector<std::string> texts;
};

// Trucks and tanks on a level without ground, their models boxes, in live explosion and projectile managers.
class TruckTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        projectPath = "";
        texturePath = "texturesHigh\\";
        std::filesystem::create_directories("items/objects");
        for (const char* kind :
             {"Truppentransporter", "Truppentransporter_ohne_Verdeck", "Truppentransporter_kaputt",
              "kuebelwagen_kaputt", "kuebelwagen_mit_gun", "kuebelwagen_ohne_gun", "kuebelwagen_dach", "bossbenz",
              "Truppentransporter_F", "Truppentransporter_ohne_Verdeck_F"})
            WriteModel(kind, {Face(1.0f, 0.0f, 0.0f), Face(1.0f, 2.0f, 0.0f)});
        // Two separate blocks, 1 to either side of the middle: the boss car's test expects one
        // debris body for each.
        WriteModel("bossbenz_kaputt", {Block(0.4f, -1.0f), Block(0.4f, 1.0f)});
        for (const char* part : {"Panzer_Tiger", "Panzer_Tiger_Turm", "Panzer_Tiger_Rohr", "Panzer_Tiger_kaputt2",
                                 "Panzer_Tiger_kollision"})
            WriteModel(part, {Face(1.5f, 0.0f, 0.0f), Face(1.5f, 2.0f, 0.0f)});
        ExplosionManager::Instance()->Init();
        ProjectileManager::Instance()->Init();
    }

    // Takes things down in the reverse order of SetUp, the projectiles before the explosions, and
    // empties the cast so that no element a test added to it is left for the next one.
    void TearDown() override
    {
        ProjectileManager::Instance()->Exit();
        ExplosionManager::Instance()->Exit();
        Cast::Instance()->Clear();
        PhysicsTest::TearDown();
    }

    static void Read(GameElement& truck, const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the file is opened for reading.
        std::ofstream("listing.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("listing.txt");
        AsciiSerializer serializer(file, false);
        truck.Serialize(&serializer, "t");
        FileSystem::Instance()->Close(file);
    }

    // Gives back what the vehicle writes, either its state or its settings, as one string for
    // searching or comparing.
    static std::string Write(GameElement& truck, bool state)
    {
        {
            File* file = FileSystem::Instance()->OpenWriteText("written.txt");
            AsciiSerializer serializer(file, true);
            state ? truck.SerializeState(&serializer, "t") : truck.Serialize(&serializer, "t");
            // Closing comes before the read below; text still held in a buffer would otherwise be
            // lacking from the result.
            FileSystem::Instance()->Close(file);
        }
        std::ifstream in("written.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Goes through SerializeState instead of Serialize. The tests first give the vehicle its
    // settings with Read and only then its state.
    static void ReadState(GameElement& truck, const std::string& text)
    {
        std::ofstream("state.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("state.txt");
        AsciiSerializer serializer(file, false);
        truck.SerializeState(&serializer, "t");
        FileSystem::Instance()->Close(file);
    }

    // A straight route of two 50-unit legs along +x from the start, driving, with the commands.
    static std::string Listing(int type, const std::string& commands, int commandCount, int startState = 1,
                               const char* section = "Truck")
    {
        // The pointer from c_str() belongs to a temporary string. Adding commands to it makes a
        // std::string of its own within the same expression, while that temporary still lives;
        // splitting the expression and keeping the pointer would leave it dangling.
        return FormatString("[%s] \"t\"\n{\n\"Start State\" %d\n\"type\" %d\n\"command count\" %d\n", section,
                            startState, type, commandCount)
                   .c_str() +
               commands +
               "[patrol path] \"Unknown\"\n{\n\"count\" 3\n\"point 0000\" 0 0 0\n\"point 0001\" 50 0 0\n"
               "\"point 0002\" 100 0 0\n}\n}\n";
    }

    // At the default step 60 updates are one second, which is how the frame counts in the tests
    // turn into distances and waits.
    static void Frames(GameElement& truck, int count, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            truck.Update(dt);
    }
};

TEST_F(TruckTest, DrivesItsRouteAndWaitsAtAWaypoint)
{
    // At 20 units a second the truck reaches waypoint 1, at 50 units, after about 150 updates. The
    // 1.5 s wait lasts about 90 more, to around update 240. The checks fall at updates 60, 155,
    // 215 and 255: driving, waiting, still waiting, driving again.
    Truck truck;
    Read(truck, Listing(0, "[Command] \"command 0 \"\n{\n\"command\" 0\n\"index\" 1\n\"data\" 1.5\n}\n", 1));
    ASSERT_EQ(truck.GetCommands().size(), 1u);
    ASSERT_GT(truck.GetPatrolPath().GetTotalLength(), 99.0f);
    Frames(truck, 60);
    EXPECT_EQ(truck.GetState(), PathVehicle::DRIVING);
    EXPECT_NEAR(truck.GetPosition()->x, 20.0f, 1.0f) << "20 units a second";
    Frames(truck, 95);
    EXPECT_EQ(truck.GetState(), PathVehicle::WAITING) << "at waypoint 1";
    float waitedAt = truck.GetPosition()->x;
    Frames(truck, 60);
    // Compared exactly, as a waiting truck must not creep at all.
    EXPECT_EQ(truck.GetPosition()->x, waitedAt);
    EXPECT_EQ(truck.GetState(), PathVehicle::WAITING);
    Frames(truck, 40);
    EXPECT_EQ(truck.GetState(), PathVehicle::DRIVING);
}

// The models face their local -X: through a corner of its route the truck's nose turns the way the route turns,
// never the long way round, and comes to point along the new leg.
TEST_F(TruckTest, TheNoseFollowsTheRouteThroughACorner)
{
    Truck truck;
    // The shared listing has only a straight route, so this one spells out a path with a right
    // angle after 40 units.
    Read(truck, "[Truck] \"t\"\n{\n\"Start State\" 1\n\"type\" 0\n\"command count\" 0\n[patrol path] \"Unknown\"\n{\n"
                "\"count\" 3\n\"point 0000\" 0 0 0\n\"point 0001\" 40 0 0\n\"point 0002\" 40 0 200\n}\n}\n");
    auto nose = [&truck] { return truck.GetRotation()->Rotate(Vector3(-1.0f, 0.0f, 0.0f)); };
    // Half a second covers about 10 units, well before the corner. The 240 updates after it cover
    // about 80 more, which ends some 50 units into the second leg.
    Frames(truck, 30);
    EXPECT_GT(nose().x, 0.99f) << "along the first leg, +x";
    // Adds up the signed turn of each update. The end direction alone could not tell a quarter
    // turn from three quarters the other way, which would sum to about -4.71 instead of 1.57.
    float turned = 0.0f;
    Vector3 before = nose();
    for (int frame = 0; frame < 240; frame++) {
        Frames(truck, 1);
        Vector3 now = nose();
        // Positive toward +z from +x: the way the route turns.
        turned += std::asin(std::clamp(before.z * now.x - before.x * now.z, -1.0f, 1.0f)) * -1.0f;
        // The next turn is measured from here. Steps must stay small, since asin cannot tell
        // angles beyond a quarter turn apart.
        before = now;
    }
    EXPECT_GT(nose().z, 0.95f) << "along the second leg, +z";
    EXPECT_NEAR(turned, HALF_PI, 0.2f) << "a quarter turn, the short way";
}

// At waypoint 0 the speed is set at once; anywhere else it eases towards it by 5 % an update.
TEST_F(TruckTest, SetSpeedAtTheFirstWaypointTakesHoldAtOnce)
{
    for (int waypoint : {0, 1}) {
        Truck truck;
        Read(truck,
             Listing(5,
                     FormatString("[Command] \"command 0 \"\n{\n\"command\" 1\n\"index\" %d\n\"data\" 5\n}\n", waypoint)
                         .c_str(),
                     1));
        // One update moves the truck about a third of a unit. Waypoint 0 is where it starts, so
        // its command has run; waypoint 1 is 50 units off, so its command has not, and the speed
        // is still 20.
        Frames(truck, 1);
        if (waypoint == 0)
            EXPECT_FLOAT_EQ(truck.GetDriveSpeed(), 5.0f);
        else
            EXPECT_NEAR(truck.GetDriveSpeed(), 20.0f, 1e-4f);
    }
}

// Recipients are a comma-separated list of names in the cast, and a name that is not there reaches
// nobody. The counts also show that second, though entered in the cast twice, gets each message
// once.
TEST_F(TruckTest, AMessageCommandReachesItsRecipientsOrEverybody)
{
    Receiver first("first");
    Receiver second("second");
    Cast::Instance()->Add(&first, "Game Elements|first", false);
    Cast::Instance()->Add(&second, "Game Elements|second", false);
    Cast::Instance()->Add(&second, "second", false); // not a game element's name: skipped
    // Only second registers as a listener. The other receiver stays unregistered, so it can hear
    // just the messages that name it, which keeps the two ways of delivery apart.
    int secondId = MessageServer::Instance()->RegisterListener(&second);
    second.SetListenerId(secondId);
    struct Case {
        const char* recipient;
        size_t first;
        size_t second;
    };
    const Case cases[] = {{"first", 1, 0}, {"second,first", 1, 1}, {"nobody", 0, 0}, {"", 0, 1}};
    for (const Case& c : cases) {
        // The receivers outlive the cases, so texts from the case before must go first. The truck
        // is new each time and sends its command afresh at waypoint 0.
        first.texts.clear();
        second.texts.clear();
        Truck truck;
        Read(truck,
             Listing(0,
                     FormatString("[Command] \"command 0 \"\n{\n\"command\" 2\n\"index\" 0\n\"message\" \"convoy "
                                  "passed\"\n\"message data\" \"7\"\n\"recipient\" \"%s\"\n}\n",
                                  c.recipient)
                         .c_str(),
                     1));
        Frames(truck, 1);
        EXPECT_EQ(first.texts.size(), c.first) << c.recipient;
        EXPECT_EQ(second.texts.size(), c.second) << c.recipient;
        if (!second.texts.empty()) {
            EXPECT_EQ(second.texts[0], "7");
        }
    }
    // The receiver lives on the stack while the server outlives the test; without this the server
    // would keep a listener that no longer exists.
    MessageServer::Instance()->UnregisterListener(&second);
}

// Bullets count half, explosions four times; exactly 0 destroys a truck, and a destroyed one takes no more.
TEST_F(TruckTest, DamageDestroysItAtZero)
{
    Truck truck;
    Read(truck, Listing(0, "", 0, 0));
    // The 200 counts as 100, and the 100 left show that the truck began with 200.
    BulletHitInfo hit{Vector3(0, 1, 0), Vector3(0, 0, 1), 200.0f};
    EXPECT_EQ(MessageServer::Instance()->SendTo(&truck, Id("bullet hit"), &hit), 0);
    EXPECT_FLOAT_EQ(truck.GetHitPoints(), 100.0f);
    // Four times 25 takes the last 100. The reply of 1 marks the message that destroyed the truck;
    // hits that did not destroy it get 0.
    float damage = 25.0f;
    EXPECT_EQ(MessageServer::Instance()->SendTo(&truck, Id("damage"), &damage), 1);
    EXPECT_EQ(truck.GetState(), PathVehicle::DESTROYED);
    EXPECT_NE(truck.GetStatusFlags() & GameElement::DESTROYED, 0);
    EXPECT_EQ(MessageServer::Instance()->SendTo(&truck, Id("bullet hit"), &hit), 0) << "dust, no more damage";
    EXPECT_FLOAT_EQ(truck.GetHitPoints(), 0.0f);
    Frames(truck, 1);
    EXPECT_EQ(truck.GetShownModel()->GetFileName(), "items\\objects\\Truppentransporter_kaputt.dff");
}

TEST_F(TruckTest, TheBossCarStartsOnItsMessageAndBreaksIntoDebris)
{
    Receiver listener("game");
    int id = MessageServer::Instance()->RegisterListener(&listener);
    listener.SetListenerId(id);
    Truck boss;
    Read(boss, Listing(Truck::BOSS_CAR, "", 0, 0));
    // Parked by its start state of 0, the car must stay put until the message comes.
    Frames(boss, 10);
    EXPECT_EQ(boss.GetState(), PathVehicle::PARKING);
    MessageServer::Instance()->SendTo(&boss, Id("boss car"), nullptr);
    EXPECT_EQ(boss.GetState(), PathVehicle::DRIVING);
    EXPECT_EQ(boss.GetDriveSpeed(), 0.0f);
    Frames(boss, 30);
    // Counts four times, as 200, and destroys the car with one message.
    float damage = 50.0f;
    EXPECT_EQ(MessageServer::Instance()->SendTo(&boss, Id("damage"), &damage), 1);
    ASSERT_NE(boss.GetDebris(), nullptr);
    EXPECT_EQ(boss.GetDebris()->GetBodies().size(), 2u);
    // The car's own body has left the physics world, so it does not collide with the debris that
    // took its place.
    EXPECT_EQ(boss.GetBody()->GetEntity()->GetWorld(), nullptr);
    std::string saved = Write(boss, true);

    // A savegame of the broken boss car: the intact model, no debris.
    Truck loaded;
    Read(loaded, Listing(Truck::BOSS_CAR, "", 0, 0));
    ReadState(loaded, saved);
    EXPECT_EQ(loaded.GetState(), PathVehicle::DESTROYED);
    EXPECT_EQ(loaded.GetDebris(), nullptr);
    EXPECT_EQ(loaded.GetShownModel()->GetFileName(), "items\\objects\\bossbenz.dff");
    boss.Reset();
    EXPECT_EQ(boss.GetDebris(), nullptr);
    MessageServer::Instance()->UnregisterListener(&listener);
}

// Values out of range are refused with a warning; what the truck had stays, and nothing is appended.
TEST_F(TruckTest, BadSettingsKeepWhatTheTruckHad)
{
    Truck truck;
    // Gives the truck values that differ from a fresh one's, type 4 and a command with data 7, so
    // that the refusals below have something to keep.
    Read(truck, Listing(4, "[Command] \"command 0 \"\n{\n\"command\" 1\n\"index\" 0\n\"data\" 7\n}\n", 1));
    Read(truck, "[Truck] \"t\"\n{\n\"type\" 12\n\"command count\" -3\n}\n");
    EXPECT_EQ(truck.GetType(), 4);
    ASSERT_EQ(truck.GetCommands().size(), 1u);
    EXPECT_EQ(truck.GetCommands()[0].data, 7.0f);
    // Refused by size and not by sign: taken at its word, this count would ask for about a hundred
    // million commands.
    Read(truck, "[Truck] \"t\"\n{\n\"command count\" 99999999\n}\n");
    EXPECT_EQ(truck.GetCommands().size(), 1u);
    Read(truck, "[Truck] \"t\"\n{\n\"command count\" 2\n}\n");
    ASSERT_EQ(truck.GetCommands().size(), 2u) << "a new default command at the end";
    EXPECT_EQ(truck.GetCommands()[1].command, Truck::WAIT);
}

TEST_F(TruckTest, SettingsAndStateRoundTrip)
{
    Truck truck;
    Read(truck, Listing(8, "[Command] \"command 0 \"\n{\n\"command\" 2\n\"index\" 1\n\"message\" \"m\"\n}\n", 1));
    // 100 updates cover about 33 units, so the state is taken in mid-drive, before the command at
    // waypoint 1 is due.
    Frames(truck, 100);
    std::string settings = Write(truck, false);
    std::string state = Write(truck, true);
    EXPECT_NE(settings.find("\"command 0 \""), std::string::npos) << settings;
    Truck copy;
    Read(copy, settings);
    // Comparing the written text covers every value that is written, without naming each field
    // here.
    EXPECT_EQ(Write(copy, false), settings);
    ReadState(copy, state);
    EXPECT_EQ(WithoutNegativeZeros(Write(copy, true)), WithoutNegativeZeros(state));
}

// Tanks share the trucks' fixture, models and helpers; only the section name in the listing
// differs.
class TankTest : public TruckTest
{
protected:
    static std::string TankListing(const std::string& commands, int commandCount)
    {
        return Listing(0, commands, commandCount, 1, "Tank");
    }
};

// Not firing, the turret comes round to the hull's heading: the barrel points the way the tank drives.
TEST_F(TankTest, TheIdleTurretPointsWhereTheTankDrives)
{
    Tank tank;
    Read(tank, "[Tank] \"t\"\n{\n\"Start State\" 1\n\"type\" 0\n\"command count\" 0\n[patrol path] \"Unknown\"\n{\n"
               "\"count\" 2\n\"point 0000\" 0 0 0\n\"point 0001\" 0 0 300\n}\n}\n");
    // Three seconds give the turret time to come round. The line from the tank to its muzzle is
    // then flattened and brought to length 1, so a z above 0.95 means within about 18 degrees of
    // the route.
    Frames(tank, 180);
    Vector3 barrel = tank.GetMuzzlePosition() - *tank.GetPosition();
    barrel.y = 0.0f;
    barrel.Normalize();
    EXPECT_GT(barrel.z, 0.95f) << barrel.x << " " << barrel.z;
}

TEST_F(TankTest, ExactlyZeroHitPointsLeaveItAlive)
{
    Tank tank;
    EXPECT_EQ(tank.GetBody()->GetEntity()->GetWorld(), nullptr) << "out of the world until its settings are read";
    Read(tank, TankListing("", 0));
    EXPECT_NE(tank.GetBody()->GetEntity()->GetWorld(), nullptr);
    ASSERT_FLOAT_EQ(tank.GetHitPoints(), 500.0f);
    // A truck is destroyed at 0, a tank only below it: 500 - 4 x 125 = 0 leaves it alive, then a
    // bullet of 4 counts as 1 and takes it to -1.
    float damage = 125.0f;
    EXPECT_EQ(MessageServer::Instance()->SendTo(&tank, Id("damage"), &damage), 0) << "four times 125: exactly 0";
    EXPECT_FALSE(tank.IsDamaged());
    BulletHitInfo hit{Vector3(0, 1, 0), Vector3(0, 0, 1), 4.0f};
    EXPECT_EQ(MessageServer::Instance()->SendTo(&tank, Id("bullet hit"), &hit), 1) << "a quarter of 4 destroys it";
    EXPECT_TRUE(tank.IsDamaged());
    EXPECT_EQ(tank.GetState(), PathVehicle::DESTROYED);
    EXPECT_EQ(MessageServer::Instance()->SendTo(&tank, Id("bullet hit"), &hit), 0) << "dust only";
    EXPECT_FLOAT_EQ(tank.GetHitPoints(), -1.0f);
}

// Six seconds of firing at the player, one rocket per shot delay of 4 s, the first as soon as it is aligned.
TEST_F(TankTest, FiresAtThePlayerOncePerShotDelay)
{
    Tank tank;
    // Both commands sit at waypoint 0: the first stops the tank, the second has it fire for 6 s.
    Read(tank, TankListing("[Command] \"command 0 \"\n{\n\"command\" 1\n\"index\" 0\n\"data\" 0\n}\n"
                           "[Command] \"command 1 \"\n{\n\"command\" 3\n\"index\" 0\n\"data\" 6\n}\n",
                           2));
    tank.SetPosition(Vector3(0.0f, 0.0f, 60.0f));
    Frames(tank, 1);
    EXPECT_FLOAT_EQ(tank.GetDriveSpeed(), 0.0f) << "speed 0 at waypoint 0 at once";
    EXPECT_GT(tank.GetShootTimer(), 5.9f);
    // With the update before, this makes 360, or 6 s. The second rocket follows 4 s after the
    // first and a third would need 8 s, so two are expected.
    Frames(tank, 359);
    int rockets = 0;
    // Entries can be empty, so only those that hold a rocket are counted.
    for (const auto& rocket : ProjectileManager::Instance()->GetRockets())
        rockets += rocket ? 1 : 0;
    EXPECT_EQ(rockets, 2);
    EXPECT_LE(tank.GetShootTimer(), 0.0f);
}

TEST_F(TankTest, WithoutAnAnimationTheHullStaysAtTimeZero)
{
    Tank tank;
    Read(tank, TankListing("", 0));
    // Half a second is about 10 units at full speed, so 5 leaves room.
    Frames(tank, 30);
    EXPECT_EQ(tank.GetAnimationPosition(), 0.0f);
    EXPECT_GT(tank.GetPosition()->x, 5.0f) << "it drives on all the same";
}

TEST_F(TankTest, BadSettingsKeepWhatTheTankHad)
{
    Tank tank;
    // The target name is set here so that both the refused settings and the round trip below have
    // text to preserve.
    Read(tank,
         TankListing("[Command] \"command 0 \"\n{\n\"command\" 3\n\"index\" 1\n\"target name\" \"gate\"\n}\n", 1));
    Read(tank, "[Tank] \"t\"\n{\n\"type\" 3\n\"command count\" -1\n}\n");
    ASSERT_EQ(tank.GetCommands().size(), 1u);
    EXPECT_EQ(tank.GetCommands()[0].targetName, "gate");
    std::string settings = Write(tank, false);
    EXPECT_NE(settings.find("\"type\" 0"), std::string::npos);
    tank.SetPosition(Vector3(500.0f, 0.0f, 500.0f)); // out of the way of the copy's route
    Tank copy;
    Read(copy, settings);
    EXPECT_EQ(Write(copy, false), settings);
    // Only the original is stepped, so its state differs from the copy's until ReadState brings
    // them level.
    Frames(tank, 40);
    std::string state = Write(tank, true);
    EXPECT_NE(state.find("\"String targetName\""), std::string::npos);
    ReadState(copy, state);
    EXPECT_EQ(WithoutNegativeZeros(Write(copy, true)), WithoutNegativeZeros(state));
}

} // namespace
