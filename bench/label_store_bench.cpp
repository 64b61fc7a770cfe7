// Figures of the label store on a real database file: listing with a keyword
// over 10,000 and over 100,000 labels with 20 KB contents and thumbnails,
// each beside its floor, one SQLite connection kept open running the same
// two queries (prepared once, every column of the rows read), and saving a
// 200 KB design. Prints the median of repeated runs; not a test.
//
//   label_store_bench [RUNS]   (default 25; half as many at 100,000 labels)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "dispatch/dispatch.h"
#include "label_store/database.h"
#include "label_store/label_operations.h"
#include "label_store/sqlite_db.h"
#include "label_store/timestamp.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLabelCounts[] = {10'000, 100'000};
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

// Prints the median, smallest and largest of times in milliseconds;
// returns the median.
double print_times(const std::string& what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  std::printf("%-62s median %8.3f ms  (min %8.3f, max %8.3f, %zu runs)\n", what.c_str(), median, ms.front(), ms.back(),
              ms.size());
  return median;
}

// Median, smallest and largest of the times of `runs` calls, in
// milliseconds; returns the median (0 when a call failed).
double report(const std::string& what, int runs, const std::function<bool(int)>& once) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (!once(i)) {
      std::printf("%-62s failed\n", what.c_str());
      return 0;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return print_times(what, std::move(ms));
}

// The floor of a listing: one connection of its own, opened once, and the
// store's two queries prepared once, bound and stepped through every call,
// each column of the page's rows copied out.
class KeptOpenListing {
 public:
  explicit KeptOpenListing(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
    sqlite3_prepare_v3(db_, "SELECT COUNT(*) FROM labels WHERE ?1 IS NULL OR name LIKE ?1 OR description LIKE ?1", -1,
                       SQLITE_PREPARE_PERSISTENT, &count_, nullptr);
    sqlite3_prepare_v3(db_,
                       "SELECT id, name, description, key, width, height, thumbnail, updated_at FROM labels WHERE ?1 "
                       "IS NULL OR name LIKE ?1 OR description LIKE ?1 ORDER BY julianday(updated_at) DESC, id DESC "
                       "LIMIT ?2 OFFSET ?3",
                       -1, SQLITE_PREPARE_PERSISTENT, &page_, nullptr);
  }
  ~KeptOpenListing() {
    sqlite3_finalize(count_);
    sqlite3_finalize(page_);
    sqlite3_close(db_);
  }
  KeptOpenListing(const KeptOpenListing&) = delete;
  KeptOpenListing& operator=(const KeptOpenListing&) = delete;

  // The total and the rows of one page, as the store's listing gives them.
  bool list(const std::optional<std::string>& pattern, int offset, int limit, int64_t& total, size_t& rows) {
    if (!count_ || !page_) return false;
    sqlite3_reset(count_);
    bind_pattern(count_, pattern);
    if (sqlite3_step(count_) != SQLITE_ROW) return false;
    total = sqlite3_column_int64(count_, 0);
    sqlite3_reset(page_);
    bind_pattern(page_, pattern);
    sqlite3_bind_int(page_, 2, limit);
    sqlite3_bind_int(page_, 3, offset);
    rows = 0;
    int step = 0;
    while ((step = sqlite3_step(page_)) == SQLITE_ROW) {
      kept_.id = sqlite3_column_int64(page_, 0);
      for (int text_column : {1, 2, 3, 6, 7}) kept_.texts[rows % 2].assign(text(text_column));
      kept_.width = sqlite3_column_double(page_, 4);
      kept_.height = sqlite3_column_double(page_, 5);
      ++rows;
    }
    return step == SQLITE_DONE;
  }

 private:
  static void bind_pattern(sqlite3_stmt* stmt, const std::optional<std::string>& pattern) {
    if (pattern) sqlite3_bind_text(stmt, 1, pattern->data(), static_cast<int>(pattern->size()), SQLITE_STATIC);
    else sqlite3_bind_null(stmt, 1);
  }
  std::string_view text(int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(page_, column));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(page_, column))) : std::string_view();
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* page_ = nullptr;
  struct {
    int64_t id = 0;
    std::string texts[2];
    double width = 0, height = 0;
  } kept_;
};

// Adds labels `from` to `to` - 1 in one transaction; the figures are of the
// reads and writes after.
bool fill(int from, int to) {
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
  for (int i = from; i < to; ++i) {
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

// The listing through the command, and the save and open figures, over the
// labels there are.
bool command_and_save_figures(int runs) {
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

  return true;
}

// The listings over `labels` labels and `saved` saved by the figures of a
// save, each beside its kept-open floor.
void list_figures(int labels, int saved, int runs, const std::filesystem::path& file) {
  KeptOpenListing floor(file);
  struct Listing {
    const char* what;
    std::optional<std::string> keyword;
    int offset;
    int64_t total;
  };
  const Listing listings[] = {
      {"keyword \"shoebox\", offset 0, limit 16", "shoebox", 0, labels / kMatchEvery},
      {"keyword \"shoebox\", offset 160, limit 16", "shoebox", 160, labels / kMatchEvery},
      {"keyword matching nothing", "no such words", 0, 0},
      {"no keyword, offset 0, limit 16", std::nullopt, 0, labels + saved},
  };
  for (const Listing& l : listings) {
    const std::size_t rows = l.total == 0 ? 0 : 16;
    const std::optional<std::string> pattern = vorpin::label_search_pattern(l.keyword);
    // The two take turns, so that both meet the same machine.
    std::vector<double> store_ms, floor_ms;
    bool ok = true;
    for (int i = 0; i < runs && ok; ++i) {
      auto start = Clock::now();
      auto page = vorpin::db_list_labels({l.keyword, l.offset, 16});
      store_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      ok = page.ok() && page.value().total == l.total && page.value().rows.size() == rows;
      int64_t total = 0;
      size_t got = 0;
      start = Clock::now();
      ok = ok && floor.list(pattern, l.offset, 16, total, got) && total == l.total && got == rows;
      floor_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (!ok) {
      std::printf("db_list_labels %-47s failed\n", l.what);
      continue;
    }
    const double store = print_times("db_list_labels " + std::string(l.what), store_ms);
    const double kept = print_times("  floor: kept-open connection, same queries", floor_ms);
    std::printf("%-62s %8.2f\n", "  store / floor (runs taking turns)", store / kept);
  }
}

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
  std::string folder_template = (std::filesystem::temp_directory_path() / "vorpin-bench-XXXXXX").string();
  if (!::mkdtemp(folder_template.data())) return 1;
  const std::filesystem::path folder = folder_template;
  ::setenv("APPDATA", folder.c_str(), 1);

  const std::filesystem::path file = folder / "Vorpin" / "data.db";
  int filled = 0;
  int saved = 0;
  for (const int labels : kLabelCounts) {
    const int labels_runs = labels > 10'000 ? std::max(1, runs / 2) : runs;
    const auto fill_start = Clock::now();
    if (!fill(filled, labels)) return 1;
    filled = labels;
    std::printf("\n%d labels (%zu KB content + %zu KB thumbnail each), filled in %.1f s; file %.1f MB\n", labels,
                kContentBytes / 1024, kThumbnailBytes / 1024,
                std::chrono::duration<double>(Clock::now() - fill_start).count(),
                std::filesystem::file_size(file) / 1e6);
    list_figures(labels, saved, labels_runs, file);
    if (labels == kLabelCounts[0]) {
      if (!command_and_save_figures(runs)) return 1;
      saved = runs;
    }
  }

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}

