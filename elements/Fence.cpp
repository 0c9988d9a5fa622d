/*
 * Registers the fence with the element factory, builds it from one variant list shared by files
 * and hint, and serializes through its base.
 */
#include "elements/Fence.h"

#include "engine/Factories.h"

namespace
{

FactoryRegistrar<GameElementFactory, Fence> registrar("Fence");

const std::vector<const char*> VARIANTS = {"holz", "holzgatter", "maschendraht"};

} // namespace

Fence::Fence() : TypedProp(PropVariantFiles("items\\objects\\zaun_", VARIANTS), PropVariantHint(VARIANTS), 0, nullptr)
{
}

void Fence::Serialize(Serializer* serializer, const char* name)
{
    SerializeSettings(serializer, "Fence", name);
}
