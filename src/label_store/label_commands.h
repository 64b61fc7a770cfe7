// The label commands: the reply value in the form the page reads.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "commands/command_env.h"
#include "commands/json_args.h"
#include "label_store/records.h"

namespace vorpin {

Result<ordered_json> save_label(CommandEnv& env, const SaveLabelArgs& args);
Result<ordered_json> list_labels(CommandEnv& env, const ListLabelsArgs& args);
Result<ordered_json> get_label(CommandEnv& env, int64_t id);
Result<ordered_json> get_label_by_key(CommandEnv& env, const std::string& key);
Status update_label(CommandEnv& env, const UpdateLabelArgs& args);
Status delete_label(CommandEnv& env, int64_t id);

}  // namespace vorpin
