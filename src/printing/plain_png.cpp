// Plain PNGs in one inflate: the chunks are walked and checked, the IDAT
// data inflated by libdeflate into the filtered rows, and each row
// unfiltered in place and moved down over the filter bytes, so the picture
// takes no second buffer.
#include "printing/plain_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vorpin {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool is_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One chunk of the file: its type, data and whether its CRC matches.
struct Chunk {
  std::array<uint8_t, 4> type{};
  std::span<const uint8_t> data;
  bool crc_ok = false;

  bool is(const char* name) const { return std::memcmp(type.data(), name, 4) == 0; }
  bool critical() const { return (type[0] & 0x20) == 0; }
};

// The chunk at `pos`, or nullopt for one that runs past the end or whose
// length or type libpng would refuse.
std::optional<Chunk> chunk_at(std::span<const uint8_t> bytes, size_t pos) {
  if (bytes.size() - pos < 12) return std::nullopt;
  const uint32_t length = be32(bytes.data() + pos);
  if (length > kMaxChunkLength || bytes.size() - pos - 12 < length) return std::nullopt;
  Chunk chunk;
  std::memcpy(chunk.type.data(), bytes.data() + pos + 4, 4);
  if (!std::all_of(chunk.type.begin(), chunk.type.end(), is_letter)) return std::nullopt;
  chunk.data = bytes.subspan(pos + 8, length);
  const uint32_t crc = libdeflate_crc32(0, bytes.data() + pos + 4, size_t{length} + 4);
  chunk.crc_ok = crc == be32(bytes.data() + pos + 8 + length);
  return chunk;
}

// Channels of an 8-bit colour type the fast road takes; 0 for the others.
unsigned plain_channels(uint8_t color_type) {
  switch (color_type) {
    case 0:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

PixelLayout layout_of(unsigned channels) {
  switch (channels) {
    case 2:
      return PixelLayout::grey_alpha;
    case 3:
      return PixelLayout::rgb;
    case 4:
      return PixelLayout::rgba;
    default:
      return PixelLayout::grey;
  }
}

// The Paeth predictor: whichever of left, above and upper left is nearest
// to left + above - upper left, in that order on ties.
inline uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter in place; `prev` is the row above, unfiltered
// (zeros above the first row); bpp bytes a pixel.
template <size_t Bpp>
void unfilter_row(uint8_t* row, const uint8_t* prev, size_t n, uint8_t filter) {
  switch (filter) {
    case kSub:
      for (size_t i = Bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - Bpp]);
      break;
    case kUp:
      for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
      break;
    case kAverage:
      for (size_t i = 0; i < Bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (prev[i] >> 1));
      for (size_t i = Bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + ((row[i - Bpp] + prev[i]) >> 1));
      break;
    case kPaeth:
      for (size_t i = 0; i < Bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
      for (size_t i = Bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - Bpp], prev[i], prev[i - Bpp]));
      break;
    default:
      break;
  }
}

// Unfilters every row and closes the gaps of the filter bytes: row y moves
// from y * (n + 1) + 1 to y * n once undone, which lies before the next
// row's data, and is the row above for the next. False on a filter byte
// above 4.
template <size_t Bpp>
bool unfilter_rows(std::vector<uint8_t>& rows, size_t n, size_t height) {
  const std::vector<uint8_t> zeros(n, 0);
  uint8_t* base = rows.data();
  for (size_t y = 0; y < height; ++y) {
    uint8_t* row = base + y * (n + 1);
    const uint8_t filter = row[0];
    if (filter > kPaeth) return false;
    unfilter_row<Bpp>(row + 1, y == 0 ? zeros.data() : base + (y - 1) * n, n, filter);
    std::memmove(base + y * n, row + 1, n);
  }
  rows.resize(n * height);
  return true;
}

}  // namespace

std::optional<Picture> decode_plain_png(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return std::nullopt;
  }
  // IHDR first: 8-bit samples of a plain colour type, deflate, filter method
  // 0, not interlaced.
  size_t pos = kSignature.size();
  const auto header = chunk_at(bytes, pos);
  if (!header || !header->is("IHDR") || header->data.size() != 13 || !header->crc_ok) return std::nullopt;
  const uint8_t* h = header->data.data();
  const uint32_t width = be32(h);
  const uint32_t height = be32(h + 4);
  const unsigned channels = plain_channels(h[9]);
  if (width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength || h[8] != 8 ||
      channels == 0 || h[10] != 0 || h[11] != 0 || h[12] != 0) {
    return std::nullopt;
  }
  // The same memory bound as libpng's road, which gives the refusal's text.
  const uint64_t row_bytes = uint64_t{width} * channels;
  const uint64_t needed = row_bytes * height + uint64_t{height} * sizeof(void*) + 2 * (row_bytes + 64);
  if (needed > kPictureMemoryLimit) return std::nullopt;

  // The IDAT chunks, one run of them, up to IEND; every other chunk before
  // IEND is ancillary and skipped, as libpng skips them here.
  std::vector<std::span<const uint8_t>> idat;
  bool idat_ended = false;
  bool ended = false;
  pos += 12 + header->data.size();
  while (!ended) {
    const auto chunk = chunk_at(bytes, pos);
    if (!chunk) return std::nullopt;
    pos += 12 + chunk->data.size();
    if (chunk->is("IDAT")) {
      if (idat_ended || !chunk->crc_ok) return std::nullopt;
      idat.push_back(chunk->data);
    } else if (chunk->is("IEND")) {
      ended = true;
    } else if (chunk->critical() || chunk->is("tRNS")) {
      return std::nullopt;  // PLTE, tRNS, a second IHDR, an unknown critical chunk
    } else {
      idat_ended = !idat.empty();
    }
  }
  if (idat.empty()) return std::nullopt;

  std::vector<uint8_t> joined;
  std::span<const uint8_t> stream = idat.front();
  if (idat.size() > 1) {
    for (const auto& part : idat) joined.insert(joined.end(), part.begin(), part.end());
    stream = joined;
  }

  // One inflate into the filtered rows: exactly their size, every input
  // byte used, the Adler sum right.
  const size_t filtered_size = static_cast<size_t>((row_bytes + 1) * height);
  std::vector<uint8_t> rows(filtered_size);
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
  if (!inflater) return std::nullopt;
  size_t used_in = 0;
  size_t produced = 0;
  if (libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(), rows.data(), rows.size(), &used_in,
                                    &produced) != LIBDEFLATE_SUCCESS ||
      used_in != stream.size() || produced != filtered_size) {
    return std::nullopt;
  }

  const size_t n = static_cast<size_t>(row_bytes);
  bool unfiltered = false;
  switch (channels) {
    case 1:
      unfiltered = unfilter_rows<1>(rows, n, height);
      break;
    case 2:
      unfiltered = unfilter_rows<2>(rows, n, height);
      break;
    case 3:
      unfiltered = unfilter_rows<3>(rows, n, height);
      break;
    default:
      unfiltered = unfilter_rows<4>(rows, n, height);
      break;
  }
  if (!unfiltered) return std::nullopt;
  return Picture{width, height, layout_of(channels), 8, std::move(rows)};
}

}  // namespace vorpin
