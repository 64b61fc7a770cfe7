// The JSON forms of the label results, as the page reads them.
#pragma once

#include "commands/json_args.h"
#include "label_store/records.h"

namespace vorpin {

// An object of the twelve members in table order.
ordered_json to_json(const StoredLabel& label);
// [id, name, description, key, width, height, thumbnail, updated_at]
ordered_json to_json(const LabelSummary& summary);
// [[summary, ...], total]
ordered_json to_json(const LabelPage& page);
// [name, description, key, width, height, content]
ordered_json to_json(const LabelContentRow& row);

}  // namespace vorpin
