#pragma once

#include "bench/floor_pairs.h"

namespace varnel::bench {

// The writing of an import, writeImageData, for 1, 264, 735 and 768 changed runs, each beside the same runs
// written with plain system calls and synced, and held to 1.2 times that: an import's cost must not grow
// with its runs beyond the writes themselves.
void registerImportWrites(const BenchDir& dir);

}  // namespace varnel::bench
