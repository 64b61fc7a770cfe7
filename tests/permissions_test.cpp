// The permission authority: the shipped grants and the check of page calls.
#include "config/permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"

namespace vorpin {
namespace {

// The commands the main page may reach, by module.
const std::vector<std::pair<std::string, std::vector<std::string>>> kGranted = {
    {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version", "version"}},
    {"dialog", {"save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs", {"open", "read_dir", "read_file", "write", "write_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu", "set_show_menu_on_left_click",
      "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"available_monitors",
      "close",
      "current_monitor",
      "cursor_position",
      "destroy",
      "get_all_windows",
      "inner_position",
      "inner_size",
      "internal_toggle_maximize",
      "is_always_on_top",
      "is_closable",
      "is_decorated",
      "is_enabled",
      "is_focused",
      "is_fullscreen",
      "is_maximizable",
      "is_maximized",
      "is_minimizable",
      "is_minimized",
      "is_resizable",
      "is_visible",
      "maximize",
      "minimize",
      "monitor_from_point",
      "outer_position",
      "outer_size",
      "primary_monitor",
      "scale_factor",
      "set_focus",
      "start_dragging",
      "theme",
      "title",
      "toggle_maximize",
      "unmaximize"}},
};

// Builds keys such as "plugin:app|bundle_type" in the order of kGranted. That table must stay
// sorted by byte, because the result is compared with keys read from the authority in order.
// "set_as_window_menu" comes before "set_as_windows_menu_for_nsapp" since "_" sorts below "s".
std::vector<std::string> granted_keys() {
  std::vector<std::string> keys;
  for (const auto& [module, commands] : kGranted) {
    for (const std::string& command : commands) keys.push_back("plugin:" + module + "|" + command);
  }
  return keys;
}

// The key lists are compared whole, so an added grant fails the test just as a missing one does. A
// deliberate change to the grants has to be made in kGranted as well.
TEST(Permissions, AllowedTableIsTheShippedGrants) {
  const PermissionAuthority authority = build_permission_authority();
  std::vector<std::string> keys;
  for (const auto& [key, grants] : authority.allowed_commands) {
    keys.push_back(key);
    // Every key: one grant, local pages of the main window only.
    ASSERT_EQ(grants.size(), 1u) << key;
    EXPECT_EQ(grants[0].context, ExecutionContext::local) << key;
    EXPECT_EQ(grants[0].windows, std::vector<std::string>{"main"}) << key;
    EXPECT_TRUE(grants[0].webviews.empty()) << key;
    EXPECT_FALSE(grants[0].scope.has_value()) << key;
  }
  EXPECT_EQ(keys, granted_keys());  // also in byte order
  EXPECT_TRUE(authority.denied_commands.empty());
  EXPECT_TRUE(authority.command_scopes.empty());
  // The fs module has an entry among the global scopes although both its lists are empty. The
  // count above it ensures that no other module has one.
  ASSERT_EQ(authority.global_scopes.size(), 1u);
  const auto fs = authority.global_scopes.find("fs");
  ASSERT_NE(fs, authority.global_scopes.end());
  EXPECT_TRUE(fs->second.allow.empty());
  EXPECT_TRUE(fs->second.deny.empty());
}

// Manifests are named "core:window", while command keys say "plugin:window|close" without "core".
// The module loop checks presence alone, so a further manifest would not fail it.
TEST(Permissions, ManifestsAndTheirDefaultSets) {
  const PermissionAuthority authority = build_permission_authority();
  for (const char* module : {"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                             "core:resources", "core:tray", "core:webview", "core:window", "dialog", "fs", "log"}) {
    EXPECT_TRUE(authority.manifests.contains(module)) << module;
  }
  // The manifest is held by reference, so the authority must stay alive as long as it is used. If
  // the module is missing, at() throws and the test fails there.
  const PermissionManifest& window = authority.manifests.at("core:window");
  EXPECT_EQ(window.default_set.back(), "allow-internal-toggle-maximize");
  // Every command has its allow- and deny- permission, granted or not.
  for (const char* name : {"allow-set-title", "deny-set-title", "allow-set-size", "deny-close"}) {
    EXPECT_TRUE(window.permissions.contains(name)) << name;
  }
  const PermissionManifest& fs = authority.manifests.at("fs");
  EXPECT_EQ(fs.default_set,
            (std::vector<std::string>{"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"}));
  // Allowing write_file brings open and write with it, which is why all three appear under fs in
  // kGranted. The order of the list is compared too.
  EXPECT_EQ(fs.permissions.at("allow-write-file").commands_allow,
            (std::vector<std::string>{"write_file", "open", "write"}));
  for (const char* name : {"scope-app", "scope-appdata-recursive", "allow-read-text-file"}) {
    EXPECT_TRUE(fs.permissions.contains(name)) << name;
  }
  // Sets are kept apart from single permissions, so these names are looked up in a different map
  // from the ones above.
  for (const char* name : {"read-all", "write-all", "read-files", "write-files", "read-dirs", "read-meta"}) {
    EXPECT_TRUE(fs.permission_sets.contains(name)) << name;
  }
}

// Compares the keys alone. The windows, context and scopes of each grant are checked on the
// authority built directly, in AllowedTableIsTheShippedGrants.
TEST(Permissions, TheContextCarriesTheAuthority) {
  std::vector<std::string> keys;
  for (const auto& [key, grants] : build_app_context().permissions.allowed_commands) keys.push_back(key);
  EXPECT_EQ(keys, granted_keys());
}

// One call to check: the command's key, the label of the calling window, whether the page is
// local, and whether the call should pass.
struct CheckCase {
  const char* key;
  const char* window;
  bool local;
  bool allowed;
};

// Most refused rows differ from an allowed one in a single point, such as a trailing space, a
// capital letter, another window label or a remote page. A row that passes by mistake then shows
// which comparison is too loose. "quit_app" is allowed even from a remote page because keys
// without the plugin prefix are not looked up in the grants.
const CheckCase kChecks[] = {
    // The main page controls its own frameless window.
    {"plugin:window|close", "main", true, true},
    {"plugin:window|destroy", "main", true, true},
    {"plugin:window|minimize", "main", true, true},
    {"plugin:window|maximize", "main", true, true},
    {"plugin:window|unmaximize", "main", true, true},
    {"plugin:window|toggle_maximize", "main", true, true},
    {"plugin:window|is_maximized", "main", true, true},
    {"plugin:window|set_focus", "main", true, true},
    {"plugin:window|start_dragging", "main", true, true},
    {"plugin:event|listen", "main", true, true},
    {"plugin:app|version", "main", true, true},
    {"plugin:dialog|save", "main", true, true},
    {"plugin:fs|write_file", "main", true, true},
    {"plugin:fs|open", "main", true, true},
    // ... but not its size, position, title or decorations.
    {"plugin:window|set_title", "main", true, false},
    {"plugin:window|set_size", "main", true, false},
    {"plugin:window|set_position", "main", true, false},
    {"plugin:window|set_decorations", "main", true, false},
    // Only the save dialog; only the five file commands.
    {"plugin:dialog|open", "main", true, false},
    {"plugin:dialog|message", "main", true, false},
    {"plugin:dialog|ask", "main", true, false},
    {"plugin:dialog|confirm", "main", true, false},
    {"plugin:fs|read_text_file", "main", true, false},
    {"plugin:fs|write_text_file", "main", true, false},
    {"plugin:fs|remove", "main", true, false},
    {"plugin:log|log", "main", true, false},
    // The splash page gets nothing.
    {"plugin:event|listen", "splashscreen", true, false},
    {"plugin:window|close", "splashscreen", true, false},
    // A frame of an outside site gets nothing.
    {"plugin:window|close", "main", false, false},
    {"plugin:event|listen", "main", false, false},
    // Keys and labels match as whole texts.
    {"plugin:window|close ", "main", true, false},
    {"plugin:Window|close", "main", true, false},
    {"plugin:core:window|close", "main", true, false},
    {"plugin:window|", "main", true, false},
    {"plugin:", "main", true, false},
    {"plugin:window|close", "main2", true, false},
    {"plugin:window|close", "Main", true, false},
    {"plugin:window|close", "", true, false},
    {"plugin:nothing|here", "main", true, false},
    // Application commands are not subject to the grants.
    {"save_label", "splashscreen", true, true},
    {"quit_app", "splashscreen", false, true},
    {"get_platform_info", "", true, true},
};

// Each row of kChecks runs as a test of its own, so one failing row does not stop the others.
class PermissionCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PermissionCheck, AllowsOrRefuses) {
  // Built once and shared by the rows run in the same process. It is const, so no row can change
  // what the next one sees.
  static const PermissionAuthority authority = build_permission_authority();
  const CheckCase& c = GetParam();
  const Status s = check_command(authority, c.key, c.window, c.local);
  if (c.allowed) {
    EXPECT_TRUE(s.ok()) << s.error();
  } else {
    // The assertion ends the test if the call was allowed, so the error text is read only from a
    // refusal.
    ASSERT_FALSE(s.ok());
    // The key is repeated exactly as it was given. For "plugin:window|close " the message has two
    // spaces before "not", one of them from the key.
    EXPECT_EQ(s.error(), "Command " + std::string(c.key) + " not allowed by ACL");
  }
}

// A grant needs the right window and a local page together. Each key passes once with both, then
// fails with the window changed and again with the page made remote.
TEST(Permissions, EveryGrantedKeyFromTheMainPageOnly) {
  const PermissionAuthority authority = build_permission_authority();
  for (const std::string& key : granted_keys()) {
    EXPECT_TRUE(check_command(authority, key, "main", true).ok()) << key;
    EXPECT_FALSE(check_command(authority, key, "splashscreen", true).ok()) << key;
    EXPECT_FALSE(check_command(authority, key, "main", false).ok()) << key;
  }
  EXPECT_EQ(check_command(authority, "plugin:event|listen", "splashscreen", true).error(),
            "Command plugin:event|listen not allowed by ACL");
}

// GoogleTest finds this function by the argument's type, so it must stay in the namespace of
// CheckCase. Reports then show "plugin:window|close from main (remote)" instead of the raw bytes
// of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.key << " from " << c.window << (c.local ? " (local)" : " (remote)");
}

// Without this line the parameterised test would have no rows to run. Rows are numbered from zero
// in the test names, so inserting one into kChecks renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, PermissionCheck, ::testing::ValuesIn(kChecks));

}  // namespace
}  // namespace vorpin
