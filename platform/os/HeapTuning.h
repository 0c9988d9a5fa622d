#pragma once

// The software renderer allocates and frees its vertex memory on every draw; left to the allocator's
// defaults, the heap is trimmed and grown again thousands of times a frame, each time through page faults.
// Keeps freed heap memory for reuse instead. Called once at start-up.
void KeepFreedHeapMemory();
