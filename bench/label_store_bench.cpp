// Figures of the label store on a real database file: listing with a keyword
// over 10,000 labels with 20 KB contents and thumbnails, and saving a 200 KB
// design. Prints the median of repeated runs; not a test.
//
//   label_store_bench [RUNS]   (default 25)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dispatch/dispatch.h"
#include "label_store/database.h"
#include "label_store/label_operations.h"
#include "label_store/sqlite_db.h"
#include "label_store/timestamp.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLabels = 10'000;
constexpr size_t kContentBytes = 20 * 1024;
constexpr size_t kThumbnailBytes = 20 * 1024;
constexpr size_t kDesignBytes = 200 * 1024;
constexpr int kMatchEvery = 50;  // every 50th label is a "Shoebox": 200 matches

// Filler text of a given size that varies with the seed.
std::string filler(size_t bytes, int seed) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text(bytes, 'A');
  uint32_t state = 2166136261u ^ static_cast<uint32_t>(seed);
  for (char& c : text) {
    state = state * 1664525u + 1013904223u;
    c = alphabet[(state >> 24) & 63];
  }
  return text;
}

// Median, smallest and largest of the times of `runs` calls, in milliseconds.
void report(const char* what, int runs, const std::function<bool(int)>& once) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (!once(i)) {
      std::printf("%-58s failed\n", what);
      return;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  std::printf("%-58s median %8.3f ms  (min %8.3f, max %8.3f, %d runs)\n", what, median, ms.front(), ms.back(), runs);
}

// Fills the store in one transaction; the figures are of the reads and writes after.
bool fill(int count) {
  auto db = vorpin::db_open();
  if (!db) {
    std::fprintf(stderr, "open: %s\n", db.error().c_str());
    return false;
  }
  sqlite3* c = db.value().get();
  if (!vorpin::execute(c, "BEGIN")) return false;
  auto insert = vorpin::prepare(
      c,
      "INSERT INTO labels (name, description, key, width, height, shape_type, margin, content, thumbnail, "
      "created_at, updated_at) VALUES (?1, ?2, ?3, 50.0, 30.0, 'rectangle', 0.0, ?4, ?5, ?6, ?6)");
  if (!insert) return false;
  const std::string thumbnail = "data:image/png;base64," + filler(kThumbnailBytes, 7);
  const auto base = std::chrono::sys_days{std::chrono::year{2025} / 1 / 1};
  for (int i = 0; i < count; ++i) {
    const std::string name = (i % kMatchEvery == 0 ? "Shoebox " : "Parcel ") + std::to_string(i);
    const std::string description = "Text of label " + std::to_string(i) + " with a few words in it";
    char key[16];
    std::snprintf(key, sizeof key, "F%09d", i);
    const std::string content = filler(kContentBytes, i);
    const std::string when = vorpin::format_storage_timestamp(base + std::chrono::seconds(i) + std::chrono::nanoseconds(123456700));
    const vorpin::SqlValue values[] = {std::string_view(name), std::string_view(description), std::string_view(key),
                                       std::string_view(content), std::string_view(thumbnail), std::string_view(when)};
    sqlite3_reset(insert.value().get());
    if (!vorpin::bind_all(insert.value().get(), values) || !vorpin::step(insert.value().get())) {
      std::fprintf(stderr, "fill: %s\n", vorpin::sqlite_message(c).c_str());
      return false;
    }
  }
  return vorpin::execute(c, "COMMIT").ok();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
  std::string folder_template = (std::filesystem::temp_directory_path() / "vorpin-bench-XXXXXX").string();
  if (!::mkdtemp(folder_template.data())) return 1;
  const std::filesystem::path folder = folder_template;
  ::setenv("APPDATA", folder.c_str(), 1);

  const auto fill_start = Clock::now();
  if (!fill(kLabels)) return 1;
  std::printf("filled %d labels (%zu KB content + %zu KB thumbnail each) in %.1f s; file %.1f MB\n", kLabels,
              kContentBytes / 1024, kThumbnailBytes / 1024,
              std::chrono::duration<double>(Clock::now() - fill_start).count(),
              std::filesystem::file_size(folder / "Vorpin" / "data.db") / 1e6);

  report("db_list_labels keyword \"shoebox\", offset 0, limit 16", runs, [](int) {
    auto page = vorpin::db_list_labels({"shoebox", 0, 16});
    return page.ok() && page.value().total == kLabels / kMatchEvery && page.value().rows.size() == 16;
  });
  report("db_list_labels keyword \"shoebox\", offset 160, limit 16", runs, [](int) {
    auto page = vorpin::db_list_labels({"shoebox", 160, 16});
    return page.ok() && page.value().rows.size() == 16;
  });
  report("db_list_labels keyword matching nothing", runs, [](int) {
    auto page = vorpin::db_list_labels({"no such words", 0, 16});
    return page.ok() && page.value().total == 0;
  });
  report("db_list_labels no keyword, offset 0, limit 16", runs, [](int) {
    auto page = vorpin::db_list_labels({std::nullopt, 0, 16});
    return page.ok() && page.value().total == kLabels;
  });

  // Through the command, reply text included, as the page receives it.
  vorpin::HeadlessApp app;
  vorpin::SetupState setup;
  vorpin::Runtime runtime(1, 1);
  vorpin::PlatformServices services{};
  vorpin::CommandEnv env{app, setup, runtime, services};
  const vorpin::json list_body = vorpin::json::parse(R"({"args":{"keyword":"shoebox","offset":0,"limit":16}})");
  size_t reply_bytes = 0;
  report("list_labels command with keyword (reply text written)", runs, [&](int) {
    bool ok = false;
    vorpin::dispatch_command({"list_labels", vorpin::CallBody::from_json(list_body), "main",
                              [&](bool replied_ok, std::string text) {
                                ok = replied_ok;
                                reply_bytes = text.size();
                              }},
                             env);
    return ok;
  });
  std::printf("%-58s %zu bytes\n", "  reply size", reply_bytes);

  const std::string design = filler(kDesignBytes, 99);
  const std::string thumbnail = "data:image/png;base64," + filler(kThumbnailBytes, 5);
  report("db_insert_label of a 200 KB design (into 10,000 labels)", runs, [&](int i) {
    vorpin::SaveLabelArgs a;
    a.name = "Saved " + std::to_string(i);
    a.description = "bench";
    char key[16];
    std::snprintf(key, sizeof key, "S%09d", i);
    a.key = key;
    a.width = 50;
    a.height = 30;
    a.shape_type = "rectangle";
    a.content = design;
    a.thumbnail = thumbnail;
    return vorpin::db_insert_label(std::move(a)).ok();
  });
  report("db_open alone (folder check, open, schema check)", runs, [](int) { return vorpin::db_open().ok(); });

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
