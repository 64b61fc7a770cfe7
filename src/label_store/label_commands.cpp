// The label commands: each hands its decoded argument to one label operation
// unchanged and writes the operation's result in the form the page reads.
#include <type_traits>

#include "label_store/label_commands.h"
#include "label_store/label_json.h"
#include "label_store/label_operations.h"

namespace vorpin {

namespace {

// The reply value of a successful operation, or its error text unchanged.
template <class T>
Result<ordered_json> reply_of(Result<T> result) {
  if (!result) return Error{result.error()};
  if constexpr (std::is_same_v<T, int64_t>) {
    return ordered_json(result.value());
  } else {
    return to_json(result.value());
  }
}

}  // namespace

Result<ordered_json> save_label(CommandEnv&, const SaveLabelArgs& args) { return reply_of(db_insert_label(args)); }

Result<ordered_json> list_labels(CommandEnv&, const ListLabelsArgs& args) { return reply_of(db_list_labels(args)); }

Result<ordered_json> get_label(CommandEnv&, int64_t id) { return reply_of(db_get_label(id)); }

Result<ordered_json> get_label_by_key(CommandEnv&, const std::string& key) {
  return reply_of(db_get_label_by_key(key));
}

Status update_label(CommandEnv&, const UpdateLabelArgs& args) { return db_update_label(args); }

Status delete_label(CommandEnv&, int64_t id) { return db_delete_label(id); }

}  // namespace vorpin
