// Argument records of the label commands and their readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json_args.h"
#include "result.h"

namespace vorpin {

struct SaveLabelArgs {
  std::string name;
  std::string description;
  std::string key;
  double width = 0;   // mm
  double height = 0;  // mm
  std::string shape_type;
  double margin = 0;  // mm
  std::string content;
  std::string thumbnail;
};

struct UpdateLabelArgs {
  int64_t id = 0;
  std::string name;
  std::string description;
  double width = 0;
  double height = 0;
  std::string shape_type;
  double margin = 0;
  std::string content;
  std::string thumbnail;
};

struct ListLabelsArgs {
  std::optional<std::string> keyword;
  int64_t offset = 0;
  int64_t limit = 0;
};

// Each reader takes the JSON value of the record (object or array form) and
// returns the record or the JSON reader's reason text.
Result<SaveLabelArgs> read_save_label_args(const json& value);
Result<UpdateLabelArgs> read_update_label_args(const json& value);
Result<ListLabelsArgs> read_list_labels_args(const json& value);

}  // namespace vorpin
