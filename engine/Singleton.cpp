#include "engine/Singleton.h"

#include <vector>

namespace
{

// Never destroyed: managers are made during static initialisation and destroyed at its end, in any order
// with respect to this list.
std::vector<Singletons::Destroyer>& Made()
{
    static auto* made = new std::vector<Singletons::Destroyer>;
    return *made;
}

} // namespace

namespace Singletons
{

void Add(Destroyer destroy)
{
    Made().push_back(destroy);
}

size_t Count()
{
    return Made().size();
}

void ResetSince(size_t mark)
{
    // A destructor may make another manager, which goes the same way.
    while (Made().size() > mark) {
        Destroyer destroy = Made().back();
        Made().pop_back();
        destroy();
    }
}

} // namespace Singletons
