/*
 * Registers the wall under the name "Wall" and gives it one model file, leaving its settings to
 * the base class.
 */
#include "elements/Wall.h"

#include "engine/Factories.h"
#include "engine/Globals.h"

namespace
{

FactoryRegistrar<GameElementFactory, Wall> registrar("Wall");

} // namespace

Wall::Wall() : GenericGameElement((projectPath + "items\\objects\\mauer.dff").c_str(), PropTexturePath().c_str(), true)
{
}

void Wall::Serialize(Serializer* serializer, const char* name)
{
    SerializeStartPose(serializer, "Wall", name);
}
