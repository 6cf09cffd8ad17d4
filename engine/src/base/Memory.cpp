/*
 * Gives freed heap pages back on glibc; elsewhere it does nothing.
 */
#include "base/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::detail {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng::detail
