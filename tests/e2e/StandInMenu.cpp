/*
 * Init counts its calls and notes whether a game is running; from that, Update either leaves the
 * preset result and pops the state or changes to the play state.
 */
#include "tests/e2e/StandInMenu.h"

#include "engine/Factories.h"
#include "engine/MainProgram.h"
#include "engine/WW2Parameters.h"

int StandInMenu::presetResult = 0;
int StandInMenu::inits = 0;

namespace
{

GameState* Create()
{
    return new StandInMenu;
}

} // namespace

void StandInMenu::Use()
{
    GameStateFactory::Instance()->Register("GameWW2Menu", &Create);
}

bool StandInMenu::Init()
{
    inits++;
    pushed = WW2Parameters::Instance()->inGame;
    initialised = true;
    return true;
}

bool StandInMenu::Exit()
{
    initialised = false;
    return true;
}

bool StandInMenu::Update(float /*dt*/)
{
    if (pushed) {
        // Stored before the pop, so the result is there once this state is gone.
        WW2Parameters::Instance()->menuResult = presetResult;
        MainProgram::Instance()->PopState();
    } else {
        MainProgram::Instance()->ChangeState("GameWW2");
    }
    return true;
}
