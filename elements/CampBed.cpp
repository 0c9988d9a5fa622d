/*
 * Registers the camp bed and passes its variants to TypedProp.
 */
#include "elements/CampBed.h"

#include "engine/Factories.h"

namespace
{

FactoryRegistrar<GameElementFactory, CampBed> registrar("CampBed");

// One list feeds both the model files and the hint, which keeps their order the same.
const std::vector<const char*> VARIANTS = {"Feldbett1", "Feldbett2", "Feldbett3"};

} // namespace

CampBed::CampBed() : TypedProp(PropVariantFiles("items\\objects\\", VARIANTS), PropVariantHint(VARIANTS), 0, nullptr) {}

void CampBed::Serialize(Serializer* serializer, const char* name)
{
    SerializeSettings(serializer, "CampBed", name);
}
