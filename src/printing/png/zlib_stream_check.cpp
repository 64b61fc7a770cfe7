// The blocks of a zlib stream walked as zlib reads them: every header and
// code checked, every symbol decoded (a table of the short codes, the long
// ones bit by bit), and only the position in the output kept.
#include "printing/png/zlib_stream_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace vorpin {

namespace {

constexpr unsigned kMaxBits = 15;
constexpr unsigned kFastBits = 10;
constexpr unsigned kLiteralLengthLimit = 286;  // zlib's, of the 288 a block can declare
constexpr unsigned kDistanceLimit = 30;        // of 32

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                    33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code length code's lengths come in.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Bits least significant first, as deflate packs them; past the end the
// stream reads as zeros, and overran() tells.
class Bits {
 public:
  explicit Bits(std::span<const uint8_t> bytes)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  // At least 56 bits in hand.
  void refill() {
    if (end_ - p_ >= 8) {
      uint64_t next;
      std::memcpy(&next, p_, 8);  // little-endian machines: the bytes in stream order
      buf_ |= next << count_;
      p_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      if (p_ < end_) buf_ |= uint64_t{*p_++} << count_;
      else ++zeros_;
      count_ += 8;
    }
  }
  uint32_t peek() const { return static_cast<uint32_t>(buf_); }
  // All the bits in hand, and how many they are.
  uint64_t window() const { return buf_; }
  unsigned held() const { return count_; }
  // Whether every bit in hand is the stream's (none read past its end).
  bool all_real() const { return zeros_ == 0; }
  void drop(unsigned n) {
    buf_ >>= n;
    count_ -= n;
  }
  uint32_t take(unsigned n) {  // n <= 32, with n bits in hand
    const auto v = static_cast<uint32_t>(buf_ & ((uint64_t{1} << n) - 1));
    drop(n);
    return v;
  }
  void align() { drop(count_ & 7); }
  // Whole bytes, after align(): the stream's bytes in hand go back first.
  bool skip_bytes(size_t n) {
    if (overran()) return false;
    p_ -= count_ / 8 - zeros_;
    buf_ = 0;
    count_ = 0;
    zeros_ = 0;
    if (static_cast<size_t>(end_ - p_) < n) return false;
    p_ += n;
    return true;
  }
  // The stream's bytes not yet taken (after align()).
  long long left() const {
    return static_cast<long long>(end_ - p_) + (static_cast<long long>(count_) - 8 * static_cast<long long>(zeros_)) / 8;
  }
  // Whether more bits were taken than the stream has.
  bool overran() const { return count_ < 8 * zeros_; }

  // Where the next bit is in the stream, counted in bits (all_real()).
  size_t position() const { return static_cast<size_t>(p_ - begin_) * 8 - count_; }
  // Whether the stream has the 64 bits from bit `at` on.
  bool has_64_from(size_t at) const { return at / 8 + 8 <= static_cast<size_t>(end_ - begin_); }
  // Whether the n bits from bit `a` on are the n from bit `b` on; the
  // stream has the 64 bits from a + n and from b + n on.
  bool same_bits(size_t a, size_t b, size_t n) const {
    for (size_t done = 0; done < n; done += 56) {
      const size_t k = std::min<size_t>(56, n - done);
      if (((bits_from(a + done) ^ bits_from(b + done)) & ((uint64_t{1} << k) - 1)) != 0) return false;
    }
    return true;
  }
  // On from bit `at`, which has_64_from.
  void seek(size_t at) {
    p_ = begin_ + at / 8;
    buf_ = 0;
    count_ = 0;
    refill();
    drop(static_cast<unsigned>(at % 8));
  }

 private:
  // At least 57 bits from bit `at` on, in the low bits.
  uint64_t bits_from(size_t at) const {
    uint64_t v;
    std::memcpy(&v, begin_ + at / 8, 8);
    return v >> (at % 8);
  }

  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t buf_ = 0;
  unsigned count_ = 0;
  size_t zeros_ = 0;
};

// A canonical Huffman code: a table of the codes up to kFastBits long
// (symbol << 4 | length, 0 where a longer code or none begins), and the
// counts and symbols by length for the longer ones.
struct Code {
  std::array<uint16_t, 1u << kFastBits> fast{};
  std::array<uint16_t, kMaxBits + 1> count{};
  std::array<uint16_t, 288> symbol{};
};

enum class Shape { kComplete, kIncomplete, kEmpty, kOversubscribed };

// Builds the code of `lengths`; its shape tells what zlib makes of it.
Shape build(Code& code, const uint8_t* lengths, unsigned n, unsigned& longest) {
  code.count.fill(0);
  for (unsigned s = 0; s < n; ++s) ++code.count[lengths[s]];
  code.count[0] = 0;
  longest = 0;
  int left = 1;
  for (unsigned len = 1; len <= kMaxBits; ++len) {
    left = 2 * left - code.count[len];
    if (left < 0) return Shape::kOversubscribed;
    if (code.count[len] > 0) longest = len;
  }
  std::array<uint16_t, kMaxBits + 2> offset{};
  for (unsigned len = 1; len <= kMaxBits; ++len) offset[len + 1] = static_cast<uint16_t>(offset[len] + code.count[len]);
  std::array<uint32_t, kMaxBits + 1> next{};
  uint32_t c = 0;
  for (unsigned len = 1; len <= kMaxBits; ++len) {
    c = (c + code.count[len - 1]) << 1;
    next[len] = c;
  }
  code.fast.fill(0);
  for (unsigned s = 0; s < n; ++s) {
    const unsigned len = lengths[s];
    if (len == 0) continue;
    code.symbol[offset[len]++] = static_cast<uint16_t>(s);
    if (len > kFastBits) continue;
    const uint32_t canonical = next[len]++;
    uint32_t reversed = 0;
    for (unsigned b = 0; b < len; ++b) reversed |= ((canonical >> b) & 1u) << (len - 1 - b);
    for (uint32_t at = reversed; at < code.fast.size(); at += 1u << len) {
      code.fast[at] = static_cast<uint16_t>(s << 4 | len);
    }
  }
  if (longest == 0) return Shape::kEmpty;
  return left > 0 ? Shape::kIncomplete : Shape::kComplete;
}

// A code longer than kFastBits read from the bits in `word`, bit by bit:
// its symbol << 4 | its length, or -1 for bits that begin no code.
[[gnu::noinline]] int decode_long(uint32_t word, const Code& code) {
  int canonical = 0, first = 0, index = 0;
  for (unsigned len = 1; len <= kMaxBits; ++len) {
    canonical |= static_cast<int>((word >> (len - 1)) & 1u);
    const int count = code.count[len];
    if (canonical - count < first) return code.symbol[static_cast<size_t>(index + canonical - first)] << 4 | static_cast<int>(len);
    index += count;
    first = (first + count) << 1;
    canonical <<= 1;
  }
  return -1;
}

// The next symbol, or -1 for bits that begin no code. At least 15 bits in
// hand. The table's codes are looked up here, in the walk's loop.
inline int decode(Bits& bits, const Code& code) {
  int entry = code.fast[bits.peek() & ((1u << kFastBits) - 1)];
  if (entry == 0) {
    entry = decode_long(bits.peek(), code);
    if (entry < 0) return -1;
  }
  bits.drop(static_cast<unsigned>(entry) & 15u);
  return entry >> 4;
}

// For a pattern of n bits, how often 56 bits hold it, the number whose
// product with the pattern repeats it so, and the mask of the bits it fills.
struct RepeatsHeld {
  size_t count = 0;
  uint64_t spread = 0;
  uint64_t mask = 0;
};
constexpr std::array<RepeatsHeld, 57> make_repeats_held() {
  std::array<RepeatsHeld, 57> table{};
  for (unsigned n = 1; n <= 56; ++n) {
    table[n].count = 56 / n;
    for (size_t r = 0; r < table[n].count; ++r) table[n].spread |= uint64_t{1} << (r * n);
    table[n].mask = (uint64_t{1} << (table[n].count * n)) - 1;
  }
  return table;
}
constexpr std::array<RepeatsHeld, 57> kRepeatsHeld = make_repeats_held();

// A symbol the walk took, or a run of one copy taken at once: where its
// bits began, where its bytes go, how many, and the copy's distance (0
// for a literal, whose value it keeps).
struct Taken {
  size_t bit = 0;
  size_t at = 0;
  size_t length = 0;
  size_t distance = 0;
  uint8_t literal = 0;
};

// The symbols a row may take and still be taken at once when it repeats.
constexpr size_t kRowSymbols = 16;
// And its bits.
constexpr size_t kRowBits = 4096;

struct Walk {
  Bits bits;
  size_t size;
  size_t window;
  size_t row_bytes;
  ZeroRuns* zeros;
  size_t made = 0;

  // Tells zeros of a symbol taken, where its bytes go.
  void tell(const Taken& t) const {
    if (zeros == nullptr) return;
    if (t.distance == 0) {
      zeros->literal(t.at, t.literal);
    } else {
      zeros->copy(t.at, t.distance, t.length);
    }
  }

  // One block's symbols up to its end of block. The same bits make the
  // same symbols, which a picture's runs of equal rows show twice over:
  // - a run of one copy is written in the same bits each time: where the
  //   bits in hand go on with the last copy's bits, those copies are taken
  //   at once, as one copy of their whole length from the same distance,
  //   which makes the same bytes;
  // - where the symbols of the last row_bytes bytes made are written again
  //   in the bits that follow, they are taken at once, told to zeros as
  //   they were the first time, a row further on.
  // The bits are kept in a local of this loop, where they can stay in
  // registers.
  bool symbols(const Code& literals, const Code& distances) {
    Bits b = bits;
    const auto end = [&](bool ended) {
      bits = b;
      return ended;
    };
    std::array<Taken, kRowSymbols> row{};  // the last symbols taken, a ring
    size_t taken = 0;                      // how many in all
    // Field by field: a whole record copied in passes through memory.
    const auto take = [&](size_t bit, size_t at, size_t length, size_t distance, uint8_t literal) -> const Taken& {
      Taken& t = row[taken++ % kRowSymbols];
      t.bit = bit;
      t.at = at;
      t.length = length;
      t.distance = distance;
      t.literal = literal;
      return t;
    };
    uint64_t copy_pattern = 0;  // the last copy's bits
    unsigned copy_bits = 0;     // how many; 0 before the first copy
    uint64_t repeated = 0;      // the pattern as often as 56 bits hold it
    uint64_t repeated_mask = 0;
    size_t repeats = 0;
    size_t copy_length = 0, copy_distance = 0;
    while (true) {
      b.refill();
      // Past the end the bits read as zeros, which can decode as symbols.
      if (b.overran()) return end(false);
      if (row_bytes > 0 && b.all_real() && taken >= 2) {
        // The symbols that began a row back, if they began at a symbol.
        size_t back = 0;
        for (size_t k = 1; k <= std::min(taken, kRowSymbols); ++k) {
          const size_t span = made - row[(taken - k) % kRowSymbols].at;
          if (span >= row_bytes) {
            if (span == row_bytes) back = k;
            break;
          }
        }
        const size_t here = b.position();
        const size_t first_bit = back >= 2 ? row[(taken - back) % kRowSymbols].bit : here;
        const size_t n = here - first_bit;
        if (back >= 2 && n <= kRowBits && b.has_64_from(here + n) && b.same_bits(first_bit, here, n)) {
          for (size_t k = back; k >= 1; --k) {
            Taken& t = row[(taken - k) % kRowSymbols];
            t.bit += n;
            t.at += row_bytes;
            tell(t);
          }
          made += row_bytes;
          if (made > size) return end(false);
          b.seek(here + n);
          continue;
        }
      }
      if (repeats > 1 && b.all_real()) {
        const uint64_t differ = (b.window() ^ repeated) & repeated_mask;
        const size_t same = differ == 0 ? repeats : static_cast<size_t>(std::countr_zero(differ)) / copy_bits;
        if (same > 0) {
          const size_t length = same * copy_length;
          tell(take(b.position(), made, length, copy_distance, 0));
          b.drop(static_cast<unsigned>(same * copy_bits));
          made += length;
          if (made > size) return end(false);
          continue;
        }
      }
      const uint64_t before = b.window();
      const unsigned held = b.held();
      const size_t bit = b.all_real() ? b.position() : 0;
      const int symbol = decode(b, literals);
      if (symbol < 0 || symbol >= static_cast<int>(kLiteralLengthLimit)) return end(false);
      if (symbol < 256) {
        tell(take(bit, made, 1, 0, static_cast<uint8_t>(symbol)));
        if (++made > size) return end(false);
        continue;
      }
      if (symbol == 256) return end(true);
      const auto l = static_cast<size_t>(symbol - 257);
      const size_t length = kLengthBase[l] + b.take(kLengthExtra[l]);
      const int d = decode(b, distances);
      if (d < 0 || d >= static_cast<int>(kDistanceLimit)) return end(false);
      const size_t distance = kDistanceBase[static_cast<size_t>(d)] + b.take(kDistanceExtra[static_cast<size_t>(d)]);
      if (distance > made || distance > window) return end(false);
      tell(take(bit, made, length, distance, 0));
      made += length;
      if (made > size) return end(false);
      const unsigned used = held - b.held();  // at least 2, at most 48
      const uint64_t pattern = before & ((uint64_t{1} << used) - 1);
      if (used != copy_bits || pattern != copy_pattern) {
        copy_bits = used;
        copy_pattern = pattern;
        copy_length = length;
        copy_distance = distance;
        repeats = kRepeatsHeld[used].count;
        repeated = pattern * kRepeatsHeld[used].spread;
        repeated_mask = kRepeatsHeld[used].mask;
      }
    }
  }

  bool stored() {
    bits.align();
    bits.refill();
    const uint32_t length = bits.take(16);
    const uint32_t complement = bits.take(16);
    if ((length ^ complement) != 0xFFFFu) return false;
    made += length;
    return made <= size && bits.skip_bytes(length);
  }

  bool dynamic(Code& literals, Code& distances) {
    bits.refill();
    const unsigned literal_count = bits.take(5) + 257;
    const unsigned distance_count = bits.take(5) + 1;
    const unsigned length_count = bits.take(4) + 4;
    if (literal_count > kLiteralLengthLimit || distance_count > kDistanceLimit) return false;
    std::array<uint8_t, 19> code_lengths{};
    for (unsigned i = 0; i < length_count; ++i) {
      bits.refill();
      code_lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(bits.take(3));
    }
    Code lengths_code;
    unsigned longest = 0;
    // zlib takes only a complete code length code.
    if (build(lengths_code, code_lengths.data(), 19, longest) != Shape::kComplete) return false;

    std::array<uint8_t, 288 + 32> lengths{};
    const unsigned total = literal_count + distance_count;
    for (unsigned i = 0; i < total;) {
      bits.refill();
      const int symbol = decode(bits, lengths_code);
      if (symbol < 0) return false;
      if (symbol < 16) {
        lengths[i++] = static_cast<uint8_t>(symbol);
        continue;
      }
      uint8_t value = 0;
      unsigned repeat = 0;
      if (symbol == 16) {
        if (i == 0) return false;
        value = lengths[i - 1];
        repeat = 3 + bits.take(2);
      } else if (symbol == 17) {
        repeat = 3 + bits.take(3);
      } else {
        repeat = 11 + bits.take(7);
      }
      if (i + repeat > total) return false;
      std::memset(lengths.data() + i, value, repeat);
      i += repeat;
    }
    if (lengths[256] == 0) return false;  // no end of block
    // zlib takes an incomplete code only when it is one code of one bit,
    // and an empty code of distances.
    switch (build(literals, lengths.data(), literal_count, longest)) {
      case Shape::kComplete:
        break;
      case Shape::kIncomplete:
        if (longest != 1) return false;
        break;
      default:
        return false;
    }
    switch (build(distances, lengths.data() + literal_count, distance_count, longest)) {
      case Shape::kComplete:
      case Shape::kEmpty:
        break;
      case Shape::kIncomplete:
        if (longest != 1) return false;
        break;
      case Shape::kOversubscribed:
        return false;
    }
    return symbols(literals, distances);
  }
};

// The fixed codes, with all 288 and 32 symbols: zlib refuses the last two
// of each when they come.
struct FixedCodes {
  Code literals, distances;
  FixedCodes() {
    std::array<uint8_t, 288> l{};
    for (unsigned s = 0; s < 288; ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::array<uint8_t, 32> d{};
    d.fill(5);
    unsigned longest = 0;
    build(literals, l.data(), 288, longest);
    build(distances, d.data(), 32, longest);
  }
};

}  // namespace

ZlibStreamWalk walk_zlib_stream(std::span<const uint8_t> stream, size_t size, ZeroRuns* zeros, size_t row_bytes) {
  // The header: deflate, a window of at most 32 KiB, no preset dictionary.
  if (stream.size() < 6) return {};
  const unsigned method = stream[0], flags = stream[1];
  if ((method * 256 + flags) % 31 != 0 || (method & 15) != 8 || (method >> 4) > 7 || (flags & 0x20) != 0) return {};
  static const FixedCodes fixed;
  Walk walk{Bits(stream.subspan(2)), size, size_t{1} << ((method >> 4) + 8), row_bytes, zeros};
  Code literals, distances;
  bool last = false;
  while (!last) {
    walk.bits.refill();
    last = walk.bits.take(1) != 0;
    const uint32_t type = walk.bits.take(2);
    bool ok = false;
    if (type == 0) ok = walk.stored();
    else if (type == 1) ok = walk.symbols(fixed.literals, fixed.distances);
    else if (type == 2) ok = walk.dynamic(literals, distances);
    if (!ok || walk.bits.overran()) return {false, walk.made};
  }
  walk.bits.align();
  // The Adler sum, and nothing after it.
  return {walk.bits.left() == 4, walk.made};
}

}  // namespace vorpin
