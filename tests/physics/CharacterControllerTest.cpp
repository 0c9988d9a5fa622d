/*
 * Moves a character through small scenes and checks where its feet end up, how fast it falls and
 * whether it reports ground. Tests add fixed or movable boxes to the fixture's mesh floor, call
 * Place to create the controller, then Walk, which steps the controller and after it the world.
 * Positions are given and read at the feet, while the controller works from its centre, so Place
 * adds HALF_HEIGHT and Feet takes it off again. The fixture holds one controller at a time, and
 * TearDown releases the last one.
 */
#include "PhysicsTest.h"

#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "physics/RigidBodyFactory.h"
#include "physics/hkCharacterController.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

#include <cmath>

namespace
{

constexpr float DT = 1.0f / 60.0f;
constexpr float HALF_HEIGHT = 0.9f;
// The mesh floor's surface lies its radius (0.02) above its triangles; a character placed on the triangles
// is moved out of that skin by twice its depth.
constexpr float ON_MESH = 0.05f;

// The on-foot player's set-up: y up, twice the world's gravity, on a triangle-mesh floor at y = 0.
class CharacterControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        // The base class starts the engine, which Add needs for the floor below.
        PhysicsTest::SetUp();
        phys::Shape* shape =
            RigidBodyFactory::CreateMeshShapeFromArrays(4, 2, floorVertices, floorIndices, "level.mopp");
        RigidBody* floor = Add(RigidBodyFactory::CreateFromShape(shape, 0.0f));
        floor->SetFriction(1.0f);
        // Gives up the reference that came with the new shape; from here on the floor body has to
        // keep it alive.
        shape->RemoveReference();
    }

    void TearDown() override
    {
        // The controller goes before the base class exits the engine whose world it was added to.
        // It is null where a test has already released it.
        if (controller)
            controller->RemoveReference();
        PhysicsTest::TearDown();
    }

    // Creates the controller with its feet at the given point: feet at y = 0 put the centre at
    // 0.9. The pointer is simply overwritten, so a test that places a second character must
    // release the first one itself.
    void Place(const Vector3& feet)
    {
        CharacterControllerInfo info;
        info.position = HavokVector4{feet.x, feet.y + HALF_HEIGHT, feet.z, 0.0f};
        info.halfExtents = HavokVector4{0.4f, HALF_HEIGHT, 0.4f, 0.0f};
        info.upAxis = 1;
        info.gravity = HavokVector4{0.0f, -19.6f, 0.0f, 0.0f};
        controller = new hkCharacterController(info);
        controller->AddToWorld(HavokEngine::Instance()->GetWorld());
    }

    // Walks at the velocity for a number of frames, the world stepping after the character as in play.
    void Walk(const Vector3& velocity, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // The controller takes the frame's displacement, not a velocity: walking at 3 passes 3
            // / 60 = 0.05 a frame. Falling is not part of it, as the controller keeps its own
            // vertical speed.
            controller->Step(DT, HavokVector4{velocity.x * DT, velocity.y * DT, velocity.z * DT, 0.0f});
            HavokEngine::Instance()->Step(DT);
        }
    }

    Vector3 Feet() const
    {
        HavokVector4 p = controller->GetPosition();
        return Vector3(p.x, p.y - HALF_HEIGHT, p.z);
    }

    float VerticalSpeed() const { return controller->GetVelocity().y; }

    // Turns two corners into the centre and full size that CreateBox takes: {1, 0, -10} and {2, 3,
    // 10} give centre {1.5, 1.5, 0} and size {1, 3, 20}. Mass 0 makes the body fixed.
    RigidBody* AddFixedBox(const Vector3& min, const Vector3& max)
    {
        return Add(RigidBodyFactory::CreateBox((min + max) * 0.5f, max - min, 0.0f));
    }

    Vector3 floorVertices[4] = {{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}};
    // Both triangles are wound so that their normals point up: for {0, 2, 1}, the edge along +z
    // crossed with the edge along +x gives +y. Keep that order when changing the vertices.
    TriangleIndices floorIndices[2] = {{0, 2, 1}, {1, 2, 3}};
    hkCharacterController* controller = nullptr;
};

} // namespace

TEST_F(CharacterControllerTest, StandsStillOnFlatGround)
{
    Place({1, 0, 2});
    // The feet start on the triangles, inside the mesh's skin, so the first frame may lift them.
    // Only the position after it serves as the reference for the exact comparison at the end.
    Walk(VECTOR3_ZERO, 1);
    Vector3 settled = Feet();
    EXPECT_NEAR(settled.x, 1.0f, 1e-4f);
    EXPECT_NEAR(settled.y, 0.0f, ON_MESH);
    EXPECT_NEAR(settled.z, 2.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) {
        Walk(VECTOR3_ZERO, 1);
        ASSERT_TRUE(controller->IsOnGround()) << "frame " << i;
        ASSERT_EQ(VerticalSpeed(), 0.0f) << "frame " << i;
    }
    // Compared without a tolerance: a character at rest must not creep at all, even by rounding.
    EXPECT_EQ((Feet() - settled).Length(), 0.0f);
}

TEST_F(CharacterControllerTest, WalksOnAndFallsOffALedge)
{
    AddFixedBox({-10, 0, -10}, {0, 2, 10});
    Place({-3, 2, 0});
    // 30 frames at 0.05 each cover 1.5, from x = -3 to -1.5, still well on the box.
    Walk({3, 0, 0}, 30);
    EXPECT_TRUE(controller->IsOnGround());
    EXPECT_NEAR(Feet().y, 2.0f, 1e-3f);
    EXPECT_NEAR(Feet().x, -1.5f, 0.01f);

    int frames = 0;
    // The character is held until its trailing side passes the edge at x = 0, that is until its
    // centre reaches 0.4. That is 1.9 / 0.05 = 38 frames away, so the limit of 60 only matters if
    // the fall never comes.
    while (controller->IsOnGround() && frames++ < 60)
        Walk({3, 0, 0}, 1);
    ASSERT_FALSE(controller->IsOnGround());
    EXPECT_NEAR(VerticalSpeed(), -19.6f * DT, 1e-4f); // the first step without ground adds gravity × dt
    float height = Feet().y;
    // A step moves by the speed it starts with and adds gravity after that: this one drops 0.3267
    // / 60, about 0.0054, and ends at twice the speed, about -0.653.
    Walk({3, 0, 0}, 1);
    EXPECT_NEAR(Feet().y, height - 19.6f * DT * DT, 1e-4f);
    EXPECT_NEAR(VerticalSpeed(), -2.0f * 19.6f * DT, 1e-4f);

    // Falling 2 under 19.6 takes about 0.45 s, so 60 frames leave time to land and come to rest.
    Walk({0, 0, 0}, 60);
    EXPECT_TRUE(controller->IsOnGround());
    EXPECT_NEAR(Feet().y, 0.0f, ON_MESH);
    EXPECT_EQ(VerticalSpeed(), 0.0f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall)
{
    AddFixedBox({1, 0, -10}, {2, 3, 10});
    Place({0, 0, 0});
    Walk({3, 0, 3}, 60);
    // The wall's face is at x = 1 and the character reaches 0.4 to each side, so its centre stops
    // at 0.6. Along z the motion goes on, which sets sliding apart from sticking.
    EXPECT_NEAR(Feet().x, 0.6f, 0.02f);
    EXPECT_GT(Feet().z, 2.0f);
    EXPECT_NEAR(Feet().y, 0.0f, ON_MESH);
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStairsHeight)
{
    // One height on each side of the default Stairs Height of 0.5: the lower step is climbed, the
    // higher one blocks like a wall at 1 - 0.4 = 0.6.
    for (float height : {0.4f, 0.6f}) {
        SCOPED_TRACE(height);
        RigidBody* step = AddFixedBox({1, 0, -5}, {4, height, 5});
        Place({0, 0, 0});
        Walk({2, 0, 0}, 60);
        if (height < 0.5f) {
            EXPECT_NEAR(Feet().y, height, 0.01f);
            EXPECT_GT(Feet().x, 1.5f);
        } else {
            EXPECT_NEAR(Feet().y, 0.0f, ON_MESH);
            EXPECT_NEAR(Feet().x, 0.6f, 0.02f);
        }
        EXPECT_TRUE(controller->IsOnGround());
        // The next round needs a clear floor and a new controller. The step only leaves the world
        // here, as the fixture still owns the body, and the null pointer keeps TearDown from
        // releasing the controller twice.
        HavokEngine::Instance()->RemoveRigidBody(step);
        controller->RemoveReference();
        controller = nullptr;
    }
}

TEST_F(CharacterControllerTest, PushesMovableBodiesUnlessTheyRefuse)
{
    RigidBody* crate = Add(RigidBodyFactory::CreateBox({1.5f, 0.5f, 0}, {1, 1, 1}, 10.0f));
    RigidBody* debris = Add(RigidBodyFactory::CreateBox({1.5f, 0.5f, 5}, {1, 1, 1}, 10.0f));
    debris->SetProperty(PROPERTY_NOT_PUSHED, 1);
    // Lets both boxes settle on the floor before the character touches them.
    StepSeconds(0.5f);

    Place({0, 0, 0});
    Walk({2, 0, 0}, 90);
    EXPECT_GT(crate->GetPosition().x, 2.5f);
    EXPECT_GT(Feet().x, 1.5f);

    // The same character is moved to the second lane at z = 5. SetPosition takes the centre, hence
    // HALF_HEIGHT for feet on the ground.
    controller->SetPosition(HavokVector4{0, HALF_HEIGHT, 5, 0});
    Walk({2, 0, 0}, 90);
    // The box stays put and stops the character as a wall would: its near face at x = 1 less 0.4
    // gives 0.6.
    EXPECT_NEAR(debris->GetPosition().x, 1.5f, 0.01f);
    EXPECT_NEAR(Feet().x, 0.6f, 0.02f);
}

TEST_F(CharacterControllerTest, BouncesBodiesThatMoveAgainstThePush)
{
    // Without world gravity the crate flies level towards the character, whose own gravity comes
    // from Place.
    HavokEngine::Instance()->GetWorld()->SetGravity({0, 0, 0, 0});
    RigidBody* crate = Add(RigidBodyFactory::CreateBox({3, 1, 0}, {1, 1, 1}, 10.0f));
    crate->SetLinearVelocity({-3, 0, 0});
    Place({0, 0, 0});
    int frames = 0;
    // The gap from the crate's face at 2.5 to the character's at 0.4 closes at 3 per second in 0.7
    // s, about 42 frames. The loop ends on the first frame that turns the crate round, before
    // further pushes change its speed.
    while (crate->GetLinearVelocity().x < 0.0f && frames++ < 120)
        Walk(VECTOR3_ZERO, 1);
    // Bounced with restitution 0.9, then pushed for one sub-step: -3 + 1.9 × 3 + 400 / 10 / 60.
    EXPECT_NEAR(crate->GetLinearVelocity().x, 2.7f + 400.0f / 10.0f / 60.0f, 0.05f);
}

TEST_F(CharacterControllerTest, StopsInTheCreaseOfAnAcuteCorner)
{
    // Two walls meeting at x = 3 in a point that opens towards the character.
    for (float side : {-1.0f, 1.0f}) {
        RigidBody* wall = RigidBodyFactory::CreateBox({2, 1, side}, {4, 2, 0.2f}, 0.0f);
        wall->SetRotation(Quaternion(0.6f * side, VECTOR3_Y)); // before it joins the world, where it is fixed
        Add(wall);
    }
    Place({0, 0, 0});
    // Unhindered, 120 frames would carry the character 4 forward, past the corner at x = 3. The
    // slight sideways speed keeps the approach from being symmetric.
    Walk({2, 0, 0.1f}, 120);
    Vector3 stopped = Feet();
    // Another 30 frames would cover 1 in the open. Moving less than 0.02 shows that the character
    // rests in the corner and does not jitter between the walls.
    Walk({2, 0, 0.1f}, 30);
    EXPECT_LT((Feet() - stopped).Length(), 0.02f);
    EXPECT_LT(stopped.x, 3.0f);
    EXPECT_NEAR(stopped.y, 0.0f, ON_MESH);
}

TEST_F(CharacterControllerTest, JumpsOnlyFromTheGround)
{
    Place({0, 0, 0});
    EXPECT_FALSE(controller->Jump()); // no step has found the ground yet
    Walk(VECTOR3_ZERO, 1);
    float start = Feet().y;
    ASSERT_TRUE(controller->Jump());
    // Jump sets the speed at once, without a step: the speed that reaches height 1 under gravity
    // 19.6 is √(2 × 1 × 19.6) = 6.26099.
    EXPECT_NEAR(VerticalSpeed(), std::sqrt(2.0f * 1.0f * 19.6f), 1e-4f);
    EXPECT_NEAR(VerticalSpeed(), 6.26099f, 1e-4f);
    EXPECT_FALSE(controller->Jump()); // already rising

    float highest = 0.0f;
    // The flight lasts about 2 × 6.261 / 19.6 = 0.64 s, so 90 frames cover the rise and the
    // landing. The peak has to be sampled every frame.
    for (int i = 0; i < 90; ++i) {
        Walk(VECTOR3_ZERO, 1);
        highest = std::max(highest, Feet().y);
    }
    // One frame still on the ground and the frame-wise integration add about 1.5 × speed × dt to the height.
    EXPECT_NEAR(highest - start, 1.0f + 1.5f * 6.26099f * DT, 0.03f);
    EXPECT_TRUE(controller->IsOnGround());
    EXPECT_NEAR(Feet().y, 0.0f, ON_MESH);
}

TEST_F(CharacterControllerTest, EscapesAStartInsideABox)
{
    AddFixedBox({0.1f, 0, -0.5f}, {1.1f, 1, 0.5f});
    Place({0, 0, 0});
    Walk(VECTOR3_ZERO, 10);
    // The character's side at x = 0.4 starts 0.3 deep in the box. Moving out to the left puts its
    // centre at 0.1 - 0.4 = -0.3, plus the tolerance of 0.01.
    EXPECT_LE(Feet().x, 0.1f - 0.4f + 0.01f);
    EXPECT_NEAR(Feet().y, 0.0f, ON_MESH);
    EXPECT_TRUE(controller->IsOnGround());
}

TEST_F(CharacterControllerTest, ListsItsTuningAndDropsBadValues)
{
    Place({0, 0, 0});
    // The stream is a temporary, so the text is flushed and closed at the end of the statement,
    // before the file is opened for reading.
    std::ofstream(directory / "controller.txt")
        << "[Player] \"player\"\n{\n    \"Min. Step Normal\" 0.2\n    \"Stairs Height\" -1.0\n"
           "    \"Pushing Force\" nan\n    \"Overbounce\" 1.5\n}\n";
    File* file = FileSystem::Instance()->OpenReadText("controller.txt");
    ASSERT_NE(file, nullptr);
    {
        AsciiSerializer reader(file, false);
        // The section is opened and closed here because the controller's Serialize handles only
        // the settings inside it.
        reader.BeginSection("Player", "player");
        controller->Serialize(&reader, "controller");
        reader.EndSection();
    }
    FileSystem::Instance()->Close(file);
    std::string log = ReadLog();
    EXPECT_NE(log.find("***WARNING: setting <Stairs Height> value -1.000000 is not valid, keeping 0.500000\n"),
              std::string::npos);
    // The reader itself refuses a number that is not finite, so the setting keeps its value.
    EXPECT_NE(log.find("\"Pushing Force\" is not a finite number (nan): the value is kept\n"), std::string::npos);

    file = FileSystem::Instance()->OpenWriteText("written.txt");
    {
        AsciiSerializer writer(file, true);
        writer.BeginSection("Player", "player");
        controller->Serialize(&writer, "controller");
        writer.EndSection();
    }
    FileSystem::Instance()->Close(file);
    // The written order is the controller's own: Overbounce comes before Pushing Force although
    // the text read had them the other way round. The two accepted values show up here, and the
    // two refused ones appear with their old values.
    EXPECT_EQ(ReadFile(directory / "written.txt"),
              "[Player] \"player\"\n{\n    \"Min. Step Normal\" 0.200000\n    \"Stairs Height\" 0.500000\n"
              "    \"Floor Check Distance\" 0.000000\n    \"Overbounce\" 1.500000\n"
              "    \"Pushing Force\" 400.000000\n}\n\n");
}
