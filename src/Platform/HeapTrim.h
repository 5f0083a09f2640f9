#pragma once

// Hands the allocator's free memory back to the system. Memory freed on a worker stays in that
// thread's own arena, where no other thread's allocations reuse it; after a level switch that is
// a whole level's worth, every switch again. glibc only; nothing elsewhere.
class HeapTrim
{
public:
    static void ReturnFreeMemory();
};
