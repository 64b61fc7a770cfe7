// The shell's modules behind the permission check, without a display: the
// grants per window label, what a granted command this shell lacks answers,
// and the application module.
#include "shell_modules/shell_modules.h"

#include <gtest/gtest.h>

#include "shell_modules_support.h"

namespace vorpin {
namespace {

using testing::ModuleReply;
using testing::ModulesHarness;

ModuleReply acl(const std::string& key) { return {false, "Command " + key + " not allowed by ACL"}; }
ModuleReply unsupported(const std::string& key) {
  return {false, "Command " + key + " is not supported by this application"};
}

TEST(ShellModules, GrantsPerWindow) {
  struct Case {
    std::string window, key;
    json args;
    ModuleReply reply;
  };
  const Case cases[] = {
      // The splash page gets nothing, whatever its arguments.
      {"splashscreen", "plugin:event|listen", {{"event", "show-about"}, {"handler", 1}},
       acl("plugin:event|listen")},
      {"splashscreen", "plugin:app|name", json::object(), acl("plugin:app|name")},
      {"splashscreen", "plugin:window|close", json::object(), acl("plugin:window|close")},
      {"splashscreen", "plugin:window|minimize", {{"label", 5}}, acl("plugin:window|minimize")},
      {"splashscreen", "plugin:dialog|save", json::object(), acl("plugin:dialog|save")},
      {"splashscreen", "plugin:fs|write_file", {{"path", "/tmp/x"}, {"data", ""}}, acl("plugin:fs|write_file")},
      // A window without a configured label neither.
      {"other", "plugin:app|name", json::object(), acl("plugin:app|name")},
      // The main page: only its grants, keys compared whole.
      {"main", "plugin:window|set_title", {{"label", "main"}, {"value", "x"}}, acl("plugin:window|set_title")},
      {"main", "plugin:window|set_size", {{"label", "main"}}, acl("plugin:window|set_size")},
      {"main", "plugin:dialog|open", json::object(), acl("plugin:dialog|open")},
      {"main", "plugin:dialog|message", json::object(), acl("plugin:dialog|message")},
      {"main", "plugin:fs|read_text_file", {{"path", "/etc/hostname"}}, acl("plugin:fs|read_text_file")},
      {"main", "plugin:fs|remove", {{"path", "/tmp/x"}}, acl("plugin:fs|remove")},
      {"main", "plugin:window", json::object(), acl("plugin:window")},
      {"main", "plugin:window|close ", json::object(), acl("plugin:window|close ")},
      // Granted, but not carried out by this shell.
      {"main", "plugin:menu|new", json::object(), unsupported("plugin:menu|new")},
      {"main", "plugin:path|join", json::object(), unsupported("plugin:path|join")},
      {"main", "plugin:event|emit_to", {{"event", "x"}}, unsupported("plugin:event|emit_to")},
      {"main", "plugin:app|bundle_type", json::object(), unsupported("plugin:app|bundle_type")},
      {"main", "plugin:window|title", json::object(), unsupported("plugin:window|title")},
      // The window module reads the label before it looks at the command.
      {"main", "plugin:window|title", {{"label", 5}},
       {false, "invalid args `label` for command `title`: invalid type: integer `5`, expected a string"}},
      // The application module.
      {"main", "plugin:app|name", json::object(), {true, R"("Vorpin")"}},
      {"main", "plugin:app|version", json::object(), {true, R"("1.3.0")"}},
      {"main", "plugin:app|identifier", json::object(), {true, R"("com.kembu.vorpin")"}},
      {"main", "plugin:app|shell_version", json::object(), {true, R"("2.50.6")"}},
  };
  for (const Case& c : cases) {
    ModulesHarness h;
    EXPECT_EQ(h.call(c.window, c.key, c.args), c.reply) << c.window << " " << c.key << " " << c.args.dump();
    // A refused call changes nothing.
    if (!c.reply.ok) {
      EXPECT_EQ(h.host.take_log(), std::vector<std::string>{"refused " + c.reply.text}) << c.key;
    }
  }
}

TEST(ShellModules, OnlyTheApplicationsOwnPagesAreGranted) {
  ModulesHarness h;
  std::vector<ModuleReply> replies;
  for (std::string_view origin : {std::string_view("https://example.com"), std::string_view("vorpin://localhost.x")}) {
    h.modules.run(CommandCall{"plugin:app|name", CallBody::from_json(json::object()), "main",
                              [&](bool ok, std::string text) { replies.push_back({ok, text}); }},
                  origin);
  }
  const ModuleReply refused{false, error_reply_text("Command plugin:app|name not allowed by ACL")};
  EXPECT_EQ(replies, (std::vector<ModuleReply>{refused, refused}));
}

// A call whose window went while it was on its way reaches no module.
TEST(ShellModules, CallerWithoutItsWindow) {
  ModulesHarness h;
  h.host.windows = {"splashscreen"};
  EXPECT_EQ(h.call("main", "plugin:app|name"), unsupported("plugin:app|name"));
  EXPECT_EQ(h.call("main", "plugin:window|minimize", {{"label", "splashscreen"}}),
            unsupported("plugin:window|minimize"));
}

}  // namespace
}  // namespace vorpin
