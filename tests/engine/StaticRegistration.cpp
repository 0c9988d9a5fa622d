#include "engine/Factories.h"
#include "engine/RenderObject.h"

// Nothing refers to this file: the class is reachable only through its registration.
namespace
{

class RegisteredOnlyHere : public RenderObject
{
public:
    int GetClassId() override { return 77; }
    void Render() override {}
    void Update(float) override {}
};

FactoryRegistrar<RenderObjectFactory, RegisteredOnlyHere> registrar("RegisteredOnlyHere");

} // namespace
