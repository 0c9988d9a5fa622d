/*
 * Registers the road barrier as a factory element, passing false to GenericGameElement where the
 * fixed props pass true, which leaves it movable.
 */
#include "elements/Barrier.h"

#include "engine/Factories.h"
#include "engine/Globals.h"

namespace
{

FactoryRegistrar<GameElementFactory, Barrier> registrar("Barrier");

} // namespace

Barrier::Barrier()
    : GenericGameElement((projectPath + "items\\objects\\schranke.dff").c_str(), PropTexturePath().c_str(), false)
{
}

void Barrier::Serialize(Serializer* serializer, const char* name)
{
    SerializeStartPose(serializer, "Barrier", name);
}
