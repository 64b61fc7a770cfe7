// Reading the label results from the current row of their statements, by
// column position.
#pragma once

#include <sqlite3.h>

#include "label_store/records.h"
#include "base/result.h"

namespace vorpin {

// A row of the list query: id, name, description, key, width, height,
// thumbnail, updated_at. A NULL description reads as the empty text.
Result<LabelSummary> map_label_summary(sqlite3_stmt* row);

// A row of the query by key: the twelve columns in table order. An unreadable
// shape_type reads as "rectangle" and an unreadable margin as 0.0.
Result<StoredLabel> read_stored_label(sqlite3_stmt* row);

// A row of the query by id: name, description, key, width, height, content.
Result<LabelContentRow> read_label_content_row(sqlite3_stmt* row);

}  // namespace vorpin
