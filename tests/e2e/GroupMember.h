#pragma once

#include "engine/GameElement.h"

// A game element that is only its group and status flags, for the level scripts that count groups.
class GroupMember : public GameElement
{
public:
    GroupMember(int group, int status)
    {
        SetGroup(group);
        SetStatusFlags(status);
    }
    void Render() override {}
    void Update(float /*dt*/) override {}
};
