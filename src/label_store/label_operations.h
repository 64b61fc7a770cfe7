// The six label operations. Each opens its own connection, runs its
// statements with bound parameters and closes the connection before it
// returns; the error texts are the ones the label commands answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "label_store/records.h"
#include "base/result.h"

namespace vorpin {

inline constexpr const char* kInvalidKeyText = "Invalid key: must be 10 ASCII characters";
inline constexpr const char* kLabelNotFoundText = "Label not found";

// Inserts a new label and returns its row id. The key is checked before the
// database is opened.
Result<int64_t> db_insert_label(SaveLabelArgs args);

// One page of the labels whose name or description is LIKE the search
// pattern, newest first, with the number of all matches.
Result<LabelPage> db_list_labels(ListLabelsArgs args);

// The design part of the label with this row id.
Result<LabelContentRow> db_get_label(int64_t id);

// The whole label with this key.
Result<StoredLabel> db_get_label_by_key(std::string key);

// Rewrites everything of a stored label but its id, key and created_at.
Status db_update_label(UpdateLabelArgs args);

// Deletes the label with this row id; an id no row has is not an error.
Status db_delete_label(int64_t id);

// The LIKE pattern of a list keyword: none without a keyword or when nothing
// is left after trimming Unicode white space, else "%" + trimmed + "%". The
// keyword's own % and _ stay wildcards.
std::optional<std::string> label_search_pattern(const std::optional<std::string>& keyword);

// True for a key of exactly 10 bytes, each below 0x80.
bool is_valid_label_key(const std::string& key);

}  // namespace vorpin
