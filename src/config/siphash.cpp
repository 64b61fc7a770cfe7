// SipHash-1-3, 128-bit output, and the perfect-hash slot rule built on it.
#include "config/siphash.h"

#include <bit>

namespace vorpin {

namespace {

struct SipState {
  uint64_t v0, v1, v2, v3;

  // One SipRound.
  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  // Absorbs one message word with the single compression round.
  void compress(uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }

  // The three finalisation rounds and the folded state.
  uint64_t finish_half() {
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
  }
};

// Reads up to eight bytes as a little-endian word.
uint64_t load_le(const unsigned char* p, size_t n) {
  uint64_t w = 0;
  for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(p[i]) << (8 * i);
  return w;
}

}  // namespace

SipHash128 siphash13_128(uint64_t k0, uint64_t k1, std::string_view bytes) {
  // The 128-bit form marks v1 with 0xee before anything is absorbed.
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL ^ 0xee, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};

  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  const size_t whole = n - n % 8;
  for (size_t i = 0; i < whole; i += 8) s.compress(load_le(p + i, 8));

  // Last word: the remaining bytes with the length's low byte on top.
  s.compress(load_le(p + whole, n - whole) | (static_cast<uint64_t>(n & 0xff) << 56));

  // Each half of the output has its own finalisation marker.
  SipHash128 out;
  s.v2 ^= 0xee;
  out.h1 = s.finish_half();
  s.v1 ^= 0xdd;
  out.h2 = s.finish_half();
  return out;
}

PerfectHashParts perfect_hash_parts(uint64_t key, std::string_view bytes) {
  const SipHash128 h = siphash13_128(0, key, bytes);
  return {static_cast<uint32_t>(h.h1 >> 32), static_cast<uint32_t>(h.h1), static_cast<uint32_t>(h.h2)};
}

uint32_t perfect_hash_slot(const PerfectHashParts& parts, std::span<const Displacement> displacements,
                           uint32_t slots) {
  const auto& [d1, d2] = displacements[parts.g % displacements.size()];
  const uint32_t mixed = d2 + parts.f1 * d1 + parts.f2;  // wraps modulo 2^32
  return mixed % slots;
}

}  // namespace vorpin
