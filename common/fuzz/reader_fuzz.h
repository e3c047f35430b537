// The shared text readers under a fuzzer: the free-format reader and the
// fixed-column fields over any text (common/fuzz/reader_fuzz.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

namespace kx::fuzz {

// Reads the text as the engine's block sets and fields; aborts on a broken
// promise of the readers.
void shared_readers(const uint8_t* data, size_t size);

}  // namespace kx::fuzz
