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

}  // namespace vorpin
