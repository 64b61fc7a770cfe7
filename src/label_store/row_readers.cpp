// Reading the label results from the current row of their statements, by
// column position.
#include "label_store/row_readers.h"

#include "label_store/sqlite_db.h"

namespace vorpin {

// Stores a column read into `out`; a failure ends the row with its text.
#define VORPIN_READ(out, expr)               \
  do {                                       \
    auto read_ = (expr);                     \
    if (!read_) return Error{read_.error()}; \
    (out) = std::move(read_).value();        \
  } while (false)

// Copies the current row of a label query into a record. The caller must have stepped the
// statement onto a row; the readers neither step nor finalize it. Column numbers follow the SELECT
// lists in label_operations.cpp, so a column added or moved there must be changed here too.
// VORPIN_READ returns from the reader at the first failed column, so no partly read record gets
// out.
Result<LabelSummary> map_label_summary(sqlite3_stmt* row) {
  LabelSummary s;
  VORPIN_READ(s.id, column_i64(row, 0));
  VORPIN_READ(s.name, column_text(row, 1));
  // Read through an optional so that NULL does not fail the row: db_list_labels gives up the whole
  // page when one row fails.
  std::optional<std::string> description;
  VORPIN_READ(description, column_opt_text(row, 2));
  s.description = description.value_or("");
  VORPIN_READ(s.key, column_text(row, 3));
  VORPIN_READ(s.width, column_f64(row, 4));
  VORPIN_READ(s.height, column_f64(row, 5));
  VORPIN_READ(s.thumbnail, column_text(row, 6));
  VORPIN_READ(s.updated_at, column_text(row, 7));
  return s;
}

Result<StoredLabel> read_stored_label(sqlite3_stmt* row) {
  StoredLabel l;
  VORPIN_READ(l.id, column_i64(row, 0));
  VORPIN_READ(l.name, column_text(row, 1));
  VORPIN_READ(l.description, column_text(row, 2));
  VORPIN_READ(l.key, column_text(row, 3));
  VORPIN_READ(l.width, column_f64(row, 4));
  VORPIN_READ(l.height, column_f64(row, 5));
  // Two columns have fallbacks instead of failures.
  auto shape_type = column_text(row, 6);
  l.shape_type = shape_type ? std::move(shape_type).value() : std::string("rectangle");
  auto margin = column_f64(row, 7);
  l.margin = margin ? margin.value() : 0.0;
  VORPIN_READ(l.content, column_text(row, 8));
  VORPIN_READ(l.thumbnail, column_text(row, 9));
  VORPIN_READ(l.created_at, column_text(row, 10));
  VORPIN_READ(l.updated_at, column_text(row, 11));
  return l;
}

// The query by id does not select the id, so name is column 0 here but 1 in the other two readers,
// and content is 5 here but 8 in read_stored_label.
Result<LabelContentRow> read_label_content_row(sqlite3_stmt* row) {
  LabelContentRow r;
  VORPIN_READ(r.name, column_text(row, 0));
  VORPIN_READ(r.description, column_text(row, 1));
  VORPIN_READ(r.key, column_text(row, 2));
  VORPIN_READ(r.width, column_f64(row, 3));
  VORPIN_READ(r.height, column_f64(row, 4));
  VORPIN_READ(r.content, column_text(row, 5));
  return r;
}

#undef VORPIN_READ

}  // namespace vorpin
