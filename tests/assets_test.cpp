// The embedded asset table: SipHash-1-3, the perfect-hash layout, the real
// build output round trip, and the serving rules.
#include "config/assets.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "config/config.h"
#include "config/content_policy.h"
#include "config/siphash.h"
#include "test_support.h"

namespace vorpin {
namespace {

namespace fs = std::filesystem;

// The bytes of a span as text, for comparisons.
std::string as_text(std::span<const uint8_t> s) {
  // The size is passed along, so zero bytes inside the data do not end the text.
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// SipHash-1-3-128 as OpenSSL computes it; key bytes are k0 then k1, little-endian.
std::string openssl_siphash13_128(uint64_t k0, uint64_t k1, std::string_view msg) {
  unsigned char key[16];
  for (int i = 0; i < 8; ++i) {
    // Byte i takes bits 8i to 8i+7: k0 = 0x0706050403020100 fills key[0] to key[7] with 0 to 7.
    key[i] = static_cast<unsigned char>(k0 >> (8 * i));
    key[8 + i] = static_cast<unsigned char>(k1 >> (8 * i));
  }
  std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "SIPHASH", nullptr),
                                                        EVP_MAC_free);
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx(EVP_MAC_CTX_new(mac.get()), EVP_MAC_CTX_free);
  size_t size = 16;
  // OpenSSL's default is SipHash-2-4, so both round counts have to be set, and the size of 16 asks
  // for the 128-bit result. The parameters hold pointers to these locals, which must live until
  // the init call.
  unsigned int c_rounds = 1, d_rounds = 3;
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
                               OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &c_rounds),
                               OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &d_rounds), OSSL_PARAM_END};
  unsigned char out[16];
  size_t out_len = 0;
  if (!ctx || !EVP_MAC_init(ctx.get(), key, sizeof key, params) ||
      !EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(msg.data()), msg.size()) ||
      !EVP_MAC_final(ctx.get(), out, &out_len, sizeof out) || out_len != 16) {
    // This text has 14 characters, so it cannot equal a 16-byte digest, and a failure in OpenSSL
    // shows up as a mismatch in the comparison.
    return "openssl failed";
  }
  return std::string(reinterpret_cast<const char*>(out), 16);
}

// Our hash in the same byte form: h1 then h2, little-endian.
std::string our_siphash13_128(uint64_t k0, uint64_t k1, std::string_view msg) {
  const SipHash128 h = siphash13_128(k0, k1, msg);
  std::string out;
  for (uint64_t half : {h.h1, h.h2}) {
    // The cast keeps the low byte of the shifted half, giving the least significant byte first
    // whatever the machine's byte order.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(half >> (8 * i)));
  }
  return out;
}

// SipHash reads blocks of 8 bytes and handles the rest apart. Lengths 0 to 40 cover each remainder
// from 0 to 7 at least five times, with zero to five full blocks before it.
TEST(SipHash, MatchesOpenSslForEveryTailLength) {
  // The second pair has a zero k0 and, as k1, the same number that the next test uses as its table
  // key.
  const std::pair<uint64_t, uint64_t> keys[] = {
      {0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL}, {0, 0xd6a93334aeb97f8dULL}, {~0ULL, 0}};
  std::string msg;
  for (int n = 0; n <= 40; ++n) {
    for (const auto& [k0, k1] : keys) {
      EXPECT_EQ(our_siphash13_128(k0, k1, msg), openssl_siphash13_128(k0, k1, msg)) << "length " << n;
    }
    // The message grows after the comparisons, so its length equals n while they run. The first
    // bytes have the high bit set (0x80, 0x87, ...), which would expose sign extension of char; at
    // n = 19 the sum is 261 and wraps to 0x05.
    msg.push_back(static_cast<char>(n * 7 + 0x80));
  }
}

// The shipped layout: key, displacements and the 17 paths in slot order.
TEST(AssetLookup, ShippedKeyPutsEveryPathInItsSlot) {
  static constexpr Displacement kDisplacements[] = {{1, 0}, {6, 5}, {0, 9}, {2, 13}};
  static constexpr std::string_view kPaths[] = {
      "/assets/js/utils-DScsFlJJ.js",
      "/splashscreen.html",
      "/assets/js/index-kymEeaAY.js",
      "/fonts/cour.ttf",
      "/fonts/EliteMathRegular.ttf",
      "/assets/js/konva-LCQmj2By.js",
      "/assets/js/vendor-Bwuljjti.js",
      "/fonts/Oswald-Light.ttf",
      "/index.html",
      "/assets/css/index-DmwuqIQO.css",
      "/icon.png",
      "/fonts/ProductSans-Light.ttf",
      "/assets/js/purify.es-h52jTgpa.js",
      "/fonts/Manrope-Light.ttf",
      "/logo.png",
      "/assets/js/index.es-Cjy1Ge95.js",
      "/assets/js/html2canvas.esm-C4tBoHcR.js",
  };
  // All values are zero on purpose: a slot is recognised by the address of its byte, not by its
  // content.
  static const uint8_t kByte[17] = {};
  std::vector<AssetEntry> entries;
  for (size_t slot = 0; slot < std::size(kPaths); ++slot) {
    entries.push_back({kPaths[slot], std::span<const uint8_t>(&kByte[slot], 1)});
  }
  AssetTable table{0xd6a93334aeb97f8dULL, kDisplacements, entries, {}, {}};

  for (size_t slot = 0; slot < std::size(kPaths); ++slot) {
    // The slot is checked on its own first, so that a wrong hash can be told from a wrong lookup.
    EXPECT_EQ(perfect_hash_slot(perfect_hash_parts(table.key, kPaths[slot]), kDisplacements, 17), slot)
        << kPaths[slot];
    const auto found = lookup_asset(table, kPaths[slot]);
    ASSERT_TRUE(found) << kPaths[slot];
    // Comparing addresses proves that the lookup returned the view stored for this very slot.
    EXPECT_EQ(found->data(), &kByte[slot]) << kPaths[slot];
  }
  // All 17 slots are taken, so an absent path still lands on some entry. The lookup has to compare
  // the whole path, including letter case and the leading slash, to refuse these.
  for (std::string_view absent : {"/", "", "/index.htm", "/Index.html", "index.html", "/favicon.ico"}) {
    EXPECT_FALSE(lookup_asset(table, absent)) << absent;
  }
}

using testing::read_file;

// "'sha256-" + Base64 of the digest + "'".
std::string sha256_source(const std::string& bytes) {
  unsigned char digest[32];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
  // 32 bytes make 11 groups of 4 characters, 44 in all, and EVP_EncodeBlock adds a terminating
  // zero, hence 45.
  unsigned char b64[45];
  EVP_EncodeBlock(b64, digest, 32);
  return "'sha256-" + std::string(reinterpret_cast<const char*>(b64), 44) + "'";
}

// Walks the build output on disk and requires the embedded table to hold exactly those files: each
// is found, has an entry of its own and decompresses to the same bytes. The script files met on
// the way give the hashes that the table and its pages are then compared with.
TEST(EmbeddedAssets, EveryBuildOutputFileRoundTrips) {
  const AssetTable& table = embedded_asset_table();
  const fs::path dist = VORPIN_DIST_DIR;
  // Entries already claimed by a file, by their index in the table.
  std::set<size_t> slots;
  std::map<std::string, std::string> scripts;  // path -> expected hash, in path order
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    ++files;
    std::string path(1, '/');  // appended, not "/" + ...: GCC 12 at -O3 warns of overlap (-Wrestrict) there
    path += e.path().lexically_relative(dist).generic_string();
    const std::string bytes = read_file(e.path());
    SCOPED_TRACE(path);

    const auto stored = lookup_asset(table, path);
    ASSERT_TRUE(stored);
    // The lookup gives only the stored bytes, so the entry is found again by their address.
    const size_t slot = static_cast<size_t>(
        std::find_if(table.entries.begin(), table.entries.end(),
                     [&](const AssetEntry& a) { return a.stored.data() == stored->data(); }) -
        table.entries.begin());
    // The insertion fails if two files share one entry.
    EXPECT_TRUE(slots.insert(slot).second);
    // Must stop the test here, as the next check reads the first byte.
    ASSERT_FALSE(stored->empty());
    // A Brotli stream begins with its window size; the low four bits 1011 stand for 22.
    EXPECT_EQ((*stored)[0] & 0x0f, 0x0b) << "window is not 22 bits";

    auto file = get_asset(table, path);
    ASSERT_TRUE(file) << file.error();
    // Two levels are checked: the result may be an error, and a result without an error may still
    // hold no file.
    ASSERT_TRUE(file.value());
    // A plain boolean check keeps whole file contents out of the failure message.
    EXPECT_TRUE(file.value()->bytes == bytes);

    // Images are stored verbatim between 3 bytes of header and 1 of trailer.
    if (path.ends_with(".png") && bytes.size() <= 65536) {
      EXPECT_EQ(stored->size(), bytes.size() + 4);
      EXPECT_TRUE(as_text(stored->subspan(3, bytes.size())) == bytes);
    }
    // The map sorts by path, so the expected order does not depend on the order in which the
    // directory is walked.
    if (path.ends_with(".js")) scripts[path] = sha256_source(bytes);
  }
  // Without this an empty output directory would pass the loop without checking anything.
  EXPECT_GT(files, 0u);
  // Together with the distinct entries above, equal counts leave no entry without a file.
  EXPECT_EQ(table.entries.size(), files);

  std::vector<std::string> expected, actual;
  for (const auto& [path, hash] : scripts) expected.push_back(hash);
  for (const ScriptHash& h : table.script_hashes) {
    EXPECT_EQ(h.kind, ScriptHash::Kind::script);
    actual.emplace_back(h.text);
  }
  // Comparing the vectors checks order as well as content: one hash for each script file, sorted
  // by path.
  EXPECT_EQ(actual, expected);

  // Each page's own hashes follow: its inline scripts, then its inline styles.
  for (const std::string page_path : {"/index.html", "/splashscreen.html"}) {
    SCOPED_TRACE(page_path);
    // The leading slash must go: joining a path with an absolute one would discard `dist`.
    const std::string html = read_file(dist / page_path.substr(1));
    // A page's list starts with the hashes of all script files, and its own are appended.
    std::vector<std::string> page_expected = expected;
    std::vector<ScriptHash::Kind> kinds(expected.size(), ScriptHash::Kind::script);
    for (const auto& [tag, kind] : {std::pair{"script", ScriptHash::Kind::script}, {"style", ScriptHash::Kind::style}}) {
      // `[\s\S]` also matches line breaks, which `.` does not, and the lazy `*?` stops at the
      // first closing tag, so two elements are not merged into one. Tags with attributes, such as
      // a script with a src, do not match.
      const std::regex inline_element(std::string("<") + tag + ">([\\s\\S]*?)</" + tag + ">");
      for (std::sregex_iterator m(html.begin(), html.end(), inline_element), end; m != end; ++m) {
        // Group 1 is the text between the tags; the hash covers every byte of it, white space
        // included.
        page_expected.push_back(sha256_source((*m)[1].str()));
        kinds.push_back(kind);
      }
    }
    EXPECT_GT(page_expected.size(), expected.size()) << "the page has no inline script";
    std::vector<std::string> page;
    std::vector<ScriptHash::Kind> page_kinds;
    for (const ScriptHash& h : hashes_for_page(table, page_path)) {
      page.emplace_back(h.text);
      page_kinds.push_back(h.kind);
    }
    EXPECT_EQ(page, page_expected);
    EXPECT_EQ(page_kinds, kinds);
  }
  std::vector<std::string> other;
  // A path without hashes of its own still gets those of the script files.
  for (const ScriptHash& h : hashes_for_page(table, "/assets/none.html")) other.emplace_back(h.text);
  EXPECT_EQ(other, expected);

  for (std::string_view absent : {"/", "", "/nothing.js", "/index.htm", "index.html", "/INDEX.HTML"}) {
    EXPECT_FALSE(lookup_asset(table, absent)) << absent;
  }
  // One slash and 4096 letters: an overlong path has to come back as not found.
  std::string long_path(4097, 'a');
  long_path[0] = '/';
  EXPECT_FALSE(lookup_asset(table, long_path));
}

// A small table built in the test: files compressed here, some damaged, laid
// out with one displacement pair in a table four times their number (empty
// slots hold a path that no key equals).
class TestTable {
 public:
  // `truncated` cuts the compressed stream in half; `trailing_bytes` keeps it complete and puts
  // extra bytes after it.
  enum class Damage { none, truncated, trailing_bytes };
  struct File {
    std::string path;
    std::string bytes;
    Damage damage = Damage::none;
  };

  // Compresses all files first, then tries keys 1, 2, 3 and so on until each path has a slot to
  // itself. The paths must be distinct, as two equal ones clash under every key and the search
  // would not end.
  explicit TestTable(std::vector<File> files) : files_(std::move(files)) {
    for (File& f : files_) {
      std::string out(BrotliEncoderMaxCompressedSize(f.bytes.size()), '\0');
      // Holds the buffer's capacity on the way in and the number of bytes written on the way out.
      size_t size = out.size();
      BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, f.bytes.size(),
                            reinterpret_cast<const uint8_t*>(f.bytes.data()), &size,
                            reinterpret_cast<uint8_t*>(out.data()));
      out.resize(size);
      if (f.damage == Damage::truncated) out.resize(out.size() / 2);
      if (f.damage == Damage::trailing_bytes) out += "xyz";
      // Finished before entries are made: these point into the strings, and a growing vector could
      // move the bytes of short ones.
      stored_.push_back(std::move(out));
    }
    // Three of four slots stay empty, which makes a key without clashes quick to find.
    const uint32_t slots = static_cast<uint32_t>(4 * files_.size());
    for (uint64_t key = 1;; ++key) {
      std::vector<AssetEntry> entries(slots);
      bool clash = false;
      for (size_t i = 0; i < files_.size() && !clash; ++i) {
        const uint32_t s = perfect_hash_slot(perfect_hash_parts(key, files_[i].path), kNoDisplacement, slots);
        // An entry with a path is taken, so the files' own paths must not be empty.
        clash = !entries[s].path.empty();
        const auto& st = stored_[i];
        // This may overwrite the earlier entry after a clash, which does no harm because the whole
        // attempt is then dropped.
        entries[s] = {files_[i].path, {reinterpret_cast<const uint8_t*>(st.data()), st.size()}};
      }
      if (clash) continue;
      // Moved into the member first, so that the table is built from entries that live as long as
      // this object.
      entries_ = std::move(entries);
      table_ = AssetTable{key, kNoDisplacement, entries_, {}, {}};
      return;
    }
  }
  const AssetTable& table() const { return table_; }
  const std::string& bytes_of(std::string_view path) const {
    // The path must be one of the files given to the constructor, since the search result is used
    // without a check.
    return std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.path == path; })->bytes;
  }

 private:
  // A single zero pair: slots are spread by the key alone, which is why the constructor searches
  // for one.
  static constexpr Displacement kNoDisplacement[] = {{0, 0}};
  std::vector<File> files_;
  std::vector<std::string> stored_;
  std::vector<AssetEntry> entries_;
  AssetTable table_;
};

// The length is given because the text contains zero bytes, and a bare literal would end at the
// first of them.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::string kTtf = std::string("\0\1\0\0\0\x0b\0\x80", 8) + "glyf";

const TestTable& serving_table() {
  // Built on the first call and shared by the cases. Some files contradict their names on purpose:
  // "/logo.svg" and "/disguised.js" hold PNG bytes, to show whether the signature or the extension
  // decides the type.
  static const TestTable t({
      {"/index.html", "<!doctype html><title>main</title>"},
      {"/splashscreen.html", "<!doctype html><title>splash</title>"},
      {"/sub/index.html", "<p>sub</p>"},
      {"/assets/js/app-Ab12Cd34.js", "console.log(1);"},
      {"/assets/css/app.css", "body{margin:0}"},
      {"/icon.png", kPng},
      {"/fonts/a.ttf", kTtf},
      {"/fonts/b.otf", std::string("OTTO\0\x0a", 6)},
      {"/logo.svg", kPng},
      {"/disguised.js", kPng},
      {"/data.json", "{}"},
      {"/doc.jsonld", "{}"},
      {"/table.csv", "a,b"},
      {"/favicon-old.ico", "ico"},
      {"/readme.txt", "text"},
      {"/blob.bin", "bin"},
      {"/style.less", "a{}"},
      {"/mod.mjs", "export {}"},
      {"/data.xyz", "unknown"},
      {"/LICENSE", "free"},
      {"/broken.js", std::string(3000, 'q') + "tail", TestTable::Damage::truncated},
      {"/extra.css", "p{}", TestTable::Damage::trailing_bytes},
  });
  return t;
}

struct ServeCase {
  std::string url;
  int status;
  std::string served;  // path whose bytes form the body, or whose stream is damaged
  std::string content_type;
  std::vector<std::string> fallbacks;  // targets named by the debug lines
};

// GoogleTest calls this to print a parameter, so a failing case is named by its URL.
void PrintTo(const ServeCase& c, std::ostream* os) { *os << c.url; }

class ServeAsset : public ::testing::TestWithParam<ServeCase> {};

// Serves one URL with debug output switched on and compares status, type, headers, body and the
// exact text on stderr. The variable is set and removed around the call, so that it does not reach
// later tests.
TEST_P(ServeAsset, AnswersWithTheRightFileAndType) {
  const ServeCase& c = GetParam();
  ::setenv(kDebugEnv, "1", 1);
  ::testing::internal::CaptureStderr();
  const AssetResponse r = serve_asset(serving_table().table(), c.url);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ::unsetenv(kDebugEnv);

  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.content_type, c.content_type);
  // No policy is passed in, so the origin header has to be the only one.
  EXPECT_EQ(r.headers, (std::vector<std::pair<std::string, std::string>>{
                           {"Access-Control-Allow-Origin", "vorpin://localhost"}}));
  if (c.status == 200) {
    EXPECT_TRUE(r.body == serving_table().bytes_of(c.served));
  } else {
    // Only the start is compared; what follows is the decoder's own reason.
    EXPECT_TRUE(r.body.starts_with("Failed to decompress asset `" + c.served + "`: ")) << r.body;
  }

  // The path the lines name: the request's path, origin and one "/" removed.
  std::string path = c.url.substr(0, c.url.find_first_of("?#"));
  if (path.starts_with(kAppOrigin)) path.erase(0, kAppOrigin.size());
  if (path.ends_with('/')) path.pop_back();
  std::string expected_log;
  for (const std::string& to : c.fallbacks)
    expected_log += "Asset `" + path + "` not found; fallback to " + to + "\n";
  // Exact equality also fails on missing, reordered or additional lines.
  EXPECT_EQ(log, expected_log);
}

// The targets of a path that matches nothing, in the order tried: "/favicon.ico" gives
// "/favicon.ico.html", "/favicon.ico/index.html" and "index.html", the last without a slash as the
// log writes it.
std::vector<std::string> all_fallbacks(const std::string& path) {
  return {path + ".html", path + "/index.html", "index.html"};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ServeAsset,
    ::testing::Values(
        // The root: neither "/" nor "/.html", then "/index.html".
        ServeCase{"vorpin://localhost/", 200, "/index.html", "text/html", {".html", "/index.html"}},
        ServeCase{"vorpin://localhost", 200, "/index.html", "text/html", {".html", "/index.html"}},
        ServeCase{"vorpin://localhost/index.html", 200, "/index.html", "text/html", {}},
        ServeCase{"vorpin://localhost/index.html?lang=de#top", 200, "/index.html", "text/html", {}},
        ServeCase{"vorpin://localhost/splashscreen", 200, "/splashscreen.html", "text/html", {"/splashscreen.html"}},
        ServeCase{"vorpin://localhost/splashscreen.html/", 200, "/splashscreen.html", "text/html", {}},
        ServeCase{"vorpin://localhost/sub/", 200, "/sub/index.html", "text/html", {"/sub.html", "/sub/index.html"}},
        ServeCase{"vorpin://localhost/favicon.ico", 200, "/index.html", "text/html", all_fallbacks("/favicon.ico")},
        ServeCase{"vorpin://localhost/Index.html", 200, "/index.html", "text/html", all_fallbacks("/Index.html")},
        ServeCase{"vorpin://localhost/assets/../index.html", 200, "/index.html", "text/html", all_fallbacks("/assets/../index.html")},
        ServeCase{"vorpin://localhost/assets\\js\\app-Ab12Cd34.js", 200, "/assets/js/app-Ab12Cd34.js", "text/javascript", {}},
        ServeCase{"vorpin://localhost//assets//css/app.css?v=2", 200, "/assets/css/app.css", "text/css", {}},
        // Signature before extension, except for SVG.
        ServeCase{"vorpin://localhost/icon.png", 200, "/icon.png", "image/png", {}},
        ServeCase{"vorpin://localhost/fonts/a.ttf", 200, "/fonts/a.ttf", "application/font-sfnt", {}},
        ServeCase{"vorpin://localhost/fonts/b.otf", 200, "/fonts/b.otf", "application/font-sfnt", {}},
        ServeCase{"vorpin://localhost/disguised.js", 200, "/disguised.js", "image/png", {}},
        ServeCase{"vorpin://localhost/logo.svg", 200, "/logo.svg", "image/svg+xml", {}},
        // The extension table, an unknown extension and none.
        ServeCase{"vorpin://localhost/data.json", 200, "/data.json", "application/json", {}},
        ServeCase{"vorpin://localhost/doc.jsonld", 200, "/doc.jsonld", "application/ld+json", {}},
        ServeCase{"vorpin://localhost/table.csv", 200, "/table.csv", "text/csv", {}},
        ServeCase{"vorpin://localhost/favicon-old.ico", 200, "/favicon-old.ico", "image/vnd.microsoft.icon", {}},
        ServeCase{"vorpin://localhost/readme.txt", 200, "/readme.txt", "text/plain", {}},
        ServeCase{"vorpin://localhost/blob.bin", 200, "/blob.bin", "application/octet-stream", {}},
        ServeCase{"vorpin://localhost/style.less", 200, "/style.less", "text/css", {}},
        ServeCase{"vorpin://localhost/mod.mjs", 200, "/mod.mjs", "text/javascript", {}},
        ServeCase{"vorpin://localhost/data.xyz", 200, "/data.xyz", "text/html", {}},
        ServeCase{"vorpin://localhost/LICENSE", 200, "/LICENSE", "application/octet-stream", {}},
        // Damaged streams.
        ServeCase{"vorpin://localhost/broken.js", 500, "/broken.js", "text/plain", {}},
        ServeCase{"vorpin://localhost/extra.css", 500, "/extra.css", "text/plain", {}}));
// clang-format on

TEST(ServeAssetTable, WithoutIndexPageAnswers500) {
  // The last fallback can fail in two ways: the index page is there but damaged, or the table has
  // no entries at all. Both have to end in a 500 with a text body.
  const TestTable damaged_index({{"/index.html", "<p>x</p>", TestTable::Damage::truncated}});
  const AssetTable empty{};
  for (const AssetTable* t : {&damaged_index.table(), &empty}) {
    const AssetResponse r = serve_asset(*t, "vorpin://localhost/missing");
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.content_type, "text/plain");
    EXPECT_FALSE(r.body.empty());
    EXPECT_EQ(r.headers.size(), 1u);
  }
}

TEST(ServeAssetTable, FallbackLinesOnlyWithDebugSet) {
  ::unsetenv(kDebugEnv);
  ::testing::internal::CaptureStderr();
  // This URL goes through three fallbacks in the cases above, so an empty log here is due to the
  // unset variable.
  const AssetResponse r = serve_asset(serving_table().table(), "vorpin://localhost/favicon.ico");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(r.status, 200);
}

// The configured policy reaches the pages as a header, completed with the
// page's hashes and a fresh nonce; other files carry none.
TEST(ServeAssetPolicy, PagesCarryTheCompletedPolicy) {
  const AssetTable& table = embedded_asset_table();
  const std::optional<std::string> policy = build_app_context().config.content_security_policy;
  // The loops below need a configured policy, so the test stops here without one.
  ASSERT_TRUE(policy);
  // 32 lower-case hex digits, the written form of 16 bytes.
  const std::regex nonce("'nonce-[0-9a-f]{32}'");
  std::set<std::string> nonces;
  for (const char* page : {"/index.html", "/splashscreen.html"}) {
    SCOPED_TRACE(page);
    std::string scripts, styles;
    for (const ScriptHash& h : hashes_for_page(table, page)) {
      (h.kind == ScriptHash::Kind::style ? styles : scripts) += " " + std::string(h.text);
    }
    // Each page is requested twice, to see that the nonce changes between requests for the same
    // page.
    for (int request = 0; request < 2; ++request) {
      const AssetResponse r = serve_asset(table, std::string("vorpin://localhost") + page, policy);
      // Stops before headers[1] is read if the policy header is missing.
      ASSERT_EQ(r.headers.size(), 2u);
      EXPECT_EQ(r.headers[1].first, "Content-Security-Policy");
      std::smatch m;
      ASSERT_TRUE(std::regex_search(r.headers[1].second, m, nonce)) << r.headers[1].second;
      nonces.insert(m.str());
      const std::string n = m.str();
      // Within a directive the order is the configured sources, the page's hashes, then the nonce.
      // Both directives carry the same nonce, and the others stay as configured.
      EXPECT_EQ(r.headers[1].second,
                "default-src 'self'; script-src 'self'" + scripts + " " + n + "; style-src 'self'" + styles + " " + n +
                    "; img-src 'self' data: blob:; font-src 'self' data: blob:; connect-src 'self' vorpin://localhost; "
                    "media-src 'self' data: blob:; object-src 'none'; base-uri 'self'; form-action 'self'");
    }
  }
  // Two pages with two requests each make four nonces; the set would be smaller if one came back.
  EXPECT_EQ(nonces.size(), 4u) << "a nonce was served twice";
  for (const char* other : {"vorpin://localhost/icon.png", "vorpin://localhost/fonts/cour.ttf"}) {
    // The policy is passed here too, so its absence from the reply comes from the file not being a
    // page.
    const AssetResponse r = serve_asset(table, other, policy);
    EXPECT_EQ(r.headers, (std::vector<std::pair<std::string, std::string>>{
                             {"Access-Control-Allow-Origin", "vorpin://localhost"}}))
        << other;
  }
}

TEST(ContentPolicy, CompletesOrAddsTheTwoDirectives) {
  const ScriptHash hashes[] = {{ScriptHash::Kind::script, "'sha256-A'"}, {ScriptHash::Kind::style, "'sha256-B'"}};
  // Blanks around directives are trimmed and the empty one between ";;" is dropped. The existing
  // script-src is completed in place, while the missing style-src is added at the end, starting
  // from 'self' and not from the 'none' of default-src. Each takes only the hash of its own kind.
  EXPECT_EQ(complete_policy(" default-src 'none' ;script-src 'self';; img-src data:", hashes, "N"),
            "default-src 'none'; script-src 'self' 'sha256-A' 'nonce-N'; img-src data:; "
            "style-src 'self' 'sha256-B' 'nonce-N'");
}

}  // namespace
}  // namespace vorpin
