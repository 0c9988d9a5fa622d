#include "tests/game/PlayStateFixture.h"

#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"

void PlayStateFixture::SetUp()
{
    game = std::make_unique<GameHarness>("WW2", DemoCopy{Level()});
    if (VideoMode() != 1) {
        WW2Parameters* options = WW2Parameters::Instance();
        int previous = options->videoMode;
        options->videoMode = VideoMode();
        ASSERT_TRUE(options->Save((game->Directory().Path() / "options.txt").c_str()));
        options->videoMode = previous;
    }
    if (!game->Start())
        GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
    play = GameWW2::Current();
    ASSERT_NE(play, nullptr);
    game->Tap("Space");
}

void PlayStateFixture::TearDown()
{
    game.reset();
}
