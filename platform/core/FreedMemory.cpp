#include "core/FreedMemory.h"

#include <cstdlib> // names the C library, as __GLIBC__
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace wc {

void giveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace wc
