// The elements of the two levels whose scripts count groups (the lake, the town taken stage by stage), created
// and read from their settings files the way the play state does: the groups the scripts wait for, the groups
// they open, the compass's marks and the areas that tell the story and end it.
#include "LevelSceneTest.h"

#include "elements/EnemySoldier.h"
#include "elements/PathVehicle.h"
#include "elements/TargetArea.h"
#include "engine/AsciiSerializer.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/String.h"
#include "physics/HavokEngine.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

constexpr const char* ELEMENT_PREFIX = "Game Elements|";
constexpr const char* CLASS_PREFIX = "class ";

struct Placed {
    String name;
    std::unique_ptr<GameElement> element;
};

String Quoted(const char* line)
{
    const char* first = strchr(line, '"');
    const char* second = first ? strchr(first + 1, '"') : nullptr;
    return second ? String(first + 1, second) : String();
}

class StagedLevelSettingsTest : public LevelSceneTest
{
protected:
    void SetUp() override
    {
        LevelSceneTest::SetUp();
        projectPath = "game\\";
        qualityName = "High";
        HavokEngine::Instance()->Init();
    }

    void TearDown() override
    {
        elements.clear();
        HavokEngine::Instance()->Exit();
        projectPath = "";
        qualityName = "";
        LevelSceneTest::TearDown();
    }

    // Every element block of the level: created by its class line and read as the play state reads it.
    void ReadElements(int level)
    {
        String fileName = BuiltSettings(level);
        File* file = FileSystem::Instance()->OpenReadText(fileName.c_str());
        ASSERT_NE(file, nullptr) << fileName;
        char line[999];
        while (file->gets(line, sizeof(line))) {
            if (strncmp(line, "DYNAMIC OBJECT START", 20) != 0)
                continue;
            int start = file->tell();
            char classLine[999] = "";
            char sectionLine[999] = "";
            file->gets(classLine, sizeof(classLine));
            file->gets(sectionLine, sizeof(sectionLine));
            file->seek(start, SEEK_SET);
            String className = Quoted(classLine);
            String name = Quoted(sectionLine);
            if (name.compare(0, strlen(ELEMENT_PREFIX), ELEMENT_PREFIX) != 0)
                continue;
            GameElement* element = GameElementFactory::Instance()->Create(className.c_str() + strlen(CLASS_PREFIX));
            ASSERT_NE(element, nullptr) << className;
            AsciiSerializer reader(file, false);
            reader.Value(name.c_str(), element);
            elements.push_back({name.substr(strlen(ELEMENT_PREFIX)), std::unique_ptr<GameElement>(element)});
        }
        FileSystem::Instance()->Close(file);
    }

    std::vector<GameElement*> Group(int group) const
    {
        std::vector<GameElement*> members;
        for (const Placed& placed : elements)
            if (placed.element->GetGroup() == group)
                members.push_back(placed.element.get());
        return members;
    }

    GameElement* Find(const char* name) const
    {
        for (const Placed& placed : elements)
            if (placed.name == name)
                return placed.element.get();
        return nullptr;
    }

    // Soldiers, tanks and trucks (the vehicles on a path) mark themselves destroyed; crates and barrels do not.
    static bool ReportsDestruction(GameElement* element)
    {
        return dynamic_cast<EnemySoldier*>(element) || dynamic_cast<PathVehicle*>(element);
    }

    static bool Enabled(GameElement* element) { return (element->GetStatusFlags() & GameElement::ENABLED) != 0; }

    // The areas, by name, whose triggers send the message.
    std::vector<String> Sending(const char* message) const
    {
        std::vector<String> names;
        for (const Placed& placed : elements)
            if (auto* area = dynamic_cast<TargetArea*>(placed.element.get()))
                for (const TargetAreaTrigger& trigger : area->GetTriggers())
                    if (trigger.message == message)
                        names.push_back(placed.name);
        return names;
    }

    // The enemy the group's stage waits for: soldiers of the enemy's side, every one switched on.
    void ExpectEnemyGroup(int group, size_t atLeast) const
    {
        std::vector<GameElement*> members = Group(group);
        EXPECT_GE(members.size(), atLeast) << group;
        for (GameElement* member : members) {
            EXPECT_TRUE(ReportsDestruction(member)) << group;
            EXPECT_TRUE(Enabled(member)) << group;
            if (auto* soldier = dynamic_cast<EnemySoldier*>(member)) {
                EXPECT_FALSE(soldier->IsFriendly()) << group;
            }
        }
    }

    void ExpectOpenedLater(int group) const
    {
        std::vector<GameElement*> members = Group(group);
        EXPECT_FALSE(members.empty()) << group;
        for (GameElement* member : members)
            EXPECT_FALSE(Enabled(member)) << group;
    }

    // The reader logs a key it looks for and does not find: every block fits its class.
    void ExpectEveryKeyFound() const
    {
        std::ifstream file(scratch / "log.txt");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("not found"), std::string::npos) << text;
    }

    std::vector<Placed> elements;
};

TEST_F(StagedLevelSettingsTest, TheLakeLevelHasItsDepotItsRoadAndItsThreeCutscenes)
{
    ReadElements(3);
    ASSERT_FALSE(HasFatalFailure());
    ExpectEnemyGroup(1, 19);
    for (int group : {2, 3, 4})
        ExpectEnemyGroup(group, 1);
    ExpectOpenedLater(10);
    ExpectOpenedLater(5);
    for (const char* waypoint : {"waypoint_1", "waypoint_4", "waypoint_9"})
        EXPECT_NE(Find(waypoint), nullptr) << waypoint;

    std::vector<String> cutscenes = Sending("cutscene");
    ASSERT_EQ(cutscenes.size(), 3u);
    EXPECT_TRUE(Enabled(Find(cutscenes[0].c_str()))) << "the briefing at the start";
    EXPECT_EQ(Find(cutscenes[1].c_str())->GetGroup(), 10);
    EXPECT_EQ(Find(cutscenes[2].c_str())->GetGroup(), 5) << "the last opens at the end";
    EXPECT_EQ(Sending("mission failed").size(), 1u);
    EXPECT_TRUE(Sending("mission completed").empty()) << "the third cutscene's end wins";
    ExpectEveryKeyFound();
}

TEST_F(StagedLevelSettingsTest, TheTownLevelOpensItsTargetsStageByStageToTheGoal)
{
    ReadElements(7);
    ASSERT_FALSE(HasFatalFailure());
    for (int group : {5, 1, 2, 3, 4})
        ExpectEnemyGroup(group, 1);
    for (int group : {20, 11, 12, 13, 14, 15, 16, 17})
        ExpectOpenedLater(group);

    std::vector<String> goals = Sending("mission completed");
    ASSERT_EQ(goals.size(), 1u);
    auto* goal = dynamic_cast<TargetArea*>(Find(goals[0].c_str()));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetGroup(), 17);
    // In this level an area whose centre lies below 3 misses a player whose eye is above 4.
    constexpr float EYE_HEIGHT = 1.7f;
    float centre = goal->GetPosition()->y;
    EXPECT_TRUE(centre >= 3.0f || centre + EYE_HEIGHT <= 4.0f) << centre;
    ExpectEveryKeyFound();
}

} // namespace
