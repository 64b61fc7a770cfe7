// Records of the label commands: the arguments the page sends, with their
// readers, and the results it receives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/json_args.h"
#include "base/result.h"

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

// A whole stored label, all twelve columns in table order.
struct StoredLabel {
  int64_t id = 0;
  std::string name;
  std::string description;
  std::string key;
  double width = 0;   // mm
  double height = 0;  // mm
  std::string shape_type;
  double margin = 0;  // mm
  std::string content;
  std::string thumbnail;
  std::string created_at;
  std::string updated_at;

  bool operator==(const StoredLabel&) const = default;
};

// One line of the saved-label list.
struct LabelSummary {
  int64_t id = 0;
  std::string name;
  std::string description;
  std::string key;
  double width = 0;   // mm
  double height = 0;  // mm
  std::string thumbnail;
  std::string updated_at;
};

// One page of the list and the number of all labels that match the search.
struct LabelPage {
  std::vector<LabelSummary> rows;
  int64_t total = 0;
};

// The design part of a label.
struct LabelContentRow {
  std::string name;
  std::string description;
  std::string key;
  double width = 0;   // mm
  double height = 0;  // mm
  std::string content;
};

// Each reader takes the JSON value of the record (object or array form) and
// returns the record or the JSON reader's reason text.
Result<SaveLabelArgs> read_save_label_args(const json& value);
Result<UpdateLabelArgs> read_update_label_args(const json& value);
Result<ListLabelsArgs> read_list_labels_args(const json& value);

}  // namespace vorpin
