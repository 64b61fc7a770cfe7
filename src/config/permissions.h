// Capabilities and permission grants of the pages: which calls of the shell's
// own modules ("plugin:" + module + "|" + command) a window's page may make.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace vorpin {

// Paths a scope lets through and keeps out (base-folder variables allowed).
struct ScopeEntries {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

// One permission of a module: the commands it allows or denies, and the
// scope it adds.
struct Permission {
  std::string identifier;
  std::vector<std::string> commands_allow;
  std::vector<std::string> commands_deny;
  std::optional<ScopeEntries> scope;
};

// A named list of permissions (or other sets) of one module.
struct PermissionSet {
  std::string identifier;
  std::vector<std::string> permissions;
};

// The permissions a shell module offers. Names inside a manifest are local to
// it; names with a ':' belong to another module.
struct PermissionManifest {
  std::map<std::string, Permission> permissions;
  std::map<std::string, PermissionSet> permission_sets;
  std::vector<std::string> default_set;
  bool path_scoped = false;  // the module works on paths kept in a global scope
};

// Where a granted call may come from.
enum class ExecutionContext {
  local,   // the application's own pages
  remote,  // an outside site (no grant of this build names one)
};

// The terms under which one command is allowed.
struct CommandGrant {
  ExecutionContext context = ExecutionContext::local;
  std::vector<std::string> windows;   // glob patterns of window labels
  std::vector<std::string> webviews;  // glob patterns of web-view labels
  std::optional<std::size_t> scope;   // index into the command scopes; none granted
};

// The grants compiled into the application. Immutable once built; the shell
// keeps the file-system scope that grows during a run.
struct PermissionAuthority {
  std::map<std::string, PermissionManifest> manifests;                // by module name
  std::map<std::string, std::vector<CommandGrant>> allowed_commands;  // by command key
  std::map<std::string, std::vector<CommandGrant>> denied_commands;   // by command key
  std::vector<ScopeEntries> command_scopes;
  std::map<std::string, ScopeEntries> global_scopes;  // by module name
};

// Command keys of the shell's own modules begin with this.
inline constexpr std::string_view kPluginKeyPrefix = "plugin:";

// Builds the authority from the modules' manifests and the application's
// capability. Throws only when the compiled-in data is malformed or names a
// permission that no manifest holds.
PermissionAuthority build_permission_authority();

// Whether the page of the window may make the call. Application commands
// (names without "plugin:") are not subject to the grants. A refused call
// gives "Command " + key + " not allowed by ACL".
Status check_command(const PermissionAuthority& authority, std::string_view key, std::string_view window_label,
                     bool origin_is_local);

}  // namespace vorpin
