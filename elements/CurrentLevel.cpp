/*
 * Asks the current play state afresh on each call; nothing is cached.
 */
#include "elements/CurrentLevel.h"

#include "game/GameWW2.h"

int CurrentLevelNumber()
{
    GameWW2* game = GameWW2::Current();
    return game ? game->GetLevelNumber() : 0;
}
