#include "physics/HavokParameters.h"

#include "engine/Serializer.h"
#include "physics/CheckedValue.h"

namespace
{

// Beyond this a 0.3 s frame would run thousands of sub-steps and stall the game.
constexpr float MAX_TIME_SCALE = 100.0f;

} // namespace

HavokParameters havokParameters;

void HavokParameters::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Havok Parameters", name);
    SerializeCheckedFloat(serializer, "Time Scale", &timeScale, 0.0f, MAX_TIME_SCALE);
    serializer->EndSection();
}
