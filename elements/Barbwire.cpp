/*
 * Registers the barrier with the element factory and hands GenericGameElement its model, textures
 * and section name; the pose and hit points are serialized there.
 */
#include "elements/Barbwire.h"

#include "engine/Factories.h"
#include "engine/Globals.h"

namespace
{

FactoryRegistrar<GameElementFactory, Barbwire> registrar("Barbwire");

} // namespace

Barbwire::Barbwire()
    : GenericGameElement((projectPath + "items\\objects\\Stacheldrahtsperre.dff").c_str(), PropTexturePath().c_str(),
                         true)
{
}

void Barbwire::Serialize(Serializer* serializer, const char* name)
{
    SerializeStartPose(serializer, "Barbwire", name);
}
