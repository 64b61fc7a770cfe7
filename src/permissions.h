// Capabilities and permission grants of the pages.
#pragma once

namespace vorpin {

// Decides which shell-module calls a window's page may make.
struct PermissionAuthority {};

}  // namespace vorpin
