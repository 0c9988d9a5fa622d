/*
 * Registers the obstacle with the element factory under its class name and supplies its model
 * file, textures and section name, while GenericGameElement does the rest.
 */
#include "elements/AntiTankObstacle.h"

#include "engine/Factories.h"
#include "engine/Globals.h"

namespace
{

FactoryRegistrar<GameElementFactory, AntiTankObstacle> registrar("AntiTankObstacle");

} // namespace

AntiTankObstacle::AntiTankObstacle()
    : GenericGameElement((projectPath + "items\\objects\\Panzersperre.dff").c_str(), PropTexturePath().c_str(), true)
{
}

void AntiTankObstacle::Serialize(Serializer* serializer, const char* name)
{
    SerializeStartPose(serializer, "AntiTankObstacle", name);
}
