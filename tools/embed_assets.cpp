// Build-time tool: turns the web UI's build output into the asset table.
//
//   embed_assets DIST_DIR OUT.cpp
//
// Every file of DIST_DIR becomes an entry under "/" + its relative path,
// stored as a Brotli stream with a 22-bit window (PNG images, which do not
// compress, as one uncompressed meta-block and an empty last one). The
// entries are laid out by a hash-and-displace perfect hash over SipHash-1-3;
// the SHA-256 of every script file is written beside them, and each page's
// inline scripts and styles are hashed into a map of their own, so that a
// content-security policy can allow exactly them.
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "config/siphash.h"

namespace fs = std::filesystem;
using vorpin::Displacement;

namespace {

constexpr int kWindowBits = 22;
constexpr int kQuality = 11;
constexpr size_t kBucketSize = 5;                          // average keys per displacement pair
constexpr uint64_t kAssetKeySeed = 0x766f7270696e2121ULL;  // fixed: repeatable builds
constexpr uint64_t kPageKeySeed = 0x7061676573212121ULL;

struct InputFile {
  std::string path;  // "/" + relative path
  fs::path source;
  std::string bytes;
  std::string stored;
};

// Reads a whole file; nothing on failure.
std::optional<std::string> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(s).str();
}

// Little-endian bit writer for the hand-built Brotli framing.
struct BitWriter {
  std::string out;
  uint32_t acc = 0;
  int used = 0;

  void put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      acc |= ((value >> i) & 1u) << used;
      if (++used == 8) flush_byte();
    }
  }
  void flush_byte() {
    out.push_back(static_cast<char>(acc));
    acc = 0;
    used = 0;
  }
  void pad() {
    if (used > 0) flush_byte();
  }
};

// A Brotli stream holding `data` verbatim: uncompressed meta-blocks of at
// most 16 MiB, then an empty last meta-block. For a file up to 64 KiB it is
// exactly 4 bytes longer than the file.
std::string store_uncompressed(const std::string& data) {
  BitWriter w;
  w.put(1 | ((kWindowBits - 17) << 1), 4);  // WBITS = 22
  size_t pos = 0;
  while (pos < data.size()) {
    const size_t len = std::min<size_t>(data.size() - pos, size_t{1} << 24);
    const uint32_t mlen1 = static_cast<uint32_t>(len - 1);
    const int nibbles = mlen1 < (1u << 16) ? 4 : (mlen1 < (1u << 20) ? 5 : 6);
    w.put(0, 1);            // ISLAST = 0
    w.put(nibbles - 4, 2);  // MNIBBLES
    w.put(mlen1, nibbles * 4);
    w.put(1, 1);  // ISUNCOMPRESSED
    w.pad();
    w.out.append(data, pos, len);
    pos += len;
  }
  w.put(1, 1);  // ISLAST
  w.put(1, 1);  // ISLASTEMPTY
  w.pad();
  return w.out;
}

// A compressed Brotli stream of `data`; nothing when the encoder fails.
std::optional<std::string> compress(const std::string& data) {
  std::string out(BrotliEncoderMaxCompressedSize(data.size()), '\0');
  size_t size = out.size();
  if (out.empty() || !BrotliEncoderCompress(kQuality, kWindowBits, BROTLI_MODE_GENERIC, data.size(),
                                            reinterpret_cast<const uint8_t*>(data.data()), &size,
                                            reinterpret_cast<uint8_t*>(out.data()))) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

// Whether `stored` decodes to exactly `data`.
bool decodes_to(const std::string& stored, const std::string& data) {
  std::string back(data.size(), '\0');
  size_t size = back.size();
  const BrotliDecoderResult r =
      BrotliDecoderDecompress(stored.size(), reinterpret_cast<const uint8_t*>(stored.data()), &size,
                              reinterpret_cast<uint8_t*>(back.data()));
  return r == BROTLI_DECODER_RESULT_SUCCESS && size == data.size() && back == data;
}

// Stores every file, spreading the work over the machine's cores.
bool store_all(std::vector<InputFile>& files) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      InputFile& f = files[i];
      // PNG data is compressed already; an empty file gets the framing's
      // empty stream, which keeps the 22-bit window header.
      const bool raw = f.path.ends_with(".png") || f.bytes.empty();
      std::optional<std::string> s = raw ? std::optional(store_uncompressed(f.bytes)) : compress(f.bytes);
      if (!s || !decodes_to(*s, f.bytes)) {
        std::cerr << "embed_assets: failed to store " << f.source << "\n";
        failed = true;
        continue;
      }
      f.stored = std::move(*s);
    }
  };
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < n; ++i) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  return !failed;
}

// A fixed sequence of candidate keys (SplitMix64), so builds are repeatable.
uint64_t next_key(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

struct PerfectHash {
  uint64_t key = 0;
  std::vector<Displacement> displacements;
  std::vector<size_t> slot_of;  // slot of each key, by key index
};

// Tries to place every key under one hash key: buckets by g, largest first,
// each given the first displacement pair that puts all its keys in free slots.
std::optional<PerfectHash> try_key(uint64_t key, const std::vector<std::string>& keys) {
  const uint32_t n = static_cast<uint32_t>(keys.size());
  const size_t buckets = (keys.size() + kBucketSize - 1) / kBucketSize;
  std::vector<vorpin::PerfectHashParts> parts;
  std::vector<std::vector<size_t>> members(buckets);
  for (size_t i = 0; i < keys.size(); ++i) {
    parts.push_back(vorpin::perfect_hash_parts(key, keys[i]));
    members[parts.back().g % buckets].push_back(i);
  }
  std::vector<size_t> order(buckets);
  for (size_t b = 0; b < buckets; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return members[a].size() > members[b].size(); });

  PerfectHash ph{key, std::vector<Displacement>(buckets, {0, 0}), std::vector<size_t>(keys.size())};
  std::vector<bool> taken(n, false);
  std::vector<uint32_t> slots;
  for (size_t b : order) {
    bool placed = members[b].empty();
    for (uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        const Displacement d{d1, d2};
        slots.clear();
        bool fits = true;
        for (size_t i : members[b]) {
          const uint32_t s = vorpin::perfect_hash_slot(parts[i], std::span(&d, 1), n);
          if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) {
            fits = false;
            break;
          }
          slots.push_back(s);
        }
        if (!fits) continue;
        ph.displacements[b] = d;
        for (size_t j = 0; j < members[b].size(); ++j) {
          taken[slots[j]] = true;
          ph.slot_of[members[b][j]] = slots[j];
        }
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  return ph;
}

// Searches the key sequence for one under which the keys do not collide.
std::optional<PerfectHash> find_perfect_hash(const std::vector<std::string>& keys, uint64_t seed) {
  uint64_t state = seed;
  for (int attempt = 0; attempt < 100000; ++attempt) {
    const uint64_t key = next_key(state);
    if (keys.empty()) return PerfectHash{key, {}, {}};
    if (auto ph = try_key(key, keys)) return ph;
  }
  return std::nullopt;
}

// "'sha256-" + Base64 of the SHA-256 digest + "'".
std::optional<std::string> script_hash(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr)) return std::nullopt;
  unsigned char b64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int n = EVP_EncodeBlock(b64, digest, static_cast<int>(len));
  return "'sha256-" + std::string(reinterpret_cast<const char*>(b64), static_cast<size_t>(n)) + "'";
}

struct PageHash {
  bool style = false;
  std::string text;
};

// The position of `needle` in `text` from `from` on, ignoring ASCII case.
size_t find_nocase(std::string_view text, std::string_view needle, size_t from) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < needle.size() && lower(text[i + j]) == needle[j]) ++j;
    if (j == needle.size()) return i;
  }
  return std::string_view::npos;
}

// The contents of a page's inline elements of one tag (a script without a
// src attribute, or a style), exactly as the browser hashes them: the text
// between the opening tag's ">" and the closing tag.
std::vector<std::string> inline_contents(std::string_view html, std::string_view tag) {
  const std::string open = "<" + std::string(tag);
  const std::string close = "</" + std::string(tag);
  std::vector<std::string> found;
  for (size_t at = find_nocase(html, open, 0); at != std::string_view::npos; at = find_nocase(html, open, at + 1)) {
    const size_t name_end = at + open.size();
    if (name_end >= html.size() || !(html[name_end] == '>' || std::isspace(static_cast<unsigned char>(html[name_end])))) {
      continue;  // another tag that begins with the same letters
    }
    const size_t tag_end = html.find('>', name_end);
    if (tag_end == std::string_view::npos) break;
    const std::string_view attributes = html.substr(name_end, tag_end - name_end);
    const size_t end = find_nocase(html, close, tag_end + 1);
    if (end == std::string_view::npos) break;
    if (find_nocase(attributes, "src", 0) == std::string_view::npos) {
      found.emplace_back(html.substr(tag_end + 1, end - tag_end - 1));
    }
    at = end;
  }
  return found;
}

// The hashes of a page's inline scripts, then of its inline styles; nothing
// when hashing fails.
std::optional<std::vector<PageHash>> page_hashes(const std::string& html) {
  std::vector<PageHash> out;
  for (const bool style : {false, true}) {
    for (const std::string& content : inline_contents(html, style ? "style" : "script")) {
      auto h = script_hash(content);
      if (!h) return std::nullopt;
      out.push_back({style, std::move(*h)});
    }
  }
  return out;
}

// A C++ string literal of arbitrary bytes, split over lines. Octal escapes
// always have three digits, so a following digit is never absorbed.
std::string literal(std::string_view bytes) {
  std::string out = "\"";
  size_t column = 0;
  for (unsigned char c : bytes) {
    if (column >= 100) {
      out += "\"\n    \"";
      column = 0;
    }
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += static_cast<char>(c);
      column += 2;
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      column += 1;
    } else {
      const char esc[] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                          static_cast<char>('0' + (c & 7))};
      out.append(esc, 4);
      column += 4;
    }
  }
  return out + "\"";
}

// The span expression of a generated array, or an empty span.
std::string span_of(const std::string& type, const std::string& name, size_t count) {
  return count == 0 ? "std::span<const " + type + ">{}" : "std::span<const " + type + ">(" + name + ")";
}

// A generated array of displacement pairs; nothing for none.
void write_displacements(std::ostream& o, const char* name, const std::vector<Displacement>& displacements) {
  if (displacements.empty()) return;
  o << "constexpr Displacement " << name << "[] = {";
  for (const auto& [d1, d2] : displacements) o << "{" << d1 << "u, " << d2 << "u}, ";
  o << "};\n\n";
}

// One page with hashes of its own.
struct HashedPage {
  std::string path;
  std::vector<PageHash> hashes;
};

// The generated source: the stored streams, the table in slot order, the
// script hashes and the page-hash map in its slot order.
std::string generate(const std::vector<InputFile>& files, const PerfectHash& ph,
                     const std::vector<std::string>& hashes, const std::vector<HashedPage>& pages,
                     const PerfectHash& page_ph) {
  std::ostringstream o;
  o << "// Generated by embed_assets from the web UI's build output. Do not edit.\n"
       "#include \"config/assets.h\"\n\n"
       "namespace vorpin {\n\nnamespace {\n\n";

  std::vector<size_t> by_slot(files.size());
  for (size_t i = 0; i < files.size(); ++i) by_slot[ph.slot_of[i]] = i;

  for (size_t s = 0; s < by_slot.size(); ++s) {
    const InputFile& f = files[by_slot[s]];
    o << "// " << f.path << ": " << f.bytes.size() << " bytes, stored in " << f.stored.size() << "\n"
      << "const uint8_t kStored" << s << "[" << f.stored.size() + 1 << "] =\n    " << literal(f.stored)
      << ";\n\n";
  }
  write_displacements(o, "kDisplacements", ph.displacements);
  if (!files.empty()) {
    o << "constexpr AssetEntry kEntries[] = {\n";
    for (size_t s = 0; s < by_slot.size(); ++s) {
      const InputFile& f = files[by_slot[s]];
      o << "    {std::string_view(" << literal(f.path) << ", " << f.path.size()
        << "), std::span<const uint8_t>(kStored" << s << ", " << f.stored.size() << ")},\n";
    }
    o << "};\n\n";
  }
  if (!hashes.empty()) {
    o << "constexpr ScriptHash kScriptHashes[] = {\n";
    for (const std::string& h : hashes) o << "    {ScriptHash::Kind::script, " << literal(h) << "},\n";
    o << "};\n\n";
  }
  std::vector<size_t> page_by_slot(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) page_by_slot[page_ph.slot_of[i]] = i;
  for (size_t s = 0; s < page_by_slot.size(); ++s) {
    o << "constexpr ScriptHash kPageHashes" << s << "[] = {\n";
    for (const PageHash& h : pages[page_by_slot[s]].hashes) {
      o << "    {ScriptHash::Kind::" << (h.style ? "style" : "script") << ", " << literal(h.text) << "},\n";
    }
    o << "};\n\n";
  }
  write_displacements(o, "kPageDisplacements", page_ph.displacements);
  if (!pages.empty()) {
    o << "constexpr PageHashes kPages[] = {\n";
    for (size_t s = 0; s < page_by_slot.size(); ++s) {
      const std::string& path = pages[page_by_slot[s]].path;
      o << "    {std::string_view(" << literal(path) << ", " << path.size() << "), std::span<const ScriptHash>(kPageHashes"
        << s << ")},\n";
    }
    o << "};\n\n";
  }
  o << "constexpr AssetTable kTable{\n"
    << "    0x" << std::hex << ph.key << std::dec << "ULL,\n"
    << "    " << span_of("Displacement", "kDisplacements", ph.displacements.size()) << ",\n"
    << "    " << span_of("AssetEntry", "kEntries", files.size()) << ",\n"
    << "    " << span_of("ScriptHash", "kScriptHashes", hashes.size()) << ",\n"
    << "    PageHashMap{0x" << std::hex << page_ph.key << std::dec << "ULL, "
    << span_of("Displacement", "kPageDisplacements", page_ph.displacements.size()) << ", "
    << span_of("PageHashes", "kPages", pages.size()) << "},\n"
    << "};\n\n"
       "}  // namespace\n\n"
       "const AssetTable& embedded_asset_table() { return kTable; }\n\n"
       "}  // namespace vorpin\n";
  return o.str();
}

// Writes `text` to `target` through a temporary file, so that an interrupted
// build never leaves half a file behind.
bool write_atomically(const fs::path& target, const std::string& text) {
  const fs::path tmp = target.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, target, ec);
  return !ec;
}

// The table key of a file: its path below the folder, after a slash. Built
// by appending: GCC 12 at -O3 takes the string assignments of the literal
// ("/" + ..., = "/") for overlapping copies (-Wrestrict).
std::string asset_key(const fs::path& relative) {
  std::string key(1, '/');
  key.append(relative.generic_string());
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_assets DIST_DIR OUT.cpp\n";
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path out_cpp = argv[2];

  // Every regular file under the directory, keyed by its relative path.
  std::vector<InputFile> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dist, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    InputFile f;
    f.source = it->path();
    f.path = asset_key(it->path().lexically_relative(dist));
    auto bytes = read_file(f.source);
    if (!bytes) {
      std::cerr << "embed_assets: cannot read " << f.source << "\n";
      return 1;
    }
    f.bytes = std::move(*bytes);
    files.push_back(std::move(f));
  }
  if (ec) {
    std::cerr << "embed_assets: cannot list " << dist << ": " << ec.message() << "\n";
    return 1;
  }
  std::sort(files.begin(), files.end(),
            [](const InputFile& a, const InputFile& b) { return a.path < b.path; });

  if (!store_all(files)) return 1;

  std::vector<std::string> keys;
  for (const InputFile& f : files) keys.push_back(f.path);
  const auto ph = find_perfect_hash(keys, kAssetKeySeed);
  if (!ph) {
    std::cerr << "embed_assets: no perfect hash found for " << keys.size() << " paths\n";
    return 1;
  }

  // The pages' inline scripts and styles, each page with its own hashes.
  std::vector<HashedPage> pages;
  std::vector<std::string> page_keys;
  for (const InputFile& f : files) {
    if (!f.path.ends_with(".html")) continue;
    auto own = page_hashes(f.bytes);
    if (!own) {
      std::cerr << "embed_assets: SHA-256 failed for the inline parts of " << f.source << "\n";
      return 1;
    }
    if (own->empty()) continue;
    pages.push_back({f.path, std::move(*own)});
    page_keys.push_back(f.path);
  }
  const auto page_ph = find_perfect_hash(page_keys, kPageKeySeed);
  if (!page_ph) {
    std::cerr << "embed_assets: no perfect hash found for " << page_keys.size() << " pages\n";
    return 1;
  }

  // Script hashes, in path order (the files are sorted already).
  std::vector<std::string> hashes;
  for (const InputFile& f : files) {
    if (!f.path.ends_with(".js")) continue;
    auto h = script_hash(f.bytes);
    if (!h) {
      std::cerr << "embed_assets: SHA-256 failed for " << f.source << "\n";
      return 1;
    }
    hashes.push_back(std::move(*h));
  }

  if (!write_atomically(out_cpp, generate(files, *ph, hashes, pages, *page_ph))) {
    std::cerr << "embed_assets: cannot write " << out_cpp << "\n";
    return 1;
  }
  return 0;
}
