// The JSON forms of the label results, as the page reads them.
#include "label_store/label_json.h"

namespace vorpin {

// Turns label results into JSON replies: a whole label becomes an object with named members, while
// list rows, pages and content rows become arrays read by position. ordered_json keeps insertion
// order, so the order of the assignments is the order in the output.
ordered_json to_json(const StoredLabel& label) {
  ordered_json out = ordered_json::object();
  out["id"] = label.id;
  out["name"] = label.name;
  out["description"] = label.description;
  out["key"] = label.key;
  out["width"] = label.width;
  out["height"] = label.height;
  out["shape_type"] = label.shape_type;
  out["margin"] = label.margin;
  out["content"] = label.content;
  out["thumbnail"] = label.thumbnail;
  out["created_at"] = label.created_at;
  out["updated_at"] = label.updated_at;
  return out;
}

ordered_json to_json(const LabelSummary& summary) {
  return ordered_json::array({summary.id, summary.name, summary.description, summary.key, summary.width,
                              summary.height, summary.thumbnail, summary.updated_at});
}

ordered_json to_json(const LabelPage& page) {
  ordered_json rows = ordered_json::array();
  // With no rows this stays [], because `rows` starts as an array and not as null.
  for (const LabelSummary& summary : page.rows) rows.push_back(to_json(summary));
  // With a limit of 20 and 45 matches, `rows` holds 20 entries and the total is 45.
  return ordered_json::array({std::move(rows), page.total});
}

ordered_json to_json(const LabelContentRow& row) {
  return ordered_json::array({row.name, row.description, row.key, row.width, row.height, row.content});
}

}  // namespace vorpin
