/*
 * Checks the static props, from creation by name through physics, messages and serialization to
 * faulty model files. SetUp writes a small box model for each prop before a test constructs one,
 * because construction already looks for the model. Placed then sets a position and resets the
 * prop, which puts its body into the physics world, and StepSeconds lets the simulation act on it.
 * Bullets and resets reach a prop as messages, while Write and Read exchange its settings through
 * prop.txt.
 */
#include "elements/AntiTankObstacle.h"
#include "elements/Barbwire.h"
#include "elements/Barn.h"
#include "elements/Barrier.h"
#include "elements/Wall.h"
#include "engine/AsciiSerializer.h"
#include "engine/Factories.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "platform/gfx/Clump.h"
#include "platform/os/MessageBox.h"
#include "platform/phys/GroupFilter.h"
#include "render/Clump.h"
#include "tests/physics/PhysicsTest.h"
#include "tests/render/SceneFiles.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{

// These names must match the ones the prop classes load; the table in the first test pairs them
// with their classes.
const char* const MODEL_FILES[] = {"Panzersperre.dff", "Stacheldrahtsperre.dff", "scheune.dff", "schranke.dff",
                                   "mauer.dff"};

// A box two units wide, one high and one deep, its base on the origin.
void WriteBoxModel(const std::string& path)
{
    // The first ring of corners is the base at height 0, the second the top at height 1.
    std::unique_ptr<gfx::Clump> model(scene::FanClump({{{-1, 0, -0.5f}, {1, 0, -0.5f}, {1, 0, 0.5f}, {-1, 0, 0.5f}},
                                                       {{-1, 1, -0.5f}, {1, 1, -0.5f}, {1, 1, 0.5f}, {-1, 1, 0.5f}}}));
    // A failed ASSERT returns from this helper only, so SetUp would still go on to the next model.
    ASSERT_TRUE(model->WriteFile(path.c_str()));
}

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

int Id(const char* name)
{
    return MessageServer::Instance()->GetMessageId(name);
}

// The props' models in the project folder, which is the test's directory.
class StaticPropTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        projectPath = "";
        texturePath = "texturesHigh\\";
        // The folder has to exist first, since opening a file for writing does not create its
        // directories.
        std::filesystem::create_directories("items/objects");
        for (const char* file : MODEL_FILES)
            WriteBoxModel(std::string("items/objects/") + file);
    }

    // The position is set before the reset, so the body enters the world at the start pose and not
    // at the origin.
    template <class Prop> std::unique_ptr<Prop> Placed(const Vector3& start)
    {
        auto prop = std::make_unique<Prop>();
        prop->SetPosition(start);
        prop->Reset();
        return prop;
    }

    static void Hit(GenericGameElement& prop, const Vector3& point, const Vector3& direction, float damage)
    {
        // The hit is a local whose address is sent, so it is valid only for a handler that runs
        // before SendTo returns.
        BulletHitInfo hit{point, direction, damage};
        MessageServer::Instance()->SendTo(&prop, Id("bullet hit"), &hit);
    }

    static std::string Write(Object& object)
    {
        File* file = FileSystem::Instance()->OpenWriteText("prop.txt");
        AsciiSerializer serializer(file, true);
        object.Serialize(&serializer, "prop");
        FileSystem::Instance()->Close(file);
        std::ifstream written("prop.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(written), {});
    }

    // With state set, the text is read by SerializeState, which restores the running state;
    // otherwise Serialize reads the settings.
    static void Read(const std::string& text, GameElement& element, bool state = false)
    {
        std::ofstream("prop.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("prop.txt");
        AsciiSerializer serializer(file, false);
        if (state)
            element.SerializeState(&serializer, "prop");
        else
            element.Serialize(&serializer, "prop");
        FileSystem::Instance()->Close(file);
    }
};

} // namespace

TEST_F(StaticPropTest, RegisteredNamesCreateTheirClassesAndOthersAreRefusedWithABox)
{
    struct Case {
        const char* name;
        const char* model;
        bool fixed;
    };
    const Case cases[] = {{"AntiTankObstacle", "Panzersperre.dff", true},
                          {"Barbwire", "Stacheldrahtsperre.dff", true},
                          {"Barn", "scheune.dff", true},
                          {"Barrier", "schranke.dff", false},
                          {"Wall", "mauer.dff", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GameElement> element(GameElementFactory::Instance()->Create(c.name));
        auto* prop = dynamic_cast<GenericGameElement*>(element.get());
        ASSERT_NE(prop, nullptr);
        EXPECT_STREQ(prop->GetClassName(), c.name);
        EXPECT_EQ(prop->IsFixed(), c.fixed);
        // The prop's own flag and its physics entity must agree; of the five, only the barrier is
        // movable.
        EXPECT_EQ(prop->GetBody()->GetEntity()->IsFixed(), c.fixed);
        // The log names the path with backslashes, although the test writes the files with forward
        // slashes.
        EXPECT_TRUE(ReadLog().find(std::string("items\\objects\\") + c.model) != std::string::npos);
        EXPECT_EQ(prop->GetBody()->GetEntity()->GetMass(), 50.0f);
    }

    std::vector<std::string> boxes;
    // The hook holds a reference to boxes, so it is removed below before the vector goes out of
    // scope.
    SetMessageBoxHook([&](const char*, const char* text) { boxes.push_back(text); });
    // The base class name is refused like an unknown one, and "wall" shows that names are matched
    // by case.
    for (const char* name : {"GenericGameElement", "Debris", "wall"})
        EXPECT_EQ(GameElementFactory::Instance()->Create(name), nullptr) << name;
    SetMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], "Factory: could not create\n\"wall\"");
}

TEST_F(StaticPropTest, TheBodyNamesItsElementOnTheElementLayerAndEntersTheWorldAtReset)
{
    Barn barn;
    phys::Body* body = barn.GetBody()->GetEntity();
    // The property holds the address as a GameElement pointer. The cast matters because a base
    // class part may have a different address than the whole object, and a reader must convert
    // back to the same type.
    EXPECT_EQ(body->GetProperty(PROPERTY_OWNER), reinterpret_cast<intptr_t>(static_cast<GameElement*>(&barn)));
    EXPECT_EQ(phys::GroupFilter::GetLayer(body->GetFilterInfo()), LAYER_GAME_ELEMENTS);
    EXPECT_EQ(phys::GroupFilter::GetSystemGroup(body->GetFilterInfo()), 0);

    barn.SetPosition({3, 0, 0});
    EXPECT_EQ(body->GetWorld(), nullptr) << "placed by the editor, the prop does not collide yet";
    MessageServer::Instance()->Send(MessageServer::BROADCAST, Id("resetgame"), nullptr);
    EXPECT_NE(body->GetWorld(), nullptr);
}

TEST_F(StaticPropTest, ABulletPushesABarrierAndResetgameReturnsItToItsStartPose)
{
    const Vector3 start(0, 10, 0);
    auto barrier = Placed<Barrier>(start);
    // The box reaches from y 10 to 11, so this hits the middle of its top, off the centre, and
    // makes it spin as well.
    Hit(*barrier, {0, 11, 0}, {1, 0, 0}, 1000.0f);
    StepSeconds(1.0f / 60.0f);
    // The hit acts as a force for one step: 1000 / 50 is an acceleration of 20, and over 1/60
    // second that gives a speed of about 0.33.
    EXPECT_NEAR(barrier->GetBody()->GetLinearVelocity().x, 1000.0f / 50.0f / 60.0f, 0.02f) << "damage times direction";
    EXPECT_GT(barrier->GetBody()->GetAngularVelocity().Length(), 0.0f) << "pushed above its centre of mass";
    StepSeconds(0.5f);
    EXPECT_GT(barrier->GetBody()->GetPosition().x, 0.05f);
    EXPECT_EQ(barrier->GetHitPoints(), 10000.0f);
    // Only the body has moved; the element's own position still reads as the start.
    ExpectNear(*barrier->GetPosition(), start);

    MessageServer::Instance()->SendTo(barrier.get(), Id("resetgame"), nullptr);
    ExpectNear(barrier->GetBody()->GetPosition(), start);
    ExpectNear(barrier->GetBody()->GetLinearVelocity(), {});
    ExpectNear(barrier->GetBody()->GetAngularVelocity(), {});

    Hit(*barrier, {0, 10, 0}, {0, 0, 1}, 1000.0f);
    StepSeconds(0.5f);
    Vector3 pushed = barrier->GetBody()->GetPosition();
    // This message makes the body's current position the new start and also stops the body,
    // whereas resetgame goes back to the old start.
    MessageServer::Instance()->SendTo(barrier.get(), Id("set start position"), nullptr);
    ExpectNear(barrier->GetStartPosition(), pushed);
    ExpectNear(barrier->GetBody()->GetPosition(), pushed);
    ExpectNear(barrier->GetBody()->GetLinearVelocity(), {});
}

TEST_F(StaticPropTest, FixedPropsIgnoreBulletsAndStayFixedWhereTheyAreMoved)
{
    auto wall = Placed<Wall>({0, 10, 0});
    Hit(*wall, {0.5f, 10.5f, 0}, {1, 0, 0}, 1000.0f);
    // Neither message may free or move the wall; "damage" is sent without data and "activate
    // group" with the text "0".
    for (const char* other : {"damage", "activate group"})
        MessageServer::Instance()->SendTo(wall.get(), Id(other), other[0] == 'd' ? nullptr : "0");
    StepSeconds(0.5f);
    ExpectNear(wall->GetBody()->GetPosition(), {0, 10, 0});

    // Moving a placed prop also moves its start pose, and the wall must not drop from there during
    // the second that follows.
    wall->SetPosition({5, 20, 0});
    wall->SetRotation(Quaternion(1.0f, Vector3(0, 1, 0)));
    EXPECT_TRUE(wall->GetBody()->GetEntity()->IsFixed());
    StepSeconds(1.0f);
    ExpectNear(wall->GetBody()->GetPosition(), {5, 20, 0});
    ExpectNear(wall->GetStartPosition(), {5, 20, 0});
    // A turn by an angle of 1 is stored as a quaternion with w = cos(1 / 2).
    EXPECT_NEAR(wall->GetStartRotation().w, std::cos(0.5f), 1e-5f);

    wall->GetBody()->GetEntity()->Unfix();
    EXPECT_TRUE(wall->GetBody()->GetEntity()->IsDynamic()) << "unfixing gives the motion back";
    EXPECT_EQ(wall->GetBody()->GetEntity()->GetMass(), 50.0f);
}

TEST_F(StaticPropTest, SettingsRoundTripAndMissingKeysKeepTheDefaults)
{
    Barrier written;
    written.SetPosition({1, 2, 3});
    written.SetRotation(Quaternion(0.5f, Vector3(0, 0, 1)));
    std::string text = Write(written);
    EXPECT_NE(text.find("[Barrier] \"prop\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Start Hit Points\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Enabled"), std::string::npos) << "the element's own settings are not listed";

    Barrier read;
    Read(text, read);
    ExpectNear(read.GetStartPosition(), {1, 2, 3});
    EXPECT_NEAR(read.GetStartRotation().z, written.GetStartRotation().z, 1e-5f);
    ExpectNear(read.GetBody()->GetPosition(), {1, 2, 3});
    EXPECT_NE(read.GetBody()->GetEntity()->GetWorld(), nullptr) << "reading resets, which adds the body";

    Wall wall;
    wall.SetRotation(Quaternion(0.5f, Vector3(0, 1, 0)));
    // Only the position is listed, so the rotation set above must survive: an angle of 0.5 about y
    // gives y = sin(0.25).
    Read("[Wall] \"prop\"\n{\n    \"Start Position\" 4 5 6\n}\n", wall);
    ExpectNear(wall.GetStartPosition(), {4, 5, 6});
    EXPECT_NEAR(wall.GetStartRotation().y, std::sin(0.25f), 1e-5f) << "a missing key keeps its value";
    EXPECT_EQ(wall.GetHitPoints(), 10000.0f);
}

TEST_F(StaticPropTest, ReadingTheStateResetsThePropBeforeItsFlags)
{
    auto barrier = Placed<Barrier>({0, 10, 0});
    // The saved flags differ from the ones set before reading, so the final check can tell
    // restored flags from leftover ones.
    barrier->SetStatusFlags(GameElement::VISIBLE);
    std::string text;
    {
        File* file = FileSystem::Instance()->OpenWriteText("state.txt");
        AsciiSerializer serializer(file, true);
        barrier->SerializeState(&serializer, "prop");
        FileSystem::Instance()->Close(file);
        std::ifstream written("state.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(written), {});
    }
    // The state is headed by the base class name, not by Barrier as the settings are.
    EXPECT_NE(text.find("[GenericGameElement] \"prop\""), std::string::npos) << text;
    EXPECT_NE(text.find("[GameElement]"), std::string::npos) << text;

    // The unfixed barrier gets time to leave its start, which makes the reset during reading
    // visible in its position.
    StepSeconds(0.5f);
    barrier->SetStatusFlags(GameElement::ENABLED | GameElement::VISIBLE);
    Read(text, *barrier, true);
    ExpectNear(barrier->GetBody()->GetPosition(), {0, 10, 0});
    EXPECT_EQ(barrier->GetStatusFlags(), GameElement::VISIBLE);
}

TEST_F(StaticPropTest, MissingOrBrokenModelsAreReportedAndThePropStillWorks)
{
    // Both files are spoiled before the props are constructed, as the constructors are what report
    // them in the log.
    std::filesystem::remove("items/objects/schranke.dff");
    std::ofstream("items/objects/mauer.dff", std::ios::binary) << "not a model at all";
    Barrier missing;
    Wall broken;
    std::string log = ReadLog();
    EXPECT_NE(log.find("schranke.dff"), std::string::npos) << log;
    EXPECT_NE(log.find("mauer.dff"), std::string::npos) << log;
    // The casts give both entries one type, without which the list for the loop could not be
    // deduced.
    for (GenericGameElement* prop :
         {static_cast<GenericGameElement*>(&missing), static_cast<GenericGameElement*>(&broken)}) {
        ASSERT_NE(prop->GetBody(), nullptr);
        EXPECT_EQ(prop->GetBody()->GetEntity()->GetProperty(PROPERTY_OWNER),
                  reinterpret_cast<intptr_t>(static_cast<GameElement*>(prop)));
        prop->SetPosition({0, 5, 0});
        prop->Reset();
        prop->Update(0.1f);
        prop->Render();
    }
    // The bodies are still in the world here, so the simulation also has to run with props that
    // have no usable model.
    StepSeconds(0.2f);
}
