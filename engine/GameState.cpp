/*
 * Answers an editor command with 0, not handled, unless a state overrides it.
 */
#include "engine/GameState.h"

int GameState::Command(const char*, void*, void*)
{
    return 0;
}
