#pragma once

#include "engine/MessageServer.h"
#include "game/Player.h"
#include "game/PlayerControl.h"

#include <vector>

// A player control that stands still at its position, is hit within an upright cylinder around it and keeps
// the amounts of "damage" and "player shake" it receives. It becomes the player's control while it lives.
class RecordingPlayerControl : public PlayerControl
{
public:
    explicit RecordingPlayerControl(const Vector3& at)
    {
        position = at;
        Player::Instance()->SetControl(this);
    }
    ~RecordingPlayerControl() override { Player::Instance()->SetControl(nullptr); }

    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    void Reset() override {}
    void Render() override {}
    void Update(float /*dt*/) override {}
    void ApplyCamera(Frame& /*cameraFrame*/) override {}
    bool HitTest(const Vector3& from, const Vector3& to, RaycastResult* out) override
    {
        return HitTestCylinder(from, to, position, 1.8f, 0.5f, out);
    }
    bool OnInput(float /*dt*/) override { return false; }

    intptr_t OnMessage(int message, const void* data) override
    {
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
