// Lookup in the embedded asset table, decompression of its Brotli streams,
// the content-type rules and the handler of the application's own origin.
#include "config/assets.h"

#include <brotli/decode.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "config/content_policy.h"

namespace vorpin {

namespace {

// Extension -> content type, for files whose content has no known signature.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kExtensionTypes{{
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"html", "text/html"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"csv", "text/csv"},
    {"ico", "image/vnd.microsoft.icon"},
    {"mp4", "video/mp4"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
    {"bin", "application/octet-stream"},
}};

// Binary signatures (leading bytes) that decide the type before the
// extension. Only formats whose first bytes cannot begin a text file are
// listed, so a script or a style sheet is never taken for one of them; no
// plain-text signature is recognised, which leaves text to the extension.
using namespace std::string_view_literals;
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kSignatures{{
    {"\x89PNG\r\n\x1a\n"sv, "image/png"},
    {"\xff\xd8\xff"sv, "image/jpeg"},
    {"GIF87a"sv, "image/gif"},
    {"GIF89a"sv, "image/gif"},
    {"\x00\x01\x00\x00\x00"sv, "application/font-sfnt"},  // TrueType
    {"OTTO"sv, "application/font-sfnt"},                  // OpenType, CFF outlines
    {"wOFF"sv, "font/woff"},
    {"wOF2"sv, "font/woff2"},
}};

// The type a recognised signature gives, or nothing.
std::optional<std::string_view> signature_type(std::string_view bytes) {
  for (const auto& [magic, type] : kSignatures) {
    if (bytes.starts_with(magic)) return type;
  }
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return "image/webp";
  return std::nullopt;
}

// Whether the serving side's debug lines are asked for.
bool debug_enabled() {
  const char* v = std::getenv(kDebugEnv);
  return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

// Writes one debug line to standard error when asked for.
void debug_line(const std::string& text) {
  if (debug_enabled()) std::cerr << text << '\n';
}

// The request's path: query and fragment cut, origin removed, one trailing
// "/" dropped.
std::string_view request_path(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  if (url.starts_with(kAppOrigin)) url.remove_prefix(kAppOrigin.size());
  if (url.ends_with('/')) url.remove_suffix(1);
  return url;
}

// "/" + the path's segments joined by "/"; both "/" and "\" separate them
// and empty segments vanish. Nothing else is resolved: ".." stays a segment.
std::string asset_key(std::string_view path) {
  std::string key;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (end > start) {
      key += '/';
      key += path.substr(start, end - start);
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

// Finds the entry whose path is `path` in a hash-and-displace table.
template <class Entry>
const Entry* find_entry(uint64_t key, std::span<const Displacement> displacements,
                        std::span<const Entry> entries, std::string_view path) {
  if (entries.empty() || displacements.empty()) return nullptr;
  const uint32_t slot =
      perfect_hash_slot(perfect_hash_parts(key, path), displacements, static_cast<uint32_t>(entries.size()));
  const Entry& e = entries[slot];
  return e.path == path ? &e : nullptr;
}

// The error answer: status 500, plain text.
AssetResponse error_response(std::string text) {
  return {500, "text/plain", std::move(text), {{"Access-Control-Allow-Origin", std::string(kAppOrigin)}}};
}

// The error text of a damaged stream, naming the file.
std::string decompress_error(std::string_view path, const std::string& reason) {
  return "Failed to decompress asset `" + std::string(path) + "`: " + reason;
}

struct DecoderDeleter {
  void operator()(BrotliDecoderState* s) const { BrotliDecoderDestroyInstance(s); }
};

}  // namespace

std::optional<std::span<const uint8_t>> lookup_asset(const AssetTable& table, std::string_view path) {
  const AssetEntry* e = find_entry(table.key, table.displacements, table.entries, path);
  if (e == nullptr) return std::nullopt;
  return e->stored;
}

Result<std::string> decompress_asset(std::span<const uint8_t> stored) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> dec(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!dec) return Error{"no Brotli decoder"};

  std::string out;
  const uint8_t* next_in = stored.data();
  size_t avail_in = stored.size();
  std::array<uint8_t, 64 * 1024> chunk;
  for (;;) {
    uint8_t* next_out = chunk.data();
    size_t avail_out = chunk.size();
    const BrotliDecoderResult r =
        BrotliDecoderDecompressStream(dec.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - avail_out);
    switch (r) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (avail_in != 0) return Error{"bytes after the end of the stream"};
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return Error{"the stream is truncated"};
      case BROTLI_DECODER_RESULT_ERROR:
        return Error{BrotliDecoderErrorString(BrotliDecoderGetErrorCode(dec.get()))};
    }
  }
}

Result<std::optional<AssetFile>> get_asset(const AssetTable& table, std::string_view path) {
  const auto stored = lookup_asset(table, path);
  if (!stored) return std::optional<AssetFile>();
  Result<std::string> bytes = decompress_asset(*stored);
  if (!bytes) return Error{decompress_error(path, bytes.error())};
  return std::optional<AssetFile>(AssetFile{std::string(path), std::move(bytes).value()});
}

std::vector<ScriptHash> hashes_for_page(const AssetTable& table, std::string_view path) {
  std::vector<ScriptHash> out(table.script_hashes.begin(), table.script_hashes.end());
  const PageHashMap& pages = table.page_hashes;
  if (const PageHashes* own = find_entry(pages.key, pages.displacements, pages.entries, path)) {
    out.insert(out.end(), own->hashes.begin(), own->hashes.end());
  }
  return out;
}

std::string asset_content_type(std::string_view path, std::string_view bytes) {
  if (path.ends_with(".html")) return "text/html";
  if (!path.ends_with(".svg")) {
    if (auto t = signature_type(bytes)) return std::string(*t);
  }

  // The extension of the file name, after its last ".".
  const size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
  const std::string_view ext = name.substr(dot + 1);
  for (const auto& [e, type] : kExtensionTypes) {
    if (e == ext) return std::string(type);
  }
  return "text/html";
}

AssetResponse serve_asset(const AssetTable& table, std::string_view url, const std::optional<std::string>& policy) {
  const std::string path(request_path(url));

  // The path itself, then the fallbacks in their order.
  const std::array<std::string, 3> fallbacks{path + ".html", path + "/index.html", "index.html"};
  std::string key = asset_key(path);
  std::optional<std::span<const uint8_t>> stored = lookup_asset(table, key);
  for (size_t i = 0; !stored && i < fallbacks.size(); ++i) {
    debug_line("Asset `" + path + "` not found; fallback to " + fallbacks[i]);
    key = asset_key(fallbacks[i]);
    stored = lookup_asset(table, key);
  }
  if (!stored) return error_response("Asset `" + path + "` not found and no index.html to fall back to");

  Result<std::string> body = decompress_asset(*stored);
  if (!body) return error_response(decompress_error(key, body.error()));

  AssetResponse r;
  r.status = 200;
  r.content_type = asset_content_type(key, body.value());
  r.body = std::move(body).value();
  r.headers = {{"Access-Control-Allow-Origin", std::string(kAppOrigin)}};
  if (policy && key.ends_with(".html")) {
    r.headers.emplace_back("Content-Security-Policy",
                           complete_policy(*policy, hashes_for_page(table, key), fresh_nonce()));
  }
  return r;
}

}  // namespace vorpin
