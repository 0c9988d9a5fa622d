/*
 * Covers the float and vector emitters, their factories and the generic holders that serialize
 * whichever emitter they contain. Random shapes are checked by many draws from a restarted random
 * sequence, and the holders by listing, reading and rewriting their settings. The type number
 * links the parts: the holder writes it, and on reading it decides whether the current emitter
 * stays or a new one takes its place.
 */
#include "tests/engine/LogTest.h"
#include "tests/render/ParticleTestSupport.h"
#include "tests/sound/ListingSerializer.h"

#include "engine/Random.h"
#include "render/FloatEmitter.h"
#include "render/VectorEmitter.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

using EmitterTest = LogTest;

// Enough draws for the extremes to come close to the ends of a range; with far fewer, the checks
// on low and high could fail for a correct emitter.
constexpr int DRAWS = 2000;

bool Contains(const std::vector<std::string>& listing, const std::string& line)
{
    return std::find(listing.begin(), listing.end(), line) != listing.end();
}

TEST_F(EmitterTest, RandomEmittersStayWithinTheirShapesAndReachAcrossThem)
{
    ResetRandom();
    // Base 2.0 and variance 0.5 allow values from 1.5 to 2.5. The limits start at 10 and -10,
    // outside that range, so the first draw replaces both.
    LinearEmitter linear(2.0f, 0.5f);
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < DRAWS; i++) {
        float value = linear.Emit();
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_GE(low, 1.5f);
    EXPECT_LE(high, 2.5f);
    EXPECT_LT(low, 1.55f);
    EXPECT_GT(high, 2.45f);

    // The size is the reach to either side of the centre, so 1 allows -1 to 1. A size of 0 pins y
    // to exactly 10, which permits the exact comparison.
    BoxEmitter box(Vector3(0.0f, 10.0f, 0.0f), Vector3(1.0f, 0.0f, 1.0f));
    for (int i = 0; i < DRAWS; i++) {
        Vector3 point = box.Emit();
        ASSERT_EQ(point.y, 10.0f);
        ASSERT_LE(std::fabs(point.x), 1.0f);
        ASSERT_LE(std::fabs(point.z), 1.0f);
    }

    // Points lie on the surface, at distance 2 from the centre, and only on the half with z of 0
    // or more. The lowest z has to come near 0 to show that the half is covered down to its edge.
    SphereEmitter sphere(VECTOR3_ZERO, 2.0f);
    float lowestZ = 10.0f;
    for (int i = 0; i < DRAWS; i++) {
        Vector3 point = sphere.Emit();
        ASSERT_NEAR(point.Length(), 2.0f, 1e-4f);
        ASSERT_GE(point.z, 0.0f);
        ASSERT_LE(point.z, 2.0f);
        lowestZ = std::min(lowestZ, point.z);
    }
    EXPECT_LT(lowestZ, 0.05f);
}

TEST_F(EmitterTest, EachAxisOfABoxTakesItsOwnDrawInOrder)
{
    ResetRandom();
    // Three separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order. The second reset replays the same sequence for the emitter.
    float x = RandomSigned();
    float y = RandomSigned();
    float z = RandomSigned();
    ResetRandom();
    Vector3 point = BoxEmitter(Vector3(1.0f, 2.0f, 3.0f), Vector3(10.0f, 20.0f, 30.0f)).Emit();
    EXPECT_FLOAT_EQ(point.x, 1.0f + x * 10.0f);
    EXPECT_FLOAT_EQ(point.y, 2.0f + y * 20.0f);
    EXPECT_FLOAT_EQ(point.z, 3.0f + z * 30.0f);
}

TEST_F(EmitterTest, FactoriesMakeEachKindAndFallBackOnTypeZeroForUnknownTypes)
{
    // A fresh emitter of each known type gives zero. Numbers outside the known range, above it or
    // negative, are logged and yield the constant or point emitter, so a caller still gets a
    // usable object.
    for (int type : {0, 1}) {
        std::unique_ptr<FloatEmitter> emitter(FloatEmitterFactory(type));
        EXPECT_EQ(emitter->GetType(), type);
        EXPECT_EQ(emitter->Emit(), 0.0f);
    }
    for (int type : {0, 1, 2}) {
        std::unique_ptr<VectorEmitter> emitter(VectorEmitterFactory(type));
        EXPECT_EQ(emitter->GetType(), type);
        EXPECT_EQ(emitter->Emit().Length(), 0.0f);
    }
    std::unique_ptr<FloatEmitter> badFloat(FloatEmitterFactory(7));
    std::unique_ptr<VectorEmitter> badVector(VectorEmitterFactory(-1));
    EXPECT_NE(dynamic_cast<ConstantEmitter*>(badFloat.get()), nullptr);
    EXPECT_NE(dynamic_cast<PointEmitter*>(badVector.get()), nullptr);
    EXPECT_EQ(badVector->GetType(), 0);
    std::string log = ReadLog();
    EXPECT_NE(log.find("FloatEmitterFactory: illegale type (7)\n"), std::string::npos);
    EXPECT_NE(log.find("VectorEmitterFactory: illegale type (-1)\n"), std::string::npos);
}

TEST_F(EmitterTest, AHolderListsItsTypeAndReplacesItsEmitterWhenTheTypeChanges)
{
    GenericFloatEmitter holder;
    holder.SetEmitter(new ConstantEmitter(3.0f));
    ListingSerializer writer(true);
    holder.Serialize(&writer, "Angle");
    // The type comes before the nested block, because reading needs it to pick the emitter that
    // then reads its own values.
    std::vector<std::string> expected = {"[Emitter] Angle",
                                         "hint combobox [Constant][Linear]",
                                         "Type=0",
                                         "hint notitle",
                                         "child ",
                                         "[Constant Emitter] ",
                                         "Value=3.000000",
                                         "end",
                                         "end"};
    EXPECT_EQ(writer.listing, expected);

    // Reading the type already held keeps the emitter, so its value of 3 survives though the input
    // names only the type.
    ListingSerializer same(false);
    same.values["Type"] = "0";
    holder.Serialize(&same, "Angle");
    EXPECT_FALSE(Contains(same.listing, "hint changed"));
    EXPECT_EQ(holder.Emit(), 3.0f);

    // A different type brings in a fresh emitter with zero values; the old 3 is not carried over.
    ListingSerializer changed(false);
    changed.values["Type"] = "1";
    holder.Serialize(&changed, "Angle");
    EXPECT_TRUE(Contains(changed.listing, "hint changed"));
    auto* linear = dynamic_cast<LinearEmitter*>(holder.GetEmitter());
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->GetType(), 1);
    EXPECT_EQ(holder.Emit(), 0.0f) << "base value and variance 0";
}

TEST_F(EmitterTest, HolderSettingsReadBackTheKindAndItsValues)
{
    GenericVectorEmitter written;
    written.SetEmitter(new SphereEmitter(Vector3(1.0f, 2.0f, 3.0f), 4.0f));
    std::string text = settings::Write(written, "Position");
    EXPECT_NE(text.find("[Emitter] \"Position\""), std::string::npos);
    EXPECT_NE(text.find("class type: \"class SphereEmitter\""), std::string::npos);
    EXPECT_NE(text.find("[Sphere Emitter] \"\""), std::string::npos);

    // The reading holder has not been given a sphere, so the kind must come from the text. Writing
    // it again and comparing the whole text covers the centre and radius too.
    GenericVectorEmitter read;
    settings::Read(read, "Position", text);
    ASSERT_NE(dynamic_cast<SphereEmitter*>(read.GetEmitter()), nullptr);
    EXPECT_EQ(settings::Write(read, "Position"), text);

    // With a size of 0 the box can only emit its own centre, which makes the result predictable
    // without resetting the random sequence.
    GenericVectorEmitter box;
    settings::Read(box, "Position",
                   "[Emitter] \"Position\"\n{\n    \"Type\" 1\n    [Box Emitter] \"\"\n    {\n"
                   "        \"Position\" 0.0 10.0 0.0\n        \"Size\" 0.0 0.0 0.0\n    }\n\n}\n\n");
    ASSERT_NE(dynamic_cast<BoxEmitter*>(box.GetEmitter()), nullptr);
    EXPECT_EQ(box.Emit().y, 10.0f);

    // The holder starts with a linear emitter to show that an unknown type replaces it with the
    // constant one instead of leaving it alone.
    GenericFloatEmitter unknown;
    unknown.SetEmitter(new LinearEmitter(1.0f, 1.0f));
    settings::Read(unknown, "Size", "[Emitter] \"Size\"\n{\n    \"Type\" 9\n}\n\n");
    EXPECT_NE(dynamic_cast<ConstantEmitter*>(unknown.GetEmitter()), nullptr);
    EXPECT_NE(ReadLog().find("FloatEmitterFactory: illegale type (9)\n"), std::string::npos);
}

} // namespace
