// Helpers of the label store tests: a data folder of its own per test, plain
// SQL on the database file for fixtures and checks, and running programs.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "label_store/records.h"
#include "process_run.h"
#include "test_support.h"

extern char** environ;

namespace vorpin::testing {

// Sets or clears an environment variable for the guard's lifetime.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The bytes of a file ("<folder>" for a folder).
inline std::string file_bytes(const std::filesystem::path& path) {
  return std::filesystem::is_directory(path) ? "<folder>" : read_file(path);
}

// A plain connection to a database file for fixtures and checks, with no
// part of the store in between.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs statements; a failure fails the test.
  void exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (message ? message : "?");
    }
    sqlite3_free(message);
  }

  // The rows of a query, each as its columns' texts joined by '|' (NULL as
  // "<null>"), rows joined by '\n'.
  std::string query(const std::string& sql) { return query_on(db_, sql); }

  // The same on any connection.
  static std::string query_on(sqlite3* db, const std::string& sql) {
    std::string out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
      return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!out.empty()) out += '\n';
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i) out += '|';
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        out += text ? std::string(text, sqlite3_column_bytes(stmt, i)) : "<null>";
      }
    }
    sqlite3_finalize(stmt);
    return out;
  }

  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A test with APPDATA pointing at a fresh temporary folder.
class LabelStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path data_folder() const { return dir_.path() / "Vorpin"; }
  std::filesystem::path db_path() const { return data_folder() / "data.db"; }

  // Every row of the label table, for before/after comparisons.
  std::string all_rows() {
    RawDb db(db_path());
    return db.query("SELECT * FROM labels ORDER BY id");
  }

  TempDir dir_;
  EnvVar appdata_{"APPDATA", dir_.path().c_str()};
};

// A label to save, with a key of its own.
inline SaveLabelArgs sample_label(const std::string& key, const std::string& name = "Sample") {
  SaveLabelArgs a;
  a.name = name;
  a.description = "description of " + name;
  a.key = key;
  a.width = 50;
  a.height = 30;
  a.shape_type = "rectangle";
  a.margin = 2;
  a.content = R"({"attrs":{},"className":"Stage","children":[]})";
  a.thumbnail = "data:image/png;base64,AAAA";
  return a;
}

}  // namespace vorpin::testing
