// Reading the process's own memory without the system's copy call.
#pragma once

#include <cstdint>

namespace platform {

// Copies `size` bytes at `address` into `buffer` when every page they lie on
// is committed and readable (no guard page, no access-denied page); false,
// with nothing read, otherwise. The stand-in for ReadProcessMemory where
// that call is refused.
bool read_committed_memory(std::uintptr_t address, void* buffer,
                           std::uint32_t size);

}  // namespace platform
