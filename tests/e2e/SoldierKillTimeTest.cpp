// How long an awake soldier of each type the levels use takes, on average over a few, to bring a player standing in
// the open 10 m in front of him from full health to none, at each difficulty of the options: through the real play
// state of a level whose own soldiers are far from its start, the soldier created the way the play state creates a
// dropped element. At the middle difficulty a player has time to react, and each step of difficulty is felt.
// Each soldier at each difficulty is a measurement of its own in a level of its own, so that CTest runs them side
// by side before the type's judgement, which takes what they left in the build folder. It takes only what this
// program measured in this CTest run, which its own CTest entry says it follows: a file left by another run (one
// of the measurements alone, an interrupted one, another build) is measured again, and so is everything when the
// program runs whole or with a filter.
#include "elements/EnemySoldier.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/PlayDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int OPEN_LEVEL = 2; // the moor: open ground before its farm, its guards and squad out of sight and reach
constexpr float DISTANCE = 10.0f;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
constexpr float MOST_SECONDS = 240.0f;    // a grenadier's throws fall short at the easiest
constexpr float AFTERMATH_SECONDS = 3.0f; // a grenade or rocket still on its way when the soldier falls
constexpr int DIFFICULTIES = 3;
// Each difficulty is measured over a few soldiers: one soldier's time hangs on where a few of his shots or throws
// happen to land. A later soldier meets the game's random numbers further on, as he would after the ones before him.
constexpr int SOLDIERS = 3;
constexpr int DRAWS_PER_SOLDIER = 1000;
constexpr float LEAST_MIDDLE_SECONDS = 8.0f;
constexpr float LEAST_STEP = 1.5f;

struct SoldierType {
    int type;
    const char* name;
};

// The types the demo's levels place.
const SoldierType TYPES[] = {{0, "SMG"}, {1, "MG"}, {3, "Grenade"}, {4, "Bazooka"}};

// One soldier of a type at one difficulty.
struct Measurement {
    SoldierType soldierType;
    int difficulty;
    int soldier;
};

std::string MeasurementName(const Measurement& m)
{
    return std::string(m.soldierType.name) + "_" + std::to_string(m.difficulty) + "_" + std::to_string(m.soldier);
}

// The measurement's name in the test list, where its bytes would be.
void PrintTo(const Measurement& m, std::ostream* out)
{
    *out << MeasurementName(m);
}

std::vector<Measurement> AllMeasurements()
{
    std::vector<Measurement> all;
    for (const SoldierType& type : TYPES)
        for (int difficulty = 0; difficulty < DIFFICULTIES; ++difficulty)
            for (int soldier = 0; soldier < SOLDIERS; ++soldier)
                all.push_back({type, difficulty, soldier});
    return all;
}

// Where a measurement leaves its seconds for the judgement.
std::filesystem::path MeasuredFile(const Measurement& m)
{
    return std::filesystem::path(BUILD_DIRECTORY) / "kill-times" / (MeasurementName(m) + ".txt");
}

// Set by the judgement's CTest entry, whose measurements CTest ran before it as its fixture's setup.
constexpr const char* HANDED = "DUNMARROW_KILL_TIMES_HANDED";

// The run and the build a number belongs to: the process that started this one (CTest, which starts every entry of
// a run itself) by its number and its start, which no later process of that number shares, and this program's file.
std::string Stamp()
{
    std::string parent = "/proc/" + std::to_string(getppid()) + "/stat";
    std::ifstream in(parent);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The start time is the 20th field after the program's name, which may hold spaces and parentheses itself.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field, started;
    for (int i = 0; i < 20 && fields >> field; ++i)
        started = field;
    struct stat program = {};
    stat("/proc/self/exe", &program);
    return "run " + std::to_string(getppid()) + " " + started + ", program " + std::to_string(program.st_dev) + ":" +
           std::to_string(program.st_ino) + " " + std::to_string(program.st_mtim.tv_sec) + "." +
           std::to_string(program.st_mtim.tv_nsec) + " " + std::to_string(program.st_size);
}

int Id(const char* name)
{
    return MessageServer::Instance()->GetMessageId(name);
}

// A soldier of the type standing awake at the distance straight ahead of the player, facing him.
EnemySoldier* PlaceSoldier(int type)
{
    GameWW2* play = PlayDriver::Play();
    auto* soldier = dynamic_cast<EnemySoldier*>(
        reinterpret_cast<GameElement*>(play->OnMessage(Id("create element"), "EnemySoldier")));
    if (!soldier)
        return nullptr;
    Vector3 eye = *Player::Instance()->GetPosition();
    soldier->SetType(type);
    soldier->LoadModel();
    soldier->SetStartState(EnemySoldier::STANDING);
    soldier->SetPosition(Vector3(eye.x, eye.y - 1.7f, eye.z + DISTANCE));
    soldier->SetRotation(Quaternion(PI, VECTOR3_Y));
    return soldier;
}

// Seconds from the soldier's arrival until the player's health is gone; the health is then given back
// before the play state sees it and the soldier falls. A negative answer: the player outlived the wait.
float SecondsToKill(PlayDriver& play, int type)
{
    Player::Instance()->health = 100.0f;
    EnemySoldier* soldier = PlaceSoldier(type);
    if (!soldier)
        return -1.0f;
    int frames = 0;
    while (Player::Instance()->health > 0.0f && frames * FRAME_SECONDS < MOST_SECONDS) {
        if (!play.Frames(1))
            return -1.0f;
        frames++;
    }
    bool killed = Player::Instance()->health <= 0.0f;
    Player::Instance()->health = 100.0f;
    float death = 9999.0f;
    MessageServer::Instance()->SendTo(soldier, Id("damage"), &death);
    for (int i = 0; i < int(AFTERMATH_SECONDS / FRAME_SECONDS); ++i) {
        play.Frames(1);
        Player::Instance()->health = 100.0f;
    }
    return killed ? float(frames) * FRAME_SECONDS : -1.0f;
}

// The soldier's seconds in a level started for him alone, the same in any process; negative when the level did not
// start or the player outlived the wait.
float Measure(const Measurement& m)
{
    ResetRandom();
    LevelRun run(OPEN_LEVEL, RenderSize::Small);
    if (!run.Start())
        return -1.0f;
    run.play.Begin();
    WW2Parameters::Instance()->difficulty = m.difficulty;
    for (int draw = 0; draw < m.soldier * DRAWS_PER_SOLDIER; ++draw)
        Rand();
    float seconds = SecondsToKill(run.play, m.soldierType.type);
    printf("soldier %s, difficulty %d, soldier %d: %.2f s\n", m.soldierType.name, m.difficulty, m.soldier, seconds);
    return seconds;
}

// What a measurement of this run and this program left, removed as it is read, so that none is judged twice;
// negative when there is none.
float TakeMeasured(const Measurement& m)
{
    std::filesystem::path file = MeasuredFile(m);
    float seconds = -1.0f;
    std::string stamp;
    std::ifstream in(file);
    if (!(in >> seconds) || !std::getline(in >> std::ws, stamp) || stamp != Stamp() || !std::getenv(HANDED))
        seconds = -1.0f;
    in.close();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return seconds;
}

class SoldierKillTimeMeasurement : public ::testing::TestWithParam<Measurement>
{
protected:
    void TearDown() override { WW2Parameters::Instance()->difficulty = 1; }
};

TEST_P(SoldierKillTimeMeasurement, OneSoldierAtOneDifficulty)
{
    std::filesystem::path file = MeasuredFile(GetParam());
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    float seconds = Measure(GetParam());
    ASSERT_GT(seconds, 0.0f) << "the player outlived the wait";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path written = file;
    written += ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << seconds << "\n" << Stamp() << "\n";
        ASSERT_TRUE(out.good()) << written;
    }
    std::filesystem::rename(written, file);
}

INSTANTIATE_TEST_SUITE_P(Soldiers, SoldierKillTimeMeasurement, ::testing::ValuesIn(AllMeasurements()),
                         [](const ::testing::TestParamInfo<Measurement>& info) { return MeasurementName(info.param); });

class SoldierKillTimeTest : public ::testing::TestWithParam<SoldierType>
{
protected:
    void TearDown() override { WW2Parameters::Instance()->difficulty = 1; }
};

TEST_P(SoldierKillTimeTest, TheMiddleDifficultyLeavesTimeAndEachStepIsFelt)
{
    float seconds[DIFFICULTIES] = {};
    for (int difficulty = 0; difficulty < DIFFICULTIES; ++difficulty) {
        for (int soldier = 0; soldier < SOLDIERS; ++soldier) {
            Measurement m{GetParam(), difficulty, soldier};
            float one = TakeMeasured(m);
            if (one <= 0.0f)
                one = Measure(m);
            ASSERT_GT(one, 0.0f) << "difficulty " << difficulty << ", soldier " << soldier;
            seconds[difficulty] += one / float(SOLDIERS);
        }
        printf("soldier %s, difficulty %d: %.2f s on average\n", GetParam().name, difficulty, seconds[difficulty]);
    }
    EXPECT_GE(seconds[1], LEAST_MIDDLE_SECONDS);
    EXPECT_GE(seconds[0], seconds[1] * LEAST_STEP);
    EXPECT_GE(seconds[1], seconds[2] * LEAST_STEP);
}

INSTANTIATE_TEST_SUITE_P(Types, SoldierKillTimeTest, ::testing::ValuesIn(TYPES),
                         [](const ::testing::TestParamInfo<SoldierType>& info) { return info.param.name; });

} // namespace
