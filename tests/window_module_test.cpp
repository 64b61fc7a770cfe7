// The window module without a display: which window a call acts on, what
// each command asks of it, and the order of the reply and the act.
#include "shell_modules/window_module.h"

#include <gtest/gtest.h>

#include "shell_modules_support.h"

namespace vorpin {
namespace {

using testing::ModuleReply;
using testing::ModulesHarness;

const std::string kNull = "reply null";

TEST(WindowModule, CommandsAndTheirWindow) {
  struct Case {
    std::string command;
    json args;
    std::vector<std::string> log;  // what the host saw, the reply included
  };
  const Case cases[] = {
      // Without a label the caller's own window; a label names another.
      {"minimize", json::object(), {"minimize main", kNull}},
      {"minimize", {{"label", nullptr}}, {"minimize main", kNull}},
      {"minimize", {{"label", "splashscreen"}}, {"minimize splashscreen", kNull}},
      {"maximize", {{"label", "main"}}, {"maximize main", kNull}},
      {"unmaximize", {{"label", "main"}}, {"unmaximize main", kNull}},
      {"toggle_maximize", {{"label", "main"}}, {"maximize main", kNull}},
      {"internal_toggle_maximize", {{"label", "main"}}, {"maximize main", kNull}},
      {"set_focus", {{"label", "splashscreen"}}, {"focus splashscreen", kNull}},
      {"is_maximized", {{"label", "main"}}, {"reply false"}},
      // Close and destroy answer before they act: the page may be the
      // window's own.
      {"close", {{"label", "main"}}, {kNull, "request_close main"}},
      {"destroy", json::object(), {kNull, "destroy main"}},
      // Refusals act on nothing.
      {"minimize", {{"label", "nowhere"}}, {"refused window not found: nowhere"}},
      {"close", {{"label", 5}},
       {"refused invalid args `label` for command `close`: invalid type: integer `5`, expected a string"}},
      {"start_dragging", {{"label", "main"}},
       {"refused start_dragging needs a mouse button held down in the window"}},
  };
  for (const Case& c : cases) {
    ModulesHarness h;
    h.call("main", "plugin:window|" + c.command, c.args);
    EXPECT_EQ(h.host.take_log(), c.log) << c.command << " " << c.args.dump();
  }
}

TEST(WindowModule, MaximisedState) {
  ModulesHarness h;
  const auto toggle = [&] { return h.call("main", "plugin:window|toggle_maximize").ok; };
  const auto maximized = [&] { return h.call("main", "plugin:window|is_maximized").text; };
  EXPECT_EQ(maximized(), "false");
  ASSERT_TRUE(toggle());
  EXPECT_EQ(maximized(), "true");
  ASSERT_TRUE(toggle());
  EXPECT_EQ(maximized(), "false");
  EXPECT_EQ(h.host.take_log(), (std::vector<std::string>{"reply false", "maximize main", kNull, "reply true",
                                                         "unmaximize main", kNull, "reply false"}));
}

// A move takes the press held in the page; the press is used up by it.
TEST(WindowModule, MoveFromTheHeldPress) {
  ModulesHarness h;
  h.host.pressed = {"main"};
  EXPECT_EQ(h.call("main", "plugin:window|start_dragging"), (ModuleReply{true, "null"}));
  EXPECT_EQ(h.call("main", "plugin:window|start_dragging"),
            (ModuleReply{false, "start_dragging needs a mouse button held down in the window"}));
  EXPECT_EQ(h.host.take_log()[0], "start_move main");
}

}  // namespace
}  // namespace vorpin
