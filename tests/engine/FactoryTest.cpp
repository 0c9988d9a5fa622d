/*
 * Checks a factory that maps names to creator functions. Tests register creators for two small
 * types, create by name and tell the results apart by Kind. A failed Create is seen in three
 * places: the null result, the box text caught by the fixture's hook, and the log.
 */
#include "engine/Factory.h"
#include "engine/Factories.h"
#include "engine/RenderObject.h"
#include "platform/os/MessageBox.h"
#include "tests/engine/LogTest.h"

#include <memory>
#include <vector>

namespace
{

struct Thing {
    virtual ~Thing() = default;
    virtual int Kind() const = 0;
};

struct Crate : Thing {
    int Kind() const override { return 1; }
};

struct Barrel : Thing {
    int Kind() const override { return 2; }
};

Thing* CreateCrate()
{
    return new Crate;
}

Thing* CreateBarrel()
{
    return new Barrel;
}

class FactoryTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        SetMessageBoxHook([this](const char*, const char* text) { boxes.push_back(text); });
    }

    // The hook captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override
    {
        SetMessageBoxHook(nullptr);
        LogTest::TearDown();
    }

    Factory<Thing> factory;
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(FactoryTest, CreatesByExactName)
{
    factory.Register("Crate", CreateCrate);
    // The creators return objects made with new, so the caller must delete them.
    std::unique_ptr<Thing> thing(factory.Create("Crate"));
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->Kind(), 1);
    EXPECT_TRUE(boxes.empty());

    // Names are compared with case, so this one is unknown.
    EXPECT_EQ(factory.Create("crate"), nullptr);
}

TEST_F(FactoryTest, SecondRegistrationReplacesTheFirst)
{
    factory.Register("Crate", CreateCrate);
    factory.Register("Crate", CreateBarrel);
    std::unique_ptr<Thing> thing(factory.Create("Crate"));
    EXPECT_EQ(thing->Kind(), 2);
}

TEST_F(FactoryTest, UnknownNameShowsABoxAndGivesNull)
{
    EXPECT_EQ(factory.Create("GameWW3"), nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Factory: could not create\n\"GameWW3\""}));
    EXPECT_EQ(ReadLog(), "Factory: could not create\n\"GameWW3\"\n");
}

TEST_F(FactoryTest, PrintListsNamesInByteOrder)
{
    factory.Print(nullptr);
    EXPECT_EQ(ReadLog(), "Factory Entries:\n\n");

    Debug::Instance()->Init();
    factory.Register("crate", CreateCrate);
    factory.Register("Barrel", CreateBarrel);
    factory.Register("Crate", CreateCrate);
    factory.Print("Registered Things");
    // Byte order puts capitals first, so "Crate" precedes "crate" whatever the order of
    // registration. A null heading, as above, gives the default one.
    EXPECT_EQ(ReadLog(), "Registered Things\n  Barrel\n  Crate\n  crate\n\n");
}

TEST_F(FactoryTest, CreatorRegisteredInAFileNothingReferencesIsFound)
{
    // Nothing is registered in this test, so the creator must have registered itself at start-up.
    // If the linker dropped the object code that does so, Create would return null.
    std::unique_ptr<RenderObject> object(RenderObjectFactory::Instance()->Create("RegisteredOnlyHere"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassId(), 77);
}
