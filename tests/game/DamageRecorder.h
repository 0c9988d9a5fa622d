/*
 * Gives tests a physical target: the constructor puts a box body into the HavokEngine world with
 * the element's address as its owner property, so that code which finds the body can reach the
 * element. OnMessage then sums the amounts sent to it.
 */
#pragma once

#include "engine/GameElement.h"
#include "engine/MessageServer.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/GroupFilter.h"

#include <functional>
#include <memory>

// An element on a box body of mass 10 that adds up the "damage" it receives; a test may act on each.
class DamageRecorder : public GameElement
{
public:
    explicit DamageRecorder(const Vector3& at)
    {
        body.reset(RigidBodyFactory::CreateBox(at, Vector3(0.5f, 0.5f, 0.5f), 10.0f));
        body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(this));
        body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_GAME_ELEMENTS, 0));
        HavokEngine::Instance()->AddRigidBody(body.get());
    }
    // Takes the body out of the world first; the unique_ptr frees it only after this destructor's
    // body has run.
    ~DamageRecorder() override { HavokEngine::Instance()->RemoveRigidBody(body.get()); }

    void Render() override {}
    void Update(float /*dt*/) override {}
    intptr_t OnMessage(int message, const void* data) override
    {
        if (message == MessageServer::Instance()->GetMessageId("damage")) {
            total += *static_cast<const float*>(data);
            // The total already includes this hit when the callback runs.
            if (onDamage)
                onDamage();
        }
        return 0;
    }

    std::unique_ptr<RigidBody> body;
    float total = 0.0f;
    std::function<void()> onDamage;
};
