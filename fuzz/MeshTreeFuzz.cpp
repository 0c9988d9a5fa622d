// Mesh-tree cache streams for a fixed floor of two by two squares.
#include "platform/phys/MeshTree.h"

#include <string>
#include <vector>

namespace
{

const float VERTICES[] = {-1, 0, -1, 0, 0, -1, 1, 0, -1, -1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 1, 1, 0, 1};
const int32_t INDICES[] = {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5, 3, 6, 4, 4, 6, 7, 4, 7, 5, 5, 7, 8};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    phys::MeshData mesh{VERTICES, 9, INDICES, 8};
    std::string error;
    if (phys::MeshTree* tree = phys::MeshTree::Read(data, size, mesh, error))
        tree->RemoveReference();
    return 0;
}
