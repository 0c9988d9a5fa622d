#include "tests/game/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    allocations++;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}

AllocationCounter::AllocationCounter() : start(allocations) {}

long AllocationCounter::Count() const
{
    return allocations - start;
}
