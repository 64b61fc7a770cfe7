// Strict standard base64.
#include "base/base64.h"

#include <array>

namespace vorpin {

namespace {

constexpr uint8_t kInvalid = 0xFF;
constexpr char kPad = '=';
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Symbol value of every byte; kInvalid for bytes outside the alphabet ("="
// included: padding is handled apart).
constexpr std::array<uint8_t, 256> make_decode_table() {
  std::array<uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return table;
}
constexpr std::array<uint8_t, 256> kDecodeTable = make_decode_table();

// "Invalid byte {byte}, offset {offset}."
std::string invalid_byte(size_t offset, uint8_t byte) {
  return "Invalid byte " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

Result<std::vector<uint8_t>> decode_base64(std::string_view text) {
  // The checks run in the order the page's texts rely on: first the length
  // (a final group of 1 or 5 symbols of 8 cannot be decoded; a stray last
  // byte is named instead when it is no symbol), then every symbol before
  // the final group of up to 8 bytes, then that group with its padding,
  // then the padding's length and the unused bits of the last symbol.
  const size_t n = text.size();
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  if (n % 8 == 1 || n % 8 == 5) {
    const uint8_t last = in[n - 1];
    if (last != kPad && kDecodeTable[last] == kInvalid) return Error{invalid_byte(n - 1, last)};
    return Error{"Encoded text cannot have a 6-bit remainder."};
  }

  const size_t suffix_start = n == 0 ? 0 : (n - 1) / 8 * 8;
  // Sized for the groups before the final one and the most the final one
  // gives; cut to what was written at the end.
  std::vector<uint8_t> out(suffix_start / 4 * 3 + 6);
  uint8_t* o = out.data();

  // Whole groups of four symbols before the final group; "=" is no symbol here.
  for (size_t i = 0; i < suffix_start; i += 4) {
    const uint8_t a = kDecodeTable[in[i]];
    const uint8_t b = kDecodeTable[in[i + 1]];
    const uint8_t c = kDecodeTable[in[i + 2]];
    const uint8_t d = kDecodeTable[in[i + 3]];
    // Symbols are below 64, so kInvalid shows in the high bits of the four.
    if (((a | b | c | d) & 0xC0) != 0) {
      for (size_t k = 0; k < 4; ++k) {
        if (kDecodeTable[in[i + k]] == kInvalid) return Error{invalid_byte(i + k, in[i + k])};
      }
    }
    const uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
    o[0] = static_cast<uint8_t>(v >> 16);
    o[1] = static_cast<uint8_t>(v >> 8);
    o[2] = static_cast<uint8_t>(v);
    o += 3;
  }

  // The final group: symbols, then padding only after the second symbol of a quad.
  uint64_t bits = 0;
  size_t symbols = 0;
  size_t padding = 0;
  size_t first_padding = 0;
  uint8_t last_symbol = 0;
  for (size_t i = 0; suffix_start + i < n; ++i) {
    const uint8_t b = in[suffix_start + i];
    if (b == kPad) {
      if (i % 4 < 2) return Error{invalid_byte(suffix_start + (padding > 0 ? first_padding : i), b)};
      if (padding == 0) first_padding = i;
      ++padding;
      continue;
    }
    if (padding > 0) return Error{invalid_byte(suffix_start + first_padding, static_cast<uint8_t>(kPad))};
    const uint8_t m = kDecodeTable[b];
    if (m == kInvalid) return Error{invalid_byte(suffix_start + i, b)};
    last_symbol = b;
    bits |= uint64_t{m} << (58 - 6 * symbols);
    ++symbols;
  }
  if ((padding + symbols) % 4 != 0) return Error{"Invalid padding"};

  // Whole bytes the final symbols carry; the bits below them must be zero.
  const size_t bytes = symbols * 6 / 8;
  const uint64_t unused = bytes == 0 ? ~uint64_t{0} : (~uint64_t{0} >> (bytes * 8));
  if ((bits & unused) != 0) return Error{"Invalid last symbol " + std::to_string(last_symbol) + ", offset " +
                                         std::to_string(suffix_start + symbols - 1) + "."};
  for (size_t k = 0; k < bytes; ++k) *o++ = static_cast<uint8_t>(bits >> (56 - 8 * k));
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string encode_base64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : kPad);
    out.push_back(kPad);
  }
  return out;
}

}  // namespace vorpin
