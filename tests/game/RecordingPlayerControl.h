#pragma once

#include "game/Player.h"
#include "tests/game/OnFootTest.h"

#include <vector>

// The standing fake control as the player's control while it lives, keeping the amounts of "damage" and
// "player shake" it receives.
class RecordingPlayerControl : public FakeControl
{
public:
    explicit RecordingPlayerControl(const Vector3& at)
    {
        position = at;
        Player::Instance()->SetControl(this);
    }
    ~RecordingPlayerControl() override { Player::Instance()->SetControl(nullptr); }

    intptr_t OnMessage(int message, const void* data) override
    {
        FakeControl::OnMessage(message, data);
        MessageServer* server = MessageServer::Instance();
        if (message == server->GetMessageId("damage"))
            damage.push_back(*static_cast<const float*>(data));
        else if (message == server->GetMessageId("player shake"))
            shakes.push_back(*static_cast<const float*>(data));
        return 0;
    }

    float TotalDamage() const
    {
        float total = 0.0f;
        for (float amount : damage)
            total += amount;
        return total;
    }

    std::vector<float> damage;
    std::vector<float> shakes;
};
