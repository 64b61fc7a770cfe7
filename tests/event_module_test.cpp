// The event module without a display: listener ids, which page holds its
// close requests, emitting to every page, and the argument rules.
#include "shell_modules/event_module.h"

#include <gtest/gtest.h>

#include "shell_modules_support.h"

namespace vorpin {
namespace {

using testing::ModuleReply;
using testing::ModulesHarness;

// Built from the shared constant rather than a literal, so the tests follow the event's name if it
// changes.
const std::string kClose(kCloseRequestedEvent);

// Calls as page "main". The handler is passed as json, so a 64-bit id reaches the module as an
// integer.
ModuleReply listen(ModulesHarness& h, const std::string& event, json handler) {
  return h.call("main", "plugin:event|listen", {{"event", event}, {"handler", handler}});
}

// The id travels as `eventId` here, while listen calls the same number `handler`.
ModuleReply unlisten(ModulesHarness& h, const std::string& event, json id) {
  return h.call("main", "plugin:event|unlisten", {{"event", event}, {"eventId", id}});
}

// The reply of listen is the handler's id; the page holds its close requests
// while one of its close listeners is left.
TEST(EventModule, ListenersAndTheCloseRequest) {
  ModulesHarness h;
  EXPECT_EQ(listen(h, kClose, 7), (ModuleReply{true, "7"}));
  // 2^53 + 1, the first whole number a double cannot hold: an id passed through floating point
  // would come back as 9007199254740992.
  EXPECT_EQ(listen(h, kClose, 9007199254740993), (ModuleReply{true, "9007199254740993"}));
  EXPECT_EQ(listen(h, "show-about", 3), (ModuleReply{true, "3"}));
  EXPECT_TRUE(h.modules.holds_close_requests("main"));
  EXPECT_FALSE(h.modules.holds_close_requests("splashscreen"));

  // Removing an id that is not there, or of another event, changes nothing.
  EXPECT_EQ(unlisten(h, kClose, 8), (ModuleReply{true, "null"}));
  // Id 7 is registered, but under the close event; "show-about" has only id 3.
  EXPECT_EQ(unlisten(h, "show-about", 7), (ModuleReply{true, "null"}));
  // The reply is null whether or not a listener was removed, so holds_close_requests has to show
  // the effect.
  EXPECT_EQ(unlisten(h, kClose, 7), (ModuleReply{true, "null"}));
  EXPECT_TRUE(h.modules.holds_close_requests("main"));
  EXPECT_EQ(unlisten(h, kClose, 9007199254740993), (ModuleReply{true, "null"}));
  // Listener 3 of "show-about" is still registered, so this also shows that listeners of other
  // events do not hold the close request.
  EXPECT_FALSE(h.modules.holds_close_requests("main"));

  // The listeners go with the page.
  ASSERT_TRUE(listen(h, kClose, 1).ok);
  // Close listener 1 is registered and no unlisten is sent, so the next check passes only if
  // forgetting the page drops it.
  h.modules.forget_page("main");
  EXPECT_FALSE(h.modules.holds_close_requests("main"));
}

// The sending page receives its own event too, and both pages get it before the reply is logged.
TEST(EventModule, EmitReachesEveryPage) {
  ModulesHarness h;
  struct Case {
    json args;
    std::string payload;  // as the pages get it
  };
  // Object keys arrive sorted, so n, a becomes a, n. A missing payload and an explicit null both
  // arrive as null. The byte ff is not valid UTF-8 and arrives as U+FFFD, the bytes ef bf bd.
  const Case cases[] = {
      {{{"event", "e2e-ping"}, {"payload", {{"n", 1}, {"a", "x"}}}}, R"({"a":"x","n":1})"},
      {{{"event", "e2e-ping"}}, "null"},
      {{{"event", "e2e-ping"}, {"payload", nullptr}}, "null"},
      {{{"event", "e2e-ping"}, {"payload", "\xff"}}, "\"\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.call("main", "plugin:event|emit", c.args), (ModuleReply{true, "null"}));
    // One harness serves all the cases, so take_log must also empty the log: each case expects
    // just its own three entries.
    EXPECT_EQ(h.host.take_log(), (std::vector<std::string>{"emit main e2e-ping " + c.payload,
                                                           "emit splashscreen e2e-ping " + c.payload, "reply null"}))
        << c.args.dump();
  }
}

TEST(EventModule, ArgumentRules) {
  const std::string name_rule = "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  struct Case {
    std::string command;
    json args;
    std::string refusal;
  };
  // Each refusal names the argument and the command. A fractional handler is refused, not
  // truncated, and `handler` does not stand in for a missing `eventId`.
  const Case cases[] = {
      {"listen", {{"event", "bad name"}, {"handler", 1}}, "invalid args `event` for command `listen`: " + name_rule},
      {"listen", {{"event", ""}, {"handler", 1}}, "invalid args `event` for command `listen`: " + name_rule},
      // The event name is checked before the handler.
      {"listen", {{"event", "a.b"}, {"handler", "x"}}, "invalid args `event` for command `listen`: " + name_rule},
      {"listen", {{"handler", 1}},
       "invalid args `event` for command `listen`: command listen missing required key event"},
      {"listen", {{"event", "x"}},
       "invalid args `handler` for command `listen`: command listen missing required key handler"},
      {"listen", {{"event", "x"}, {"handler", 5.5}},
       "invalid args `handler` for command `listen`: invalid type: floating point `5.5`, expected i64"},
      {"unlisten", {{"event", "x"}, {"handler", 1}},
       "invalid args `eventId` for command `unlisten`: command unlisten missing required key eventId"},
      {"unlisten", {{"event", "x y"}, {"eventId", 1}}, "invalid args `event` for command `unlisten`: " + name_rule},
      {"emit", {{"event", "x\""}, {"payload", 1}}, "invalid args `event` for command `emit`: " + name_rule},
      {"emit", {{"event", 5}}, "invalid args `event` for command `emit`: invalid type: integer `5`, expected a string"},
  };
  for (const Case& c : cases) {
    // A fresh harness for each case keeps listeners and log entries from carrying over into the
    // next.
    ModulesHarness h;
    EXPECT_EQ(h.call("main", "plugin:event|" + c.command, c.args), (ModuleReply{false, c.refusal}))
        << c.command << " " << c.args.dump();
    EXPECT_FALSE(h.modules.holds_close_requests("main"));
    // The refusal is the only entry, so a refused emit has reached no page.
    EXPECT_EQ(h.host.take_log(), std::vector<std::string>{"refused " + c.refusal}) << c.args.dump();
  }
}

}  // namespace
}  // namespace vorpin
