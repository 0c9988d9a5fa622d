/*
 * Registers the wrecked tank as a game element and leaves models, type choice and settings to
 * TypedProp, fed with a folder and two model names.
 */
#include "elements/TigerTank.h"

#include "engine/Factories.h"

namespace
{

FactoryRegistrar<GameElementFactory, TigerTank> registrar("TigerTank");

const std::vector<const char*> VARIANTS = {"Panzer_Tiger_kaputt", "TI-38"};
SharedPropModels sharedModels;

} // namespace

TigerTank::TigerTank()
    : TypedProp(PropVariantFiles("items\\objects\\", VARIANTS), PropVariantHint(VARIANTS), 0, &sharedModels)
{
}

void TigerTank::Serialize(Serializer* serializer, const char* name)
{
    SerializeSettings(serializer, "TigerTank", name);
}
