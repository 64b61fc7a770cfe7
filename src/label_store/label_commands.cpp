// The label commands: the label operations and the JSON forms of their results.
#include "commands.h"

namespace vorpin {

Result<ordered_json> save_label(CommandEnv&, const SaveLabelArgs&) { return Error{kNotAvailable}; }
Result<ordered_json> list_labels(CommandEnv&, const ListLabelsArgs&) { return Error{kNotAvailable}; }
Result<ordered_json> get_label(CommandEnv&, int64_t) { return Error{kNotAvailable}; }
Result<ordered_json> get_label_by_key(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Status update_label(CommandEnv&, const UpdateLabelArgs&) { return Error{kNotAvailable}; }
Status delete_label(CommandEnv&, int64_t) { return Error{kNotAvailable}; }

}  // namespace vorpin
