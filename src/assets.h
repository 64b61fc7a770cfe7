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

struct AssetTable {
  uint64_t key = 0;
  std::span<const std::pair<uint32_t, uint32_t>> displacements;
  std::span<const AssetEntry> entries;  // in slot order
  std::span<const ScriptHash> script_hashes;
};

// The table compiled into this program.
const AssetTable& embedded_asset_table();

// The stored stream of the entry whose path equals `path`, or nothing.
std::optional<std::span<const uint8_t>> lookup_asset(const AssetTable& table, std::string_view path);

// The decompressed file, or nothing when absent; an error text when the
// stream is damaged.
struct AssetFile {
  std::string path;
  std::string bytes;
};

// What the shell answers a request of the application's own origin with.
struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
};

// The origin the pages are served from.
inline constexpr std::string_view kAppOrigin = "vorpin://localhost";

// Answers a request URL of the application's origin (for example
// "vorpin://localhost/index.html?x#y") from the table.
AssetResponse serve_asset(const AssetTable& table, std::string_view url);

}  // namespace vorpin
