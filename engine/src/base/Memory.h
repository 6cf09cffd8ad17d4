// Handing freed heap memory back to the system.
#pragma once
#include <cstddef>

namespace eng::detail {

// Buffers at least this large are worth a trim once freed.
constexpr size_t kLargeBufferBytes = size_t(1) << 20;

// Returns the free pages of the heap to the system. Large picture buffers freed in the middle of the
// heap otherwise stay resident, as glibc only gives back the top of the heap by itself.
void returnFreedMemory();

}  // namespace eng::detail
