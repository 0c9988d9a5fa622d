/*
 * Hands TypedProp the three model variants, their choice list and the starting index 1, which
 * counts from zero and so means "mittel".
 */
#include "elements/Sandbags.h"

#include "engine/Factories.h"

namespace
{

FactoryRegistrar<GameElementFactory, Sandbags> registrar("Sandbags");

} // namespace

Sandbags::Sandbags()
    : TypedProp(PropVariantFiles("items\\objects\\Sandsacksperre_", {"klein", "mittel", "gross"}),
                "combobox [small][medium][large]", 1, nullptr)
{
}

void Sandbags::Serialize(Serializer* serializer, const char* name)
{
    SerializeSettings(serializer, "Sandbags", name);
}
