// SipHash-1-3 with its 128-bit output, and the hash-and-displace slot rule
// that the embedded asset table is keyed by. Shared by the build-time tool
// that lays the table out and by the run-time lookup.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace vorpin {

// The two 64-bit halves of a 128-bit SipHash, in output order.
struct SipHash128 {
  uint64_t h1 = 0;
  uint64_t h2 = 0;
};

// SipHash-1-3 (one compression round, three finalisation rounds), 128-bit form.
SipHash128 siphash13_128(uint64_t k0, uint64_t k1, std::string_view bytes);

// The three numbers a key contributes to the perfect hash.
struct PerfectHashParts {
  uint32_t g = 0;   // picks the displacement pair
  uint32_t f1 = 0;  // multiplied by the pair's first number
  uint32_t f2 = 0;  // added to the pair's second number
};

using Displacement = std::pair<uint32_t, uint32_t>;

// Hashes `bytes` under the table's key (k0 = 0, k1 = key).
PerfectHashParts perfect_hash_parts(uint64_t key, std::string_view bytes);

// The slot of a hashed key: (d2 + f1 * d1 + f2) mod 2^32 mod `slots`, with
// (d1, d2) the pair at g mod the number of pairs. Both counts must be > 0.
uint32_t perfect_hash_slot(const PerfectHashParts& parts, std::span<const Displacement> displacements,
                           uint32_t slots);

}  // namespace vorpin
