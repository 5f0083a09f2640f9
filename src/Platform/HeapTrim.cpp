#include "Platform/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapTrim::ReturnFreeMemory()
{
#if defined(__GLIBC__)
    // Every arena, not just the calling thread's; free pages inside them go back too.
    malloc_trim(0);
#endif
}
