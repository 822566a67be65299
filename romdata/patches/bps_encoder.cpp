#include "romdata/patches/bps_encoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

namespace varnel {

namespace {

enum Action : std::uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

// Copies are found through the first four bytes they share with the target: a shorter copy never pays for
// its action and its distance.
constexpr std::size_t kHashed = 4;
// A match this long ends the search: a longer one would save a byte or two more.
constexpr std::size_t kLongEnough = 1024;
constexpr std::int32_t kNone = -1;
// Within a stretch shipped whole, copies are looked for one byte further apart every kStrideEvery bytes, up
// to kLargestStride apart.
constexpr std::size_t kStrideEvery = 16;
constexpr std::size_t kLargestStride = 32;

std::size_t commonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes a step: whole images are compared, most of them equal.
        while (n + 8 <= limit) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y) {
                return n + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
            }
            n += 8;
        }
    }
    while (n < limit && a[n] == b[n]) {
        ++n;
    }
    return n;
}

std::uint32_t wordAt(const std::uint8_t* bytes) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, kHashed);
    return word;
}

// The newest few positions of an image for each hash of the four bytes found there. Each bucket is half a
// cache line holding the bytes beside the positions, so that a look-up touches one line of memory and the
// image only where its bytes really match: chains through the whole image cost a cache miss a link.
class Places {
public:
    static constexpr int kWays = 4;

    Places(std::span<const std::uint8_t> bytes, int bits)
        : bytes_(bytes),
          shift_(32 - bits),
          // Fresh zero pages from the system, not zeros written: a page no look-up reaches is never touched,
          // and the system's first touch of a page costs more than the matching done on it.
          buckets_(static_cast<Bucket*>(std::calloc(std::size_t{1} << bits, sizeof(Bucket)))) {
        if (!buckets_) {
            throw std::bad_alloc();
        }
    }

    void insert(std::size_t at) {
        if (at + kHashed <= bytes_.size()) {
            const std::uint32_t word = wordAt(bytes_.data() + at);
            Bucket& bucket = buckets_.get()[hash(word)];
            // Through a copy in registers: a loop of moves becomes a call to memmove.
            const Bucket was = bucket;
            bucket.word[0] = word;
            bucket.place[0] = static_cast<std::uint32_t>(at) + 1;
            for (int way = 1; way < kWays; ++way) {
                bucket.word[way] = was.word[way - 1];
                bucket.place[way] = was.place[way - 1];
            }
        }
    }

    // Calls `found` with each position held whose four bytes are those at `key`, newest first.
    template <typename Found>
    void match(const std::uint8_t* key, const Found& found) const {
        const std::uint32_t word = wordAt(key);
        const Bucket& bucket = buckets_.get()[hash(word)];
        for (int way = 0; way < kWays && bucket.place[way] != 0; ++way) {
            if (bucket.word[way] == word && !found(std::size_t{bucket.place[way]} - 1)) {
                return;
            }
        }
    }

private:
    struct Bucket {
        std::uint32_t word[kWays];
        std::uint32_t place[kWays];  // the position plus one; 0 for none
    };

    std::size_t hash(std::uint32_t word) const { return (word * 2654435761U) >> shift_; }

    std::span<const std::uint8_t> bytes_;
    int shift_;
    struct Free {
        void operator()(Bucket* buckets) const { std::free(buckets); }
    };
    std::unique_ptr<Bucket, Free> buckets_;
};

// A bucket for about every eight positions: the newest four of each hash are plenty, and the table stays
// small.
int tableBits(std::size_t size) {
    int bits = 8;
    while (bits < 19 && (std::size_t{16} << bits) <= size) {
        ++bits;
    }
    return bits;
}

std::uint64_t distanceValue(std::size_t from, std::size_t cursor) {
    return from >= cursor ? std::uint64_t{from - cursor} << 1 : std::uint64_t{cursor - from} << 1 | 1;
}

constexpr std::int64_t kNoSavings = std::numeric_limits<std::int64_t>::min() / 2;

// An action that could start at a position, and how many bytes it saves beside shipping its bytes whole.
struct Choice {
    Action action = kTargetRead;
    std::size_t length = 0;  // 0: nothing but a target read
    std::size_t from = 0;    // where a copy reads
    std::int64_t savings = kNoSavings;
};

// A greedy parse with one step of lookahead (a byte shipped whole when the action one byte later saves
// more), as compressors of the same family do.
class Encoder {
public:
    Encoder(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> source,
            std::span<const std::uint8_t> target)
        : out_(out), source_(source), target_(target) {
        if (target.size() <= kLargestMatchedImage && target.size() >= kHashed) {
            const int bits = tableBits(target.size());
            sourcePlaces_.emplace(source, bits);
            targetPlaces_.emplace(target, bits);
            for (std::size_t at = 0; at < source.size(); ++at) {
                sourcePlaces_->insert(at);
            }
        }
    }

    void run() {
        const std::size_t size = target_.size();
        std::optional<std::pair<std::size_t, Choice>> ahead;
        std::size_t at = 0;
        while (at < size) {
            const bool probe = at >= nextProbe_;
            const Choice here = ahead && ahead->first == at ? ahead->second : best(at, probe);
            ahead.reset();
            const bool literal = literalStart_ < size;
            // Within a target read, an action that ends it costs a byte more when the read resumes after it.
            bool take = here.length > 0 && here.savings >= (literal ? 2 : 0);
            if (take && here.length < kLongEnough && at + 1 < size) {
                ahead.emplace(at + 1, best(at + 1, true));
                const Choice& next = ahead->second;
                // Shipping this byte whole costs one byte, and one more when it opens a target read.
                take = next.length == 0 || next.savings - (literal ? 0 : 1) <= here.savings;
            }
            if (!take) {
                if (!literal) {
                    literalStart_ = at;
                }
                if (probe) {
                    // Bytes that match nothing tend to go on matching nothing (code, compressed data): the
                    // longer the stretch, the further apart the places looked up, as fast compressors do.
                    nextProbe_ = at + 1 + std::min(kLargestStride - 1, (at - literalStart_) / kStrideEvery);
                }
                // Up to the next place looked up, only a source read could start, where the images agree.
                do {
                    ++at;
                } while (at < nextProbe_ && at < size && source_[at] != target_[at]);
                continue;
            }
            flushLiteral(at);
            emit(here);
            ahead.reset();
            at += here.length;
            nextProbe_ = at;
            // The bytes an action made are found again where it took them from, in the source or earlier in
            // the target: only bytes shipped whole need a place in the target's chains.
            inserted_ = std::max(inserted_, at);
        }
        flushLiteral(size);
    }

private:
    // The best action at `at`; copies are looked for only when `probe` is set.
    Choice best(std::size_t at, bool probe) {
        Choice choice;
        const std::size_t left = target_.size() - at;
        const std::size_t same = commonLength(source_.data() + at, target_.data() + at, left);
        if (same > 0) {
            choice = {kSourceRead, same, at, savingsOf(same, kSourceRead, 0)};
            if (same >= kLongEnough || same == left) {
                return choice;
            }
        }
        if (sourcePlaces_ && left >= kHashed && probe) {
            consider(*sourcePlaces_, source_, kSourceCopy, sourceCursor_, at, choice);
            consider(*targetPlaces_, target_, kTargetCopy, targetCursor_, at, choice);
            // Each place looked up is one to copy from later: in a stretch looked up sparsely, a copy of it
            // found later starts a few bytes late, which costs those bytes alone.
            if (at >= inserted_) {
                targetPlaces_->insert(at);
                inserted_ = at + 1;
            }
        }
        return choice;
    }

    void consider(const Places& places, std::span<const std::uint8_t> from, Action action, std::size_t cursor,
                  std::size_t at, Choice& choice) const {
        const std::size_t left = target_.size() - at;
        places.match(target_.data() + at, [&](std::size_t start) {
            if (action == kSourceCopy ? start == at : start >= at) {
                // The bytes of a source read, which needs no distance; or target bytes not yet made, the
                // place looked up ahead when the action before it was chosen.
                return true;
            }
            const std::size_t length =
                commonLength(from.data() + start, target_.data() + at, std::min(left, from.size() - start));
            const std::int64_t savings = savingsOf(length, action, distanceValue(start, cursor));
            if (savings > choice.savings) {
                choice = {action, length, start, savings};
            }
            return length < kLongEnough;
        });
    }

    static std::int64_t savingsOf(std::size_t length, Action action, std::uint64_t distance) {
        std::size_t cost = bpsNumberSize(std::uint64_t{length - 1} << 2 | action);
        if (action == kSourceCopy || action == kTargetCopy) {
            cost += bpsNumberSize(distance);
        }
        return static_cast<std::int64_t>(length) - static_cast<std::int64_t>(cost);
    }

    void putAction(Action action, std::size_t length) {
        putBpsNumber(out_, std::uint64_t{length - 1} << 2 | action);
    }

    void emit(const Choice& choice) {
        putAction(choice.action, choice.length);
        if (choice.action == kSourceCopy) {
            putBpsNumber(out_, distanceValue(choice.from, sourceCursor_));
            sourceCursor_ = choice.from + choice.length;
        } else if (choice.action == kTargetCopy) {
            putBpsNumber(out_, distanceValue(choice.from, targetCursor_));
            targetCursor_ = choice.from + choice.length;
        }
    }

    void flushLiteral(std::size_t end) {
        if (literalStart_ >= end) {
            return;
        }
        putAction(kTargetRead, end - literalStart_);
        out_.insert(out_.end(), target_.begin() + static_cast<std::ptrdiff_t>(literalStart_),
                    target_.begin() + static_cast<std::ptrdiff_t>(end));
        literalStart_ = std::numeric_limits<std::size_t>::max();
    }

    std::vector<std::uint8_t>& out_;
    std::span<const std::uint8_t> source_;
    std::span<const std::uint8_t> target_;
    std::optional<Places> sourcePlaces_;
    std::optional<Places> targetPlaces_;
    std::size_t inserted_ = 0;   // no target position below this goes into targetPlaces_ any more
    std::size_t nextProbe_ = 0;  // the next position whose copies are looked for
    std::size_t literalStart_ = std::numeric_limits<std::size_t>::max();  // a target read not yet written
    std::size_t sourceCursor_ = 0;
    std::size_t targetCursor_ = 0;
};

}  // namespace

void putBpsNumber(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (;;) {
        const auto low = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.push_back(static_cast<std::uint8_t>(0x80 | low));
            return;
        }
        out.push_back(low);
        --value;
    }
}

std::size_t bpsNumberSize(std::uint64_t value) {
    std::size_t size = 1;
    while ((value >> 7) != 0) {
        value = (value >> 7) - 1;
        ++size;
    }
    return size;
}

void putBpsActions(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> source,
                   std::span<const std::uint8_t> target) {
    if (source.size() != target.size()) {
        throw std::invalid_argument("a BPS patch is made here between images of the same length");
    }
    Encoder(out, source, target).run();
}

}  // namespace varnel
