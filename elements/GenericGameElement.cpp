/*
 * Builds a prop from one model file, with a physics body made from the drawn clone, and turns
 * bullet hits into pushes. Settings are read first and then put into effect by a reset, whereas
 * saved state is read over a fresh reset. Messages other than bullet hits go on to StaticProp.
 */
#include "elements/GenericGameElement.h"

#include "elements/PropBody.h"
#include "engine/Globals.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "game/BulletHitInfo.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"

namespace
{

const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");

} // namespace

String PropTexturePath()
{
    return projectPath + "items\\" + texturePath;
}

// The parameter hides the global texturePath that PropTexturePath uses; here it is the path
// exactly as the caller gives it.
GenericGameElement::GenericGameElement(const char* modelFile, const char* texturePath, bool fixed)
    : StaticProp(fixed, true)
{
    modelClump = new Clump();
    modelClump->LoadClump(modelFile, texturePath);
    clump = modelClump->Clone();
    SetBody(CreatePropBody(clump, this));
}

GenericGameElement::~GenericGameElement()
{
    delete clump;
    delete modelClump;
}

void GenericGameElement::SerializeState(Serializer* serializer, const char* name)
{
    if (serializer->IsReading())
        Reset();
    serializer->BeginSection("GenericGameElement", name);
    GameElement::SerializeState(serializer, name);
    serializer->EndSection();
}

intptr_t GenericGameElement::OnMessage(int message, const void* data)
{
    if (message != BULLET_HIT)
        return StaticProp::OnMessage(message, data);
    // A hit on a fixed prop, or one without data, ends here with 0 and does not reach StaticProp.
    if (!IsFixed() && data) {
        const BulletHitInfo* hit = static_cast<const BulletHitInfo*>(data);
        GetBody()->ApplyForceAtPoint(hit->direction * hit->damage, hit->point);
        GetBody()->Activate();
    }
    return 0;
}

void GenericGameElement::SerializeStartPose(Serializer* serializer, const char* sectionName, const char* name)
{
    serializer->BeginSection(sectionName, name);
    SerializeStartValues(serializer);
    serializer->EndSection();
    if (serializer->IsReading())
        Reset();
}
