/*
 * Makes the barn available through the element factory and leaves everything beyond its model and
 * section name to GenericGameElement.
 */
#include "elements/Barn.h"

#include "engine/Factories.h"
#include "engine/Globals.h"

namespace
{

FactoryRegistrar<GameElementFactory, Barn> registrar("Barn");

} // namespace

Barn::Barn()
    : GenericGameElement((projectPath + "items\\objects\\scheune.dff").c_str(), PropTexturePath().c_str(), true)
{
}

void Barn::Serialize(Serializer* serializer, const char* name)
{
    SerializeStartPose(serializer, "Barn", name);
}
