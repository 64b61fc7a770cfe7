// The permission manifests of the shell's modules and the application's
// capability, as JSON text: config/permissions.json, compiled in by the build.
#pragma once

#include <string_view>

namespace vorpin {

extern const std::string_view kPermissionData;

}  // namespace vorpin
