// Capabilities and permission grants of the pages.
//
// Each shell module publishes a manifest: an allow- and a deny- permission for
// every command it has, a few named sets and its default set. The
// application's capability names the permissions the main window's page gets;
// resolving it against the manifests gives the table of allowed command keys
// that the shell checks every "plugin:" call against.
#include "config/permissions.h"

#include <fnmatch.h>

#include <set>
#include <stdexcept>

namespace vorpin {

namespace {

using Names = std::vector<std::string_view>;

// ---- The modules' manifests ---------------------------------------------------

// The permission name of a command: "allow-" or "deny-" and the command with
// dashes for underscores.
std::string permission_name(std::string_view verb, std::string_view command) {
  std::string name(verb);
  name += '-';
  for (char c : command) name += (c == '_') ? '-' : c;
  return name;
}

std::vector<std::string> to_strings(const Names& names) { return {names.begin(), names.end()}; }

// A manifest with the allow- and deny- permission of every command and the
// default set.
PermissionManifest manifest(const Names& commands, const Names& default_set) {
  PermissionManifest m;
  for (std::string_view command : commands) {
    const std::string allow = permission_name("allow", command);
    const std::string deny = permission_name("deny", command);
    m.permissions[allow] = Permission{allow, {std::string(command)}, {}, std::nullopt};
    m.permissions[deny] = Permission{deny, {}, {std::string(command)}, std::nullopt};
  }
  m.default_set = to_strings(default_set);
  return m;
}

// A manifest whose default set is the allow- permission of each of the listed
// commands.
PermissionManifest manifest_allowing(const Names& commands, const Names& default_commands) {
  std::vector<std::string> defaults;
  for (std::string_view command : default_commands) defaults.push_back(permission_name("allow", command));
  PermissionManifest m = manifest(commands, {});
  m.default_set = std::move(defaults);
  return m;
}

void add_set(PermissionManifest& m, std::string_view identifier, const Names& permissions) {
  m.permission_sets[std::string(identifier)] = PermissionSet{std::string(identifier), to_strings(permissions)};
}

// Permissions of the application module: queries about the application.
PermissionManifest app_manifest() {
  const Names kDefault = {"version",           "name",           "shell_version", "identifier", "bundle_type",
                          "register_listener", "remove_listener"};
  return manifest_allowing({"version", "name", "shell_version", "identifier", "bundle_type", "register_listener",
                            "remove_listener", "app_show", "app_hide", "default_window_icon", "set_app_theme"},
                           kDefault);
}

PermissionManifest event_manifest() {
  const Names kCommands = {"listen", "unlisten", "emit", "emit_to"};
  return manifest_allowing(kCommands, kCommands);
}

PermissionManifest image_manifest() {
  const Names kCommands = {"new", "from_bytes", "from_path", "rgba", "size"};
  return manifest_allowing(kCommands, kCommands);
}

PermissionManifest menu_manifest() {
  const Names kCommands = {"new",
                           "append",
                           "prepend",
                           "insert",
                           "remove",
                           "remove_at",
                           "items",
                           "get",
                           "popup",
                           "create_default",
                           "set_as_app_menu",
                           "set_as_window_menu",
                           "set_as_windows_menu_for_nsapp",
                           "set_as_help_menu_for_nsapp",
                           "text",
                           "set_text",
                           "is_enabled",
                           "set_enabled",
                           "set_accelerator",
                           "is_checked",
                           "set_checked",
                           "set_icon"};
  return manifest_allowing(kCommands, kCommands);
}

PermissionManifest path_manifest() {
  const Names kCommands = {"resolve_directory", "resolve", "normalize", "join",
                           "dirname",           "extname", "basename",  "is_absolute"};
  return manifest_allowing(kCommands, kCommands);
}

PermissionManifest resources_manifest() { return manifest_allowing({"close"}, {"close"}); }

PermissionManifest tray_manifest() {
  const Names kCommands = {"new",
                           "get_by_id",
                           "remove_by_id",
                           "set_icon",
                           "set_menu",
                           "set_tooltip",
                           "set_title",
                           "set_visible",
                           "set_temp_dir_path",
                           "set_icon_as_template",
                           "set_show_menu_on_left_click"};
  return manifest_allowing(kCommands, kCommands);
}

PermissionManifest webview_manifest() {
  return manifest_allowing(
      {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools", "create_webview",
       "create_webview_window", "webview_close", "webview_show", "webview_hide", "set_webview_size",
       "set_webview_position", "set_webview_focus", "set_webview_zoom", "reparent", "clear_all_browsing_data"},
      {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"});
}

// Permissions of the window module. The default set holds the queries only;
// everything that changes a window is granted one by one.
PermissionManifest window_manifest() {
  const Names kQueries = {"get_all_windows",    "scale_factor",
                          "inner_position",     "outer_position",
                          "inner_size",         "outer_size",
                          "is_fullscreen",      "is_minimized",
                          "is_maximized",       "is_focused",
                          "is_decorated",       "is_resizable",
                          "is_maximizable",     "is_minimizable",
                          "is_closable",        "is_visible",
                          "is_enabled",         "title",
                          "current_monitor",    "primary_monitor",
                          "monitor_from_point", "available_monitors",
                          "cursor_position",    "theme",
                          "is_always_on_top",   "internal_toggle_maximize"};
  const Names kChanges = {"create",
                          "center",
                          "request_user_attention",
                          "set_enabled",
                          "set_resizable",
                          "set_maximizable",
                          "set_minimizable",
                          "set_closable",
                          "set_title",
                          "maximize",
                          "unmaximize",
                          "minimize",
                          "unminimize",
                          "show",
                          "hide",
                          "close",
                          "destroy",
                          "set_decorations",
                          "set_shadow",
                          "set_always_on_top",
                          "set_always_on_bottom",
                          "set_content_protected",
                          "set_size",
                          "set_min_size",
                          "set_max_size",
                          "set_position",
                          "set_fullscreen",
                          "set_focus",
                          "set_focusable",
                          "set_skip_taskbar",
                          "set_cursor_grab",
                          "set_cursor_visible",
                          "set_cursor_icon",
                          "set_cursor_position",
                          "set_ignore_cursor_events",
                          "start_dragging",
                          "start_resize_dragging",
                          "set_icon",
                          "set_theme",
                          "toggle_maximize"};
  Names all = kQueries;
  all.insert(all.end(), kChanges.begin(), kChanges.end());
  return manifest_allowing(all, kQueries);
}

// The core module groups the default sets of the core modules.
PermissionManifest core_manifest() {
  return manifest(
      {}, {"core:path:default", "core:event:default", "core:window:default", "core:webview:default", "core:app:default",
           "core:image:default", "core:resources:default", "core:menu:default", "core:tray:default"});
}

PermissionManifest dialog_manifest() {
  const Names kCommands = {"ask", "confirm", "message", "save", "open"};
  return manifest_allowing(kCommands, kCommands);
}

// A scope permission: a path rule on top of the commands granted elsewhere.
void add_scope(PermissionManifest& m, const std::string& identifier, ScopeEntries scope) {
  m.permissions[identifier] = Permission{identifier, {}, {}, std::move(scope)};
}

// Permissions of the file-system module. Commands reach only the paths of the
// module's scope.
PermissionManifest fs_manifest() {
  PermissionManifest m = manifest({"copy_file",
                                   "create",
                                   "exists",
                                   "fstat",
                                   "ftruncate",
                                   "lstat",
                                   "mkdir",
                                   "open",
                                   "read",
                                   "read_dir",
                                   "read_file",
                                   "read_text_file",
                                   "read_text_file_lines",
                                   "read_text_file_lines_next",
                                   "remove",
                                   "rename",
                                   "seek",
                                   "size",
                                   "stat",
                                   "truncate",
                                   "unwatch",
                                   "watch",
                                   "write",
                                   "write_file",
                                   "write_text_file"},
                                  {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"});
  m.path_scoped = true;
  // Writing a file opens it and writes to the handle.
  m.permissions["allow-write-file"].commands_allow = {"write_file", "open", "write"};

  // Scopes of the base folders: the folder itself, its entries, or all below it.
  struct Base {
    const char* name;
    std::vector<std::string> folders;
  };
  const Base bases[] = {
      {"app", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
      {"appcache", {"$APPCACHE"}},
      {"appconfig", {"$APPCONFIG"}},
      {"appdata", {"$APPDATA"}},
      {"applocaldata", {"$APPLOCALDATA"}},
      {"applog", {"$APPLOG"}},
      {"cache", {"$CACHE"}},
      {"config", {"$CONFIG"}},
      {"data", {"$DATA"}},
      {"desktop", {"$DESKTOP"}},
      {"document", {"$DOCUMENT"}},
      {"download", {"$DOWNLOAD"}},
      {"home", {"$HOME"}},
      {"picture", {"$PICTURE"}},
      {"resource", {"$RESOURCE"}},
      {"temp", {"$TEMP"}},
  };
  for (const Base& base : bases) {
    const std::string id = std::string("scope-") + base.name;
    ScopeEntries folder, index, recursive;
    for (const std::string& f : base.folders) {
      folder.allow.push_back(f);
      index.allow.insert(index.allow.end(), {f, f + "/*"});
      recursive.allow.insert(recursive.allow.end(), {f, f + "/**"});
    }
    add_scope(m, id, folder);
    add_scope(m, id + "-index", index);
    add_scope(m, id + "-recursive", recursive);
  }
  // The web view keeps its own storage below the application's local data.
  add_scope(m, "deny-webview-data", ScopeEntries{{}, {"$APPLOCALDATA/webkitgtk/**"}});

  add_set(m, "create-app-specific-dirs", {"allow-mkdir", "scope-app-index"});
  add_set(m, "read-app-specific-dirs-recursive",
          {"allow-read-dir", "allow-read-file", "allow-read-text-file", "allow-exists", "allow-stat", "allow-lstat",
           "allow-fstat", "scope-app-recursive"});
  add_set(m, "deny-default", {"deny-webview-data"});
  add_set(m, "read-all",
          {"allow-read-dir", "allow-read-file", "allow-read", "allow-read-text-file", "allow-read-text-file-lines",
           "allow-read-text-file-lines-next", "allow-open", "allow-seek", "allow-exists", "allow-stat", "allow-lstat",
           "allow-fstat", "allow-size", "allow-watch", "allow-unwatch"});
  add_set(m, "write-all",
          {"allow-mkdir", "allow-create", "allow-copy-file", "allow-remove", "allow-rename", "allow-truncate",
           "allow-ftruncate", "allow-write", "allow-write-file", "allow-write-text-file", "allow-open", "allow-seek"});
  add_set(m, "read-files",
          {"allow-read-file", "allow-read", "allow-read-text-file", "allow-read-text-file-lines",
           "allow-read-text-file-lines-next", "allow-open", "allow-seek"});
  add_set(m, "write-files",
          {"allow-create", "allow-copy-file", "allow-remove", "allow-rename", "allow-truncate", "allow-ftruncate",
           "allow-write", "allow-write-file", "allow-write-text-file", "allow-open", "allow-seek"});
  add_set(m, "read-dirs", {"allow-read-dir", "allow-exists"});
  add_set(m, "read-meta", {"allow-exists", "allow-stat", "allow-lstat", "allow-fstat", "allow-size"});
  return m;
}

PermissionManifest log_manifest() { return manifest_allowing({"log"}, {"log"}); }

std::map<std::string, PermissionManifest> all_manifests() {
  std::map<std::string, PermissionManifest> m;
  m["core"] = core_manifest();
  m["core:app"] = app_manifest();
  m["core:event"] = event_manifest();
  m["core:image"] = image_manifest();
  m["core:menu"] = menu_manifest();
  m["core:path"] = path_manifest();
  m["core:resources"] = resources_manifest();
  m["core:tray"] = tray_manifest();
  m["core:webview"] = webview_manifest();
  m["core:window"] = window_manifest();
  m["dialog"] = dialog_manifest();
  m["fs"] = fs_manifest();
  m["log"] = log_manifest();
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

Capability main_capability() {
  return Capability{
      {"main"},
      {"core:default", "core:window:allow-close", "core:window:allow-destroy", "core:window:allow-maximize",
       "core:window:allow-minimize", "core:window:allow-set-focus", "core:window:allow-start-dragging",
       "core:window:allow-toggle-maximize", "core:window:allow-unmaximize", "dialog:allow-save", "fs:allow-read-dir",
       "fs:allow-read-file", "fs:allow-write-file"}};
}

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
  PermissionAuthority authority;
  authority.manifests = all_manifests();

  const Capability capability = main_capability();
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
