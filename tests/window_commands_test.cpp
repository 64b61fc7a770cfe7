// Window and application commands against a recording application handle.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dispatch/dispatch.h"
#include "test_support.h"

namespace vorpin {
namespace {

// Records every request and fails those it is told to fail.
class RecordingApp final : public AppHandle {
 public:
  // Every label counts as an open window; a missing one is played by setting the failure text
  // instead.
  bool has_window(std::string_view) override { return true; }
  Status show_window(std::string_view label) override { return record("show", label); }
  Status hide_window(std::string_view label) override { return record("hide", label); }
  Status focus_window(std::string_view label) override { return record("focus", label); }
  Status request_close_window(std::string_view label) override { return record("request_close", label); }
  Status destroy_window(std::string_view label) override { return record("destroy", label); }
  // The title, like the decorations flag below, is dropped: the log holds only the operation and
  // the label.
  Status set_window_title(std::string_view label, std::string_view) override { return record("set_title", label); }
  Status set_window_decorations(std::string_view label, bool) override { return record("set_decorations", label); }
  Status minimize_window(std::string_view label) override { return record("minimize", label); }
  Status toggle_maximize_window(std::string_view label) override { return record("toggle_maximize", label); }
  // Event and payload share one entry, such as "emit show-about null".
  Status emit_event(std::string_view event, std::string_view payload) override {
    return record("emit", std::string(event) + " " + std::string(payload));
  }
  // Only noted, so the test process lives on. It returns no status, so the failure text does not
  // touch it, and quit_app succeeds even in the row that sets "boom".
  void exit(int code) override { calls.push_back("exit " + std::to_string(code)); }
  std::string resource_dir() override { return {}; }
  // Runs the function at once in the calling thread, so posted work is done before the post
  // returns.
  void post_to_main(std::function<void()> fn) override { fn(); }

  std::vector<std::string> calls;
  std::optional<std::string> failure;  // the error text every request gives

 private:
  Status record(const std::string& op, std::string_view target) {
    // Logged before the failure is looked at, so a refused request still shows up in the calls.
    calls.push_back(op + " " + std::string(target));
    if (failure) return Error{*failure};
    return ok_status();
  }
};

struct Reply {
  bool ok = false;
  std::string text;  // JSON text of a success, the plain text of an error
};

// GoogleTest builds a new fixture for each test, so every table row starts with an empty call log
// and no failure set.
class WindowCommands : public ::testing::Test {
 protected:
  // Joins the workers while the members they may use still exist, since members are destroyed only
  // after this body.
  ~WindowCommands() override { runtime_.join(); }

  // Calls an at-once command from the page of the window.
  Reply call(const std::string& name, const std::string& window = "main",
             CallBody body = CallBody::from_json(json::object())) {
    Reply out;
    bool replied = false;
    // The callback writes to locals of this function, so only commands that reply before
    // dispatch_command returns can be called this way. An error arrives as a JSON string and is
    // unwrapped, while a success keeps its JSON form, quotes included.
    CommandCall c{name, std::move(body), window, [&](bool ok, std::string text) {
                    replied = true;
                    out.ok = ok;
                    out.text = ok ? text : json::parse(text).get<std::string>();
                  }};
    EXPECT_TRUE(dispatch_command(std::move(c), env_)) << name;
    EXPECT_TRUE(replied) << name << " did not reply at once";
    return out;
  }

  RecordingApp app_;
  SetupState setup_;
  Runtime runtime_{1, 1};
  PlatformServices services_;
  // Built from the four members above, so it has to stay declared after them.
  CommandEnv env_{app_, setup_, runtime_, services_};
};

// One table row. The calls are compared as a whole list, so an extra, missing or reordered request
// fails the row too.
struct CommandCase {
  const char* command;
  const char* window;
  const char* failure;  // what every request fails with; nullptr: nothing fails
  std::vector<std::string> calls;
  bool ok;
  const char* reply;  // JSON text of a success or the exact error text
};

// The rows with a failure text show which commands pass it on. close_window and minimize_window
// still reply null, toggle_maximize_window returns the text as it is, and the two show commands
// put their own words before it: "no pages" becomes "Failed to emit show-about event: no pages".
const CommandCase kCases[] = {
    {"quit_app", "main", nullptr, {"exit 0"}, true, "null"},
    {"quit_app", "splashscreen", "boom", {"exit 0"}, true, "null"},
    // Closing goes through the close request, which the page may hold.
    {"close_window", "main", nullptr, {"request_close main"}, true, "null"},
    {"close_window", "splashscreen", nullptr, {"request_close splashscreen"}, true, "null"},
    {"close_window", "main", "window not found: main", {"request_close main"}, true, "null"},
    {"minimize_window", "main", nullptr, {"minimize main"}, true, "null"},
    {"minimize_window", "main", "window not found: main", {"minimize main"}, true, "null"},
    {"toggle_maximize_window", "main", nullptr, {"toggle_maximize main"}, true, "null"},
    {"toggle_maximize_window",
     "main",
     "cannot read the window state",
     {"toggle_maximize main"},
     false,
     "cannot read the window state"},
    // Events go to every page with a null payload.
    {"show_about_window", "main", nullptr, {"emit show-about null"}, true, "null"},
    {"show_about_window",
     "main",
     "no pages",
     {"emit show-about null"},
     false,
     "Failed to emit show-about event: no pages"},
    {"show_preferences", "splashscreen", nullptr, {"emit show-preferences null"}, true, "null"},
    {"show_preferences",
     "main",
     "no pages",
     {"emit show-preferences null"},
     false,
     "Failed to emit show-preferences event: no pages"},
    {"get_platform_info", "main", nullptr, {}, true, "\"linux\""},
};

class WindowCommandTable : public WindowCommands, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(WindowCommandTable, RequestsAndReplies) {
  const CommandCase& c = GetParam();
  // A null pointer must not be made into a std::string; without a failure text the optional stays
  // empty and requests succeed.
  if (c.failure != nullptr) app_.failure = c.failure;
  const Reply r = call(c.command, c.window);
  EXPECT_EQ(app_.calls, c.calls);
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(r.text, c.reply);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase.
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.command << " from " << c.window << (c.failure ? " failing" : "");
}

// Without a name generator the tests are numbered by row from 0, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, WindowCommandTable, ::testing::ValuesIn(kCases));

TEST_F(WindowCommands, BodiesAreIgnored) {
  const CallBody bytes = CallBody::from_bytes({'x'});
  EXPECT_EQ(call("get_platform_info", "main", bytes).text, "\"linux\"");
  // The body names the splash window but the call comes from main, and the log below shows that
  // the caller's window is the one closed.
  EXPECT_EQ(call("close_window", "main", CallBody::from_json(json::parse(R"({"label":"splashscreen"})"))).text, "null");
  // A single entry also shows that get_platform_info asked nothing of the application.
  EXPECT_EQ(app_.calls, std::vector<std::string>{"request_close main"});
}

}  // namespace
}  // namespace vorpin
