// Capabilities and permission grants of the pages.
//
// Each shell module publishes a manifest: an allow- and a deny- permission for
// every command it has, a few named sets and its default set. The
// application's capability names the permissions the main window's page gets;
// resolving it against the manifests gives the table of allowed command keys
// that the shell checks every "plugin:" call against. Manifests and capability
// are data (config/permissions.json) that the build compiles in.
#include "config/permissions.h"

#include <fnmatch.h>

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "config/permission_data.h"

namespace vorpin {

namespace {

using json = nlohmann::json;

// ---- The modules' manifests ---------------------------------------------------

// The permission name of a command: "allow-" or "deny-" and the command with
// dashes for underscores.
std::string permission_name(std::string_view verb, std::string_view command) {
  std::string name(verb);
  name += '-';
  for (char c : command) name += (c == '_') ? '-' : c;
  return name;
}

// A member of an object of the data; absent means empty.
const json& member(const json& object, const char* name) {
  static const json kEmpty;
  const auto it = object.find(name);
  return it == object.end() ? kEmpty : *it;
}

// A list of names of the data; absent means empty.
std::vector<std::string> names(const json& object, const char* name) {
  const json& list = member(object, name);
  return list.is_null() ? std::vector<std::string>{} : list.get<std::vector<std::string>>();
}

ScopeEntries scope_entries(const json& scope) { return ScopeEntries{names(scope, "allow"), names(scope, "deny")}; }

// One module's manifest. Every command gets its allow- and deny- permission;
// "permissions" widens or adds single permissions; each of "scope_folders"
// gives the scope of the folder itself, of its entries and of all below it.
PermissionManifest read_manifest(const json& data) {
  PermissionManifest m;
  for (const std::string& command : names(data, "commands")) {
    const std::string allow = permission_name("allow", command);
    const std::string deny = permission_name("deny", command);
    m.permissions[allow] = Permission{allow, {command}, {}, std::nullopt};
    m.permissions[deny] = Permission{deny, {}, {command}, std::nullopt};
  }
  m.default_set = names(data, "default");
  m.path_scoped = data.value("path_scoped", false);
  for (const auto& [id, entry] : member(data, "permissions").items()) {
    std::optional<ScopeEntries> scope;
    if (const json& s = member(entry, "scope"); !s.is_null()) scope = scope_entries(s);
    m.permissions[id] = Permission{id, names(entry, "allow"), names(entry, "deny"), std::move(scope)};
  }
  for (const auto& [base, folders] : member(data, "scope_folders").items()) {
    const std::string id = "scope-" + base;
    ScopeEntries folder, index, recursive;
    for (const std::string& f : folders.get<std::vector<std::string>>()) {
      folder.allow.push_back(f);
      index.allow.insert(index.allow.end(), {f, f + "/*"});
      recursive.allow.insert(recursive.allow.end(), {f, f + "/**"});
    }
    m.permissions[id] = Permission{id, {}, {}, std::move(folder)};
    m.permissions[id + "-index"] = Permission{id + "-index", {}, {}, std::move(index)};
    m.permissions[id + "-recursive"] = Permission{id + "-recursive", {}, {}, std::move(recursive)};
  }
  for (const auto& [id, permissions] : member(data, "sets").items()) {
    m.permission_sets[id] = PermissionSet{id, permissions.get<std::vector<std::string>>()};
  }
  return m;
}

// ---- The application's capability ----------------------------------------------

// What the main window's page may use: the core defaults, moving and sizing
// its own frameless window, the save dialog and file access to what the user
// picked there.
struct Capability {
  std::vector<std::string> windows;
  std::vector<std::string> permissions;
};

// ---- Resolution ------------------------------------------------------------------

struct Resolved {
  std::set<std::string> allowed;  // command keys
  std::set<std::string> denied;
  std::map<std::string, ScopeEntries> global_scopes;
};

// The module name inside a command key: core modules drop their "core:".
std::string key_module(std::string_view module) {
  if (module.starts_with("core:")) module.remove_prefix(5);
  return std::string(module);
}

std::string command_key(std::string_view module, std::string_view command) {
  return std::string(kPluginKeyPrefix) + key_module(module) + "|" + std::string(command);
}

// Adds what a permission, set or default set grants. A name with a ':' names
// its module; a bare name belongs to the module it is listed in.
void resolve(const std::map<std::string, PermissionManifest>& manifests, std::string_view identifier,
             std::string_view home_module, Resolved& out, int depth) {
  if (depth > 8) throw std::runtime_error("permission sets nest too deeply at " + std::string(identifier));
  std::string_view module = home_module;
  std::string_view name = identifier;
  if (const auto colon = identifier.rfind(':'); colon != std::string_view::npos) {
    module = identifier.substr(0, colon);
    name = identifier.substr(colon + 1);
  }
  const auto m = manifests.find(std::string(module));
  if (m == manifests.end()) throw std::runtime_error("no manifest for module " + std::string(module));
  const PermissionManifest& manifest = m->second;
  if (manifest.path_scoped) out.global_scopes.try_emplace(key_module(module));

  if (name == "default") {
    for (const std::string& entry : manifest.default_set) resolve(manifests, entry, module, out, depth + 1);
    return;
  }
  if (const auto set = manifest.permission_sets.find(std::string(name)); set != manifest.permission_sets.end()) {
    for (const std::string& entry : set->second.permissions) resolve(manifests, entry, module, out, depth + 1);
    return;
  }
  const auto p = manifest.permissions.find(std::string(name));
  if (p == manifest.permissions.end()) {
    throw std::runtime_error("unknown permission " + std::string(module) + ":" + std::string(name));
  }
  for (const std::string& command : p->second.commands_allow) out.allowed.insert(command_key(module, command));
  for (const std::string& command : p->second.commands_deny) out.denied.insert(command_key(module, command));
  if (p->second.scope) {
    ScopeEntries& global = out.global_scopes[key_module(module)];
    const ScopeEntries& add = *p->second.scope;
    global.allow.insert(global.allow.end(), add.allow.begin(), add.allow.end());
    global.deny.insert(global.deny.end(), add.deny.begin(), add.deny.end());
  }
}

// Whether a glob pattern of a grant matches a label.
bool glob_matches(const std::string& pattern, std::string_view label) {
  return ::fnmatch(pattern.c_str(), std::string(label).c_str(), 0) == 0;
}

// Whether a grant covers a call from the window's page. Each window holds
// one web view, labelled like the window.
bool grant_covers(const CommandGrant& grant, std::string_view window_label, bool origin_is_local) {
  if (grant.context != ExecutionContext::local || !origin_is_local) return false;
  for (const std::string& pattern : grant.windows) {
    if (glob_matches(pattern, window_label)) return true;
  }
  for (const std::string& pattern : grant.webviews) {
    if (glob_matches(pattern, window_label)) return true;
  }
  return false;
}

bool any_grant_covers(const std::map<std::string, std::vector<CommandGrant>>& table, std::string_view key,
                      std::string_view window_label, bool origin_is_local) {
  const auto it = table.find(std::string(key));
  if (it == table.end()) return false;
  for (const CommandGrant& grant : it->second) {
    if (grant_covers(grant, window_label, origin_is_local)) return true;
  }
  return false;
}

}  // namespace

PermissionAuthority build_permission_authority() {
  const json data = json::parse(kPermissionData);
  PermissionAuthority authority;
  for (const auto& [module, manifest] : data.at("manifests").items()) {
    authority.manifests[module] = read_manifest(manifest);
  }
  const json& main = data.at("capability");
  const Capability capability{names(main, "windows"), names(main, "permissions")};
  Resolved resolved;
  for (const std::string& permission : capability.permissions) {
    resolve(authority.manifests, permission, "", resolved, 0);
  }

  // One grant per key: local pages of the capability's windows.
  const CommandGrant grant{ExecutionContext::local, capability.windows, {}, std::nullopt};
  for (const std::string& key : resolved.allowed) authority.allowed_commands[key] = {grant};
  for (const std::string& key : resolved.denied) authority.denied_commands[key] = {grant};
  authority.global_scopes = std::move(resolved.global_scopes);
  return authority;
}

Status check_command(const PermissionAuthority& authority, std::string_view key, std::string_view window_label,
                     bool origin_is_local) {
  if (!key.starts_with(kPluginKeyPrefix)) return ok_status();
  // A denial outweighs any grant of the same call.
  if (!any_grant_covers(authority.denied_commands, key, window_label, origin_is_local) &&
      any_grant_covers(authority.allowed_commands, key, window_label, origin_is_local)) {
    return ok_status();
  }
  return Error{"Command " + std::string(key) + " not allowed by ACL"};
}

}  // namespace vorpin
