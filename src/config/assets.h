// The embedded web files: a perfect-hash table from path to Brotli stream,
// the content-security hashes of the scripts, and the serving rules.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "config/siphash.h"

namespace vorpin {

struct AssetEntry {
  std::string_view path;
  std::span<const uint8_t> stored;  // a Brotli stream
};

struct ScriptHash {
  enum class Kind { script, style };
  Kind kind;
  std::string_view text;  // 'sha256-...'
};

// The hashes that belong to one page alone.
struct PageHashes {
  std::string_view path;
  std::span<const ScriptHash> hashes;
};

// A perfect-hash map from a page's path to its own hashes.
struct PageHashMap {
  uint64_t key = 0;
  std::span<const Displacement> displacements;
  std::span<const PageHashes> entries;  // in slot order
};

struct AssetTable {
  uint64_t key = 0;
  std::span<const Displacement> displacements;
  std::span<const AssetEntry> entries;        // in slot order
  std::span<const ScriptHash> script_hashes;  // used for every page
  PageHashMap page_hashes;
};

// The table compiled into this program.
const AssetTable& embedded_asset_table();

// The stored stream of the entry whose path equals `path`, or nothing.
std::optional<std::span<const uint8_t>> lookup_asset(const AssetTable& table, std::string_view path);

// A decompressed file and the path it was found under.
struct AssetFile {
  std::string path;
  std::string bytes;
};

// Decompresses a stored stream into a new buffer; the decoder's reason when
// the stream is damaged.
Result<std::string> decompress_asset(std::span<const uint8_t> stored);

// The decompressed file at `path`: nothing when absent, an error text when
// the stream is damaged. Nothing is cached between calls.
Result<std::optional<AssetFile>> get_asset(const AssetTable& table, std::string_view path);

// The hashes a page's content-security policy would name: the script hashes,
// then the page's own.
std::vector<ScriptHash> hashes_for_page(const AssetTable& table, std::string_view path);

// The content type a file is served with, from its path and content.
std::string asset_content_type(std::string_view path, std::string_view bytes);

// What the shell answers a request of the application's own origin with.
struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
};

// The origin the pages are served from.
inline constexpr std::string_view kAppOrigin = "vorpin://localhost";

// Setting this variable (to anything but "" or "0") writes the serving
// side's debug lines, such as each fallback taken, to standard error.
inline constexpr const char* kDebugEnv = "VORPIN_DEBUG";

// Answers a request URL of the application's origin (for example
// "vorpin://localhost/index.html?x#y") from the table. A page is served
// with the policy, when one is given, completed with its hashes.
AssetResponse serve_asset(const AssetTable& table, std::string_view url,
                          const std::optional<std::string>& policy = std::nullopt);

}  // namespace vorpin
