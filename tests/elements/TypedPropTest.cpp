#include "elements/CampBed.h"
#include "elements/Fence.h"
#include "elements/Sandbags.h"
#include "elements/TigerTank.h"
#include "elements/TrafficSign.h"
#include "engine/AsciiSerializer.h"
#include "engine/Factories.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "platform/gfx/Clump.h"
#include "platform/phys/World.h"
#include "render/Clump.h"
#include "render/MeshExtraction.h"
#include "tests/physics/PhysicsTest.h"
#include "tests/render/SceneFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{

// What a class is expected to offer. The position in files is the type number in listings, and
// startType is the type a new prop has before a listing is read; for Sandbags that is 1, not 0.
struct VariantTable {
    const char* className;
    std::vector<std::string> files; // under items/objects, in variant order
    int startType;
};

const std::vector<VariantTable> TABLES = {
    {"CampBed", {"Feldbett1", "Feldbett2", "Feldbett3"}, 0},
    {"Fence", {"zaun_holz", "zaun_holzgatter", "zaun_maschendraht"}, 0},
    {"Sandbags", {"Sandsacksperre_klein", "Sandsacksperre_mittel", "Sandsacksperre_gross"}, 1},
    {"TigerTank", {"Panzer_Tiger_kaputt", "TI-38"}, 0},
    {"TrafficSign",
     {"verkehrsschild_stop", "verkehrsschild_krinkhausen", "verkehrsschild_pfeil", "verkehrsschild_rottendorf",
      "verkehrsschild_wegweiser", "verkehrsschild_rottendorf_links", "verkehrsschild_wegweiser_links",
      "verkehrsschild_krinkhausen_links", "verkehrsschild_minenschild"},
     0},
};

// Variant i of every table is a box i + 1 units wide, so the drawn model tells which variant it is.
void WriteVariant(const std::string& path, int index)
{
    float w = float(index + 1);
    std::unique_ptr<gfx::Clump> model(
        scene::FanClump({{{0, 0, 0}, {w, 0, 0}, {w, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {w, 1, 0}, {w, 1, 1}, {0, 1, 1}}}));
    // A failed ASSERT leaves only this function. SetUp goes on to the next model, and the test
    // itself still runs.
    ASSERT_TRUE(model->WriteFile(path.c_str()));
}

// The width of the drawn model, which is its variant number plus one.
float DrawnWidth(const TypedProp& prop)
{
    // Taking the largest x as the width works because the models begin at x = 0. The vertices do
    // not include the prop's position: a fence of type 2 placed at x = 1 still measures 3.
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    GetClumpMesh(prop.GetClump(), vertices, triangles);
    float width = 0.0f;
    for (const Vector3& v : vertices)
        width = std::max(width, v.x);
    return width;
}

size_t BodiesInWorld()
{
    return HavokEngine::Instance()->GetWorld()->GetBodies().size();
}

// Records the hints and the integers a listing gives.
class ListingRecorder : public AsciiSerializer
{
public:
    // The second argument selects writing; Read passes false for reading.
    explicit ListingRecorder(File* file) : AsciiSerializer(file, true) {}
    using AsciiSerializer::Value;
    void Hint(const char* hint, const char*) override { hints.push_back(hint); }
    std::vector<std::string> hints;
};

class TypedPropTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        projectPath = "";
        texturePath = "texturesLow\\";
        // The folders must exist before the models are written, and the models before a prop is
        // created, since creation loads them.
        std::filesystem::create_directories("items/objects");
        for (const VariantTable& table : TABLES)
            for (size_t i = 0; i < table.files.size(); ++i)
                WriteVariant("items/objects/" + table.files[i] + ".dff", int(i));
    }

    // The cast yields an empty pointer when the factory's element is not a TypedProp.
    static std::unique_ptr<TypedProp> Create(const char* className)
    {
        return std::unique_ptr<TypedProp>(dynamic_cast<TypedProp*>(GameElementFactory::Instance()->Create(className)));
    }

    static void Read(const std::string& text, TypedProp& prop)
    {
        // The temporary stream closes at the end of this statement, so the listing is complete on
        // disk before it is opened for reading.
        std::ofstream("prop.txt", std::ios::binary) << text;
        File* file = FileSystem::Instance()->OpenReadText("prop.txt");
        AsciiSerializer serializer(file, false);
        prop.Serialize(&serializer, "prop");
        FileSystem::Instance()->Close(file);
    }

    // Builds the shortest listing the tests need. The start position is fixed at (1, 2, 3), which
    // is where a prop read from it is expected to stand.
    static std::string Listing(const char* className, int type)
    {
        return std::string("[") + className + "] \"prop\"\n{\n    \"Start Position\" 1 2 3\n    \"type\" " +
               std::to_string(type) + "\n}\n";
    }

    // Counts how often the name occurs in the whole log so far. A caller can end it with the
    // closing quote to match a full file name.
    size_t Loads(const std::string& file) const
    {
        std::string log = ReadLog();
        size_t count = 0;
        for (size_t at = log.find(file); at != std::string::npos; at = log.find(file, at + 1))
            ++count;
        return count;
    }
};

} // namespace

TEST_F(TypedPropTest, NewPropsShowTheirDefaultVariantOnAFixedElementBody)
{
    for (const VariantTable& table : TABLES) {
        SCOPED_TRACE(table.className);
        auto prop = Create(table.className);
        ASSERT_NE(prop, nullptr);
        EXPECT_STREQ(prop->GetClassName(), table.className);
        EXPECT_EQ(prop->GetType(), table.startType);
        EXPECT_EQ(DrawnWidth(*prop), float(table.startType + 1));
        phys::Body* body = prop->GetBody()->GetEntity();
        EXPECT_TRUE(body->IsFixed());
        // The owner is stored as a GameElement address. The cast to that base comes first because
        // a base part may lie at another address than the TypedProp pointer, and the integers
        // would then differ.
        EXPECT_EQ(body->GetProperty(PROPERTY_OWNER), reinterpret_cast<intptr_t>(static_cast<GameElement*>(prop.get())));
        EXPECT_EQ(body->GetWorld(), nullptr) << "only Reset hands the body to the world";
        EXPECT_NE(ReadLog().find("\"items\\objects\\" + table.files.back() + ".dff\" (\"items\\texturesLow\\\")"),
                  std::string::npos)
            << "every variant is loaded with the props' texture path";
    }
}

TEST_F(TypedPropTest, ReadingANewTypeRebuildsTheBodyFromThatVariant)
{
    auto fence = Create("Fence");
    // Reset puts the body in the world, so the count taken next includes it. Reading type 2 swaps
    // the body, and an equal count shows that one left for the one that came.
    fence->Reset();
    size_t bodies = BodiesInWorld();
    Read(Listing("Fence", 2), *fence);
    EXPECT_EQ(fence->GetType(), 2);
    EXPECT_EQ(DrawnWidth(*fence), 3.0f);
    EXPECT_EQ(BodiesInWorld(), bodies) << "the old body left the world, the new one is in it";
    EXPECT_NE(fence->GetBody()->GetEntity()->GetWorld(), nullptr);
    EXPECT_TRUE(fence->GetBody()->GetEntity()->IsFixed());
    StepSeconds(0.5f);
    Vector3 at = fence->GetBody()->GetPosition();
    // The height comes from the listing's start position. After half a second of stepping it is
    // still 2, so the rebuilt body does not fall.
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);

    // Both values lie just outside 0..2, one past each end of the table.
    for (int bad : {3, -1}) {
        Read(Listing("Fence", bad), *fence);
        EXPECT_EQ(fence->GetType(), 2) << "a type outside the table keeps the previous one";
    }
    EXPECT_NE(ReadLog().find("Fence: type 3 is not one of its 3 models"), std::string::npos);
}

TEST_F(TypedPropTest, ATrafficSignListsItsTypeAndTheHintOfAllNineNames)
{
    auto sign = Create("TrafficSign");
    // Type 8 is the last of the nine, so the highest index is accepted too.
    Read(Listing("TrafficSign", 8), *sign);
    File* file = FileSystem::Instance()->OpenWriteText("written.txt");
    ListingRecorder recorder(file);
    sign->Serialize(&recorder, "prop");
    // Closing comes before the file is read back, so that buffered text has reached the disk.
    FileSystem::Instance()->Close(file);
    std::ifstream written("written.txt", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(written), {});
    EXPECT_NE(text.find("\"type\" 8"), std::string::npos) << text;
    ASSERT_EQ(recorder.hints.size(), 1u);
    EXPECT_EQ(recorder.hints[0], "combobox [stop][krinkhausen][pfeil][rottendorf][wegweiser][rottendorf_links]"
                                 "[wegweiser_links][krinkhausen_links][minenschild]");

    auto bags = Create("Sandbags");
    File* other = FileSystem::Instance()->OpenWriteText("bags.txt");
    ListingRecorder bagsRecorder(other);
    bags->Serialize(&bagsRecorder, "prop");
    FileSystem::Instance()->Close(other);
    // The choices offered for sandbags are words of their own, unlike the sign's, which repeat the
    // ends of its file names.
    EXPECT_EQ(bagsRecorder.hints, std::vector<std::string>{"combobox [small][medium][large]"});
}

TEST_F(TypedPropTest, MessagesMoveThemOnlyToTheirStartPose)
{
    auto bed = Create("CampBed");
    // Placing the bed before Reset makes (0, 10, 0) the pose its body has in the world, high
    // enough that a bed not held fixed would visibly drop.
    bed->SetPosition({0, 10, 0});
    bed->Reset();
    BulletHitInfo hit{{0, 11, 0}, {1, 0, 0}, 1000.0f};
    ExplosionManager::Instance()->Init();
    MessageServer::Instance()->SendTo(bed.get(), MessageServer::Instance()->GetMessageId("bullet hit"), &hit);
    // A reference into the manager, so it is read only before Exit below.
    const auto& effects = ExplosionManager::Instance()->GetEffects();
    ASSERT_EQ(effects.size(), 1u) << "dust where the bullet struck";
    EXPECT_EQ(effects[0]->type, EFFECT_DUST);
    EXPECT_EQ(effects[0]->size, 0.6f);
    EXPECT_EQ(effects[0]->position.y, 11.0f);
    ExplosionManager::Instance()->Exit();
    // Half a second with a hit of 1000 behind it would show any push or fall; the bed has kept its
    // place.
    StepSeconds(0.5f);
    Vector3 at = bed->GetBody()->GetPosition();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_NEAR(at.y, 10.0f, 1e-5f);

    // Moving the bed also moves its start pose. The resetgame message therefore returns it to z =
    // 6 and not to the first place, and the drawn model follows the body there.
    bed->SetPosition({4, 5, 6});
    EXPECT_TRUE(bed->GetBody()->GetEntity()->IsFixed()) << "fixed again where it was moved";
    EXPECT_EQ(bed->GetStartPosition().x, 4.0f);
    MessageServer::Instance()->SendTo(bed.get(), MessageServer::Instance()->GetMessageId("resetgame"), nullptr);
    EXPECT_EQ(bed->GetBody()->GetPosition().z, 6.0f);
    EXPECT_EQ(bed->GetClump()->GetPosition()->z, 6.0f);
}

TEST_F(TypedPropTest, TigerTanksShareTheirModelsWhileOneLives)
{
    const std::string file = "Panzer_Tiger_kaputt.dff\"";
    auto first = Create("TigerTank");
    auto second = Create("TigerTank");
    EXPECT_EQ(Loads(file), 1u);
    // Destroying the first tank must not free the models while the second still uses them.
    // Updating, drawing and measuring the second afterwards would fail on a freed table.
    first.reset();
    second->Reset();
    second->Update(0.1f);
    second->Render();
    EXPECT_EQ(DrawnWidth(*second), 1.0f) << "the table outlives the first tank";
    second.reset();
    auto third = Create("TigerTank");
    EXPECT_EQ(Loads(file), 2u) << "the last tank freed the table, so the next one loads it again";
    EXPECT_EQ(DrawnWidth(*third), 1.0f);
}

TEST_F(TypedPropTest, MissingModelsLeavePropsThatStillWork)
{
    // Removed after SetUp wrote them but before a prop is created, so each load fails. A prop must
    // still have a body, and must survive reading a type, updating and drawing.
    std::filesystem::remove_all("items");
    for (const VariantTable& table : TABLES) {
        SCOPED_TRACE(table.className);
        auto prop = Create(table.className);
        ASSERT_NE(prop, nullptr);
        ASSERT_NE(prop->GetBody(), nullptr);
        Read(Listing(table.className, 0), *prop);
        prop->Update(0.1f);
        prop->Render();
    }
    EXPECT_NE(ReadLog().find("Failed to load file"), std::string::npos);
}
