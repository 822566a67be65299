#pragma once

// The pairs of images whose patches bench_patches measures for their size, and the time it takes to make
// them.

#include "bench/bench_images.h"

#include <string>
#include <vector>

namespace varnel::bench {

struct PatchPair {
    std::string name;
    Bytes original;
    Bytes modified;
};

// From `image`: 50 scattered edits, the whole image replaced by one of dungeons alone, the reverse of that,
// and room set 1 copied over room set 2.
std::vector<PatchPair> patchPairs(const Bytes& image);

// Prints each pair's patch sizes beside those of the formats' plain forms; returns false when a patch is more
// than 1.02 times its plain form.
bool printPatchSizes(const std::vector<PatchPair>& pairs);

// Making each pair's patches, BPS held to 10 ms, and reading them back in memory, for information.
void registerPatchMaking(const std::vector<PatchPair>& pairs);

}  // namespace varnel::bench
