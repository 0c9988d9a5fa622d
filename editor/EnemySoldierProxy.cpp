/*
 * Lets the path editor work on an EnemySoldier. Attach keeps the soldier and gives its patrol path
 * to Bind; the overrides then read the start placement from the soldier and pass moves and turns
 * to it. While no soldier is attached they return default values or do nothing.
 */
#include "editor/EnemySoldierProxy.h"

#include "elements/EnemySoldier.h"
#include "engine/Factories.h"
#include "render/DebugDisplay.h"

namespace
{

FactoryRegistrar<EditorProxyFactory, EnemySoldierProxy> registrar("EnemySoldierProxy");

} // namespace

bool EnemySoldierProxy::Accepts(Object* object)
{
    return dynamic_cast<EnemySoldier*>(object) != nullptr;
}

bool EnemySoldierProxy::Attach(Object* object)
{
    soldier = dynamic_cast<EnemySoldier*>(object);
    if (soldier)
        Bind(&soldier->GetPatrolPath());
    return false;
}

Vector3 EnemySoldierProxy::StartPosition() const
{
    return soldier ? soldier->GetStartPosition() : Vector3();
}

Quaternion EnemySoldierProxy::StartRotation() const
{
    return soldier ? soldier->GetStartRotation() : Quaternion();
}

void EnemySoldierProxy::MoveElement(const Vector3& newPosition)
{
    if (soldier)
        soldier->SetPosition(newPosition);
}

void EnemySoldierProxy::TurnElement(const Quaternion& newRotation)
{
    if (soldier)
        soldier->SetRotation(newRotation);
}

void EnemySoldierProxy::Render()
{
    PathEditingProxy::Render();
    // The circle is centred on the soldier's current position, not on the start position that
    // StartPosition reports.
    if (mode == 2 && soldier)
        DebugDisplay::Instance()->DrawCircle(*soldier->GetPosition(), soldier->GetShootingDistance(), AREA_COLOUR,
                                             Quaternion());
}
