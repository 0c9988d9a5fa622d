#include "platform/os/HeapTuning.h"

#include <malloc.h>

namespace
{

constexpr int TRIM_THRESHOLD = 1 << 30; // never give freed memory back during a run
constexpr int TOP_PAD = 64 << 20;       // grow the heap in large steps

} // namespace

void KeepFreedHeapMemory()
{
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
    mallopt(M_TOP_PAD, TOP_PAD);
}

void ReleaseFreedHeapMemory()
{
    malloc_trim(0);
}
