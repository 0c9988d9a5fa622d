#pragma once

// The software renderer allocates and frees its vertex memory on every draw; left to the allocator's
// defaults, the heap is trimmed and grown again thousands of times a frame, each time through page faults.
// Keeps freed heap memory for reuse instead. Called once at start-up.
void KeepFreedHeapMemory();
// Gives the pages of freed heap memory back to the system: kept memory is laid out anew by every level, so
// that without it the resident memory grows with each level played. For the moments between states.
void ReleaseFreedHeapMemory();
