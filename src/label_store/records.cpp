// Readers of the label commands' argument records.
#include "label_store/records.h"

namespace vorpin {

// Builds the argument records of the label commands from JSON. Each reader ties JSON names to the
// members of a local record in a field table, and read_record fills the members through that
// table. The caller gets either the filled record or the refusal text, never a half-filled record.
Result<SaveLabelArgs> read_save_label_args(const json& value) {
  SaveLabelArgs a;
  const RecordField fields[] = {
      field_string("name", a.name),       field_string("description", a.description),
      field_string("key", a.key),         field_f64("width", a.width),
      field_f64("height", a.height),      field_string("shape_type", a.shape_type),
      field_f64("margin", a.margin),      field_string("content", a.content),
      field_string("thumbnail", a.thumbnail),
  };
  if (auto refused = read_record(value, "SaveLabelArgs", fields)) return Error{*refused};
  return a;
}

// Takes an id and no key: the id picks the row to rewrite, and the stored key stays as it was
// inserted.
Result<UpdateLabelArgs> read_update_label_args(const json& value) {
  UpdateLabelArgs a;
  const RecordField fields[] = {
      field_i64("id", a.id),          field_string("name", a.name),
      field_string("description", a.description), field_f64("width", a.width),
      field_f64("height", a.height),  field_string("shape_type", a.shape_type),
      field_f64("margin", a.margin),  field_string("content", a.content),
      field_string("thumbnail", a.thumbnail),
  };
  if (auto refused = read_record(value, "UpdateLabelArgs", fields)) return Error{*refused};
  return a;
}

Result<ListLabelsArgs> read_list_labels_args(const json& value) {
  ListLabelsArgs a;
  // The keyword alone is optional; without it label_search_pattern gives no pattern and the list
  // is unfiltered.
  const RecordField fields[] = {
      field_opt_string("keyword", a.keyword),
      field_i64("offset", a.offset),
      field_i64("limit", a.limit),
  };
  if (auto refused = read_record(value, "ListLabelsArgs", fields)) return Error{*refused};
  return a;
}

}  // namespace vorpin
