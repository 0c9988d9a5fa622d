/*
 * Registers the road signs as a game element and leaves models, type choice and settings to
 * TypedProp, fed with a path prefix and nine names.
 */
#include "elements/TrafficSign.h"

#include "engine/Factories.h"

namespace
{

FactoryRegistrar<GameElementFactory, TrafficSign> registrar("TrafficSign");

// Each name continues the file prefix given in the constructor: "stop" belongs to
// verkehrsschild_stop.
const std::vector<const char*> VARIANTS = {"stop",       "krinkhausen",      "pfeil",           "rottendorf",
                                           "wegweiser",  "rottendorf_links", "wegweiser_links", "krinkhausen_links",
                                           "minenschild"};
SharedPropModels sharedModels;

} // namespace

TrafficSign::TrafficSign()
    : TypedProp(PropVariantFiles("items\\objects\\verkehrsschild_", VARIANTS), PropVariantHint(VARIANTS), 0,
                &sharedModels)
{
}

void TrafficSign::Serialize(Serializer* serializer, const char* name)
{
    SerializeSettings(serializer, "TrafficSign", name);
}
