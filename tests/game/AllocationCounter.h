#pragma once

// Counts the heap allocations of the whole program from its construction on.
class AllocationCounter
{
public:
    AllocationCounter();
    long Count() const;

private:
    long start;
};
