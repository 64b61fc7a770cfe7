// The URL and resource-file openers.
#pragma once

#include <string>

#include "base/result.h"
#include "commands/command_env.h"

namespace vorpin {

// Each opener takes the command environment and one text, a URL or a resource's file name, and
// reports failure through its Status.
Status open_website_url(CommandEnv& env, const std::string& url);
Status open_external_url(CommandEnv& env, const std::string& url);
Status open_url_in_browser(CommandEnv& env, const std::string& url);
Status open_resource_file(CommandEnv& env, const std::string& filename);

}  // namespace vorpin
