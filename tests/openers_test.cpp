// The URL and resource-file openers, with a recording browser registered as
// the test user's default for web addresses.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "platform/gio/gio_opener.h"
#include "test_support.h"

namespace vorpin {
namespace {

namespace fs = std::filesystem;
using testing::Harness;
using testing::TempDir;

// Folders come first because a stream creates none. The stream is a temporary, so the file is
// closed when the statement ends, and a script written here can be run straight afterwards.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The desktop of the test user: a browser that records each start into
// out/arg.PID (argument count, then each argument on its own line), set as
// the default for web addresses through GIO's associations and for xdg-open.
// GLib reads the XDG folders once per process, so the suite sets them up once.
class Openers : public ::testing::Test {
 protected:
  // Everything the tests share is built here, before the first fixture exists. The variables must
  // be set before anything asks GLib for the user folders, which SetUp checks.
  static void SetUpTestSuite() {
    root_ = new TempDir();
    const fs::path& r = root_->path();
    const fs::path browser = r / "record-browser";
    // The script writes to a name beginning with a dot and renames it once complete.
    // next_recording looks for names beginning with "arg.", so it cannot pick up a half-written
    // file. The process id in the name keeps two starts from overwriting each other.
    write_file(browser,
               "#!/bin/sh\n"
               "out='" +
                   (r / "out").string() +
                   "'\n"
                   "printf '%s\\n' \"$#\" \"$@\" > \"$out/.arg.$$\" && mv \"$out/.arg.$$\" \"$out/arg.$$\"\n");
    ::chmod(browser.c_str(), 0755);
    // %u passes one address as one argument, which is why the recordings of an opened address
    // begin with the count 1.
    write_file(r / "data/applications/vorpin-test-browser.desktop",
               "[Desktop Entry]\nType=Application\nName=Recording Browser\nExec=" + browser.string() +
                   " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n");
    write_file(r / "config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/https=vorpin-test-browser.desktop\n"
               "x-scheme-handler/http=vorpin-test-browser.desktop\n");
    // The empty sys folder replaces the system's data folders, so no installed program can be
    // picked as the browser. One test also uses it as a PATH without programs. The out folder must
    // exist before the script writes there and before next_recording lists it.
    fs::create_directories(r / "sys");
    fs::create_directories(r / "out");

    // These go through set_env rather than setenv, so that TearDownTestSuite can put the old
    // values back.
    set_env("XDG_DATA_HOME", (r / "data").string());
    set_env("XDG_CONFIG_HOME", (r / "config").string());
    set_env("XDG_DATA_DIRS", (r / "sys").string());
    set_env("BROWSER", browser.string());
    // No desktop session and no bus: xdg-open and GIO take the plain paths.
    set_env("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (r / "no-bus").string());
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID"}) {
      set_env(name, std::nullopt);
    }

    // The resource folder and what lies around it.
    write_file(r / "res/readme.txt", "read me");
    // Space, #, ? and % each have a meaning in an address. Left unencoded, the # would end the
    // path and the browser would receive a shorter name.
    write_file(r / "res/a b#c?d%e.txt", "odd name");
    write_file(r / "res/sub/inner.txt", "inner");
    // This file lies beside the resource folder, so any name that reaches it has left the folder.
    write_file(r / "secret.txt", "outside");
    // The folder name begins with "res" too. A check that compared the paths as plain text,
    // without the separator, would take this file to be inside the resource folder.
    write_file(r / "resx/x.txt", "sibling folder");
    // The link's own path is inside the folder and its target is outside, so it is refused only if
    // links are resolved before the check.
    fs::create_symlink(r / "secret.txt", r / "res/link");
  }

  static void TearDownTestSuite() {
    // An empty optional marks a variable that was not set before the suite, so it is removed again
    // instead of being set to an empty text.
    for (const auto& [name, value] : saved_env_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    saved_env_.clear();
    delete root_;
    root_ = nullptr;
  }

  // GoogleTest makes a new fixture for each test, so the resource folder is set every time, and a
  // test may change it without affecting the next one.
  void SetUp() override {
    ASSERT_STREQ(g_get_user_config_dir(), (root_->path() / "config").c_str())
        << "GLib read the user folders before this suite set them";
    h_.app().resources = res();
  }

  static void set_env(const std::string& name, const std::optional<std::string>& value) {
    // The old value is saved the first time a name is set. A second call for the same name would
    // otherwise save the suite's own value and restore that at the end.
    if (!saved_env_.contains(name)) {
      const char* old = ::getenv(name.c_str());
      // The text is copied because the pointer from getenv may no longer be valid once the
      // variable is changed below.
      saved_env_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  static std::string res() { return (root_->path() / "res").string(); }

  // Waits for the next start of the recording browser and returns what it
  // recorded; empty when it did not start in time.
  static std::string next_recording(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    const fs::path out = root_->path() / "out";
    // The wait is counted in sleeps of 50 ms, with a look before each one. A wait of 500 ms gives
    // eleven looks, at 0, 50 and so on up to 500, and a wait of zero still gives one.
    for (auto waited = std::chrono::milliseconds(0); waited <= wait; waited += std::chrono::milliseconds(50)) {
      for (const auto& entry : fs::directory_iterator(out)) {
        if (!entry.path().filename().string().starts_with("arg.")) continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Removing the file makes each recording count once, so the next call waits for a new
        // start. Tests must therefore collect a recording before they cause another, as the folder
        // is listed in no particular order.
        fs::remove(entry.path());
        return text;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  // Calls an opener command with one text argument.
  testing::CallOutcome call(const std::string& command, const std::string& key, const std::string& value) {
    // Building the body as JSON escapes quotes, line breaks and NUL bytes in the value, so awkward
    // texts reach the command intact.
    json body = json::object();
    body[key] = value;
    return h_.call(command, CallBody::from_json(body));
  }

  // These are static because SetUpTestSuite fills them before any fixture object exists.
  static TempDir* root_;
  static std::map<std::string, std::optional<std::string>> saved_env_;
  // The opener is declared before the harness, which is given its address. Members are destroyed
  // in reverse order, so the opener outlives the harness.
  GioOpener opener_;
  Harness h_{PlatformServices{nullptr, &opener_, nullptr, nullptr, nullptr}};
};
TempDir* Openers::root_ = nullptr;
std::map<std::string, std::optional<std::string>> Openers::saved_env_;

// A shell would act on & and |, and %41 is an encoded "A". Splitting, decoding or encoding the
// address again would each change the recorded text.
constexpr const char* kAwkwardUrl = "https://a/?x=1&y=2|%41";

TEST_F(Openers, BrowserReceivesTheTextUnchanged) {
  for (const char* command : {"open_url_in_browser", "open_external_url"}) {
    auto out = call(command, "url", kAwkwardUrl);
    ASSERT_TRUE(out.ok) << command << ": " << out.text;
    EXPECT_EQ(out.text, "null");
    // The recording is the argument count and then the address. Collecting it inside the loop
    // leaves the folder empty for the second command.
    EXPECT_EQ(next_recording(), std::string("1\n") + kAwkwardUrl + "\n") << command;
  }
}

// In a shell ${IFS} expands to white space, so each fragment would become a working touch command.
// The address tries a semicolon, backquotes and $( ), each with a file of its own, so a failure
// shows which form was run.
TEST_F(Openers, WebsiteAddressReachesTheAssociatedProgramAsOneArgument) {
  const fs::path out_dir = root_->path() / "out";
  // Shell syntax without spaces, which no address holds.
  const std::string url = std::string(kAwkwardUrl) + ";touch${IFS}" + (out_dir / "pwned").string() + "`touch${IFS}" +
                          (out_dir / "pwned2").string() + "`$(touch${IFS}" + (out_dir / "pwned3").string() + ")";
  auto out = call("open_website_url", "url", url);
  ASSERT_TRUE(out.ok) << out.text;
  // Waiting for the browser first means the opener has done its work before the files are looked
  // for.
  EXPECT_EQ(next_recording(), "1\n" + url + "\n");
  for (const char* name : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(out_dir / name)) << name;
}

struct AddressCase {
  const char* text;
  const char* reason;  // why every opener refuses it; nullptr: the browser receives it unchanged
  bool mail = false;   // a mailto: address, which only open_website_url takes
};

const AddressCase kAddressCases[] = {
    {"https://example.com/", nullptr},
    {"HTTP://Example.com:8080/a?b=c#d", nullptr},
    {"https://user@[::1]:8443/x", nullptr},
    {"http://127.0.0.1", nullptr},
    {"https://b\xc3\xbc" "cher.example/caf\xc3\xa9", nullptr},
    {"mailto:someone@example.com", "its scheme \"mailto:\" is not a web address's", true},
    {"-h", "it starts with \"-\", as a program's option does"},
    {"--new-window=x", "it starts with \"-\", as a program's option does"},
    {"--renderer-cmd-prefix=touch", "it starts with \"-\", as a program's option does"},
    {"javascript:alert(1)", "its scheme \"javascript:\" is not a web address's"},
    {"file:///etc/passwd", "its scheme \"file:\" is not a web address's"},
    {"data:text/html,<b>x</b>", "its scheme \"data:\" is not a web address's"},
    {"ftp://example.com/", "its scheme \"ftp:\" is not a web address's"},
    {"/etc/passwd", "it is not an absolute address (it has no scheme)"},
    {"example.com/page", "it is not an absolute address (it has no scheme)"},
    {"1https://example.com", "it is not an absolute address (it has no scheme)"},
    {"", "the address is empty"},
    {"https:example.com", "it names no host (\"//\" does not follow the scheme)"},
    {"https://", "it names no host"},
    {"https:///etc/passwd", "it names no host"},
    {"https://user@/x", "it names no host"},
    {"https://exa<mple.com/", "the host holds characters no host name has"},
    {"https://example.com:80a/", "the port is not a number"},
    {"https://[::1/", "the host's address has no closing \"]\""},
    {"https://[::1]x/", "the host is followed by something other than a port"},
    {"https://example.com/a b", "it holds a space or a control character"},
    {"https://example.com/\n--x", "it holds a space or a control character"},
    {" https://example.com/", "it holds a space or a control character"},
};

// Every opener command on every case: a refused text answers its reason and starts nothing.
TEST_F(Openers, OnlyWebAddressesAreOpened) {
  for (const AddressCase& c : kAddressCases) {
    for (const char* command : {"open_url_in_browser", "open_external_url", "open_website_url"}) {
      SCOPED_TRACE(std::string(command) + " " + c.text);
      const bool website = std::string_view(command) == "open_website_url";
      auto out = call(command, "url", c.text);
      // A mailto: address has a reason and is still opened by open_website_url. The other two
      // commands refuse it with that reason.
      if (c.reason == nullptr || (c.mail && website)) {
        ASSERT_TRUE(out.ok) << out.text;
        // Each accepted address is collected before the next call. If an earlier refused text had
        // started the browser, its recording could turn up here and fail the comparison.
        EXPECT_EQ(next_recording(), std::string("1\n") + c.text + "\n");
      } else {
        EXPECT_FALSE(out.ok);
        // The reason is shared by the three commands, while the text around it depends on the
        // command: the website opener also names mailto: among the addresses it takes.
        EXPECT_EQ(out.text, website ? std::string("Failed to open URL: refused, ") + c.reason +
                                          "; only absolute http:, https: and mailto: addresses are opened"
                                    : std::string("Refused to open the address: ") + c.reason +
                                          "; only absolute http: and https: addresses open in the browser");
        std::cout << command << " " << ::testing::PrintToString(std::string(c.text)) << ": " << out.text << "\n";
      }
    }
  }
  // Nothing was started for a refused text.
  EXPECT_EQ(next_recording(std::chrono::milliseconds(500)), "");
}

TEST_F(Openers, WebsiteOpenerThatCannotStartGivesTheSystemText) {
  // PATH is copied before it is changed, then pointed at the empty sys folder, where xdg-open
  // cannot be found. It is put back right after the call, before any check, so that later tests
  // find their programs.
  const std::string saved_path = ::getenv("PATH") ? ::getenv("PATH") : "";
  ::setenv("PATH", (root_->path() / "sys").c_str(), 1);
  auto out = call("open_website_url", "url", "https://example.invalid/");
  ::setenv("PATH", saved_path.c_str(), 1);
  EXPECT_FALSE(out.ok);
  EXPECT_TRUE(out.text.starts_with("Failed to open URL: ")) << out.text;
  // The rest of the message comes from the system, so the test looks for the program's name and
  // does not compare the whole text.
  EXPECT_NE(out.text.find("xdg-open"), std::string::npos) << out.text;
}

// Each row has either an error or an opened path. An empty opened path means the browser receives
// the resource folder itself.
struct ResourceCase {
  const char* filename;  // "@" stands for the test's root folder
  const char* error;     // exact error text ("@" for the root); nullptr: opened
  const char* opened;    // what the browser receives, after the resource folder
};

// GIO hands a local file's address to the browser as the path it decodes
// from it, so a wrongly encoded address would show here as a wrong path.
const ResourceCase kResourceCases[] = {
    {"readme.txt", nullptr, "/readme.txt"},
    {"", nullptr, ""},
    {"sub", nullptr, "/sub"},
    {"sub/inner.txt", nullptr, "/sub/inner.txt"},
    {"a b#c?d%e.txt", nullptr, "/a b#c?d%e.txt"},
    {"sub/../readme.txt", nullptr, "/readme.txt"},
    // Names that lead out of the folder.
    {"../secret.txt", "Invalid resource file path: ../secret.txt", nullptr},
    {"@/secret.txt", "Invalid resource file path: @/secret.txt", nullptr},
    {"../resx/x.txt", "Invalid resource file path: ../resx/x.txt", nullptr},
    {"link", "Invalid resource file path: link", nullptr},
    {"sub/../../secret.txt", "Invalid resource file path: sub/../../secret.txt", nullptr},
    // Missing files, also outside: existence is checked first.
    {"missing.txt", "Resource file not found: missing.txt", nullptr},
    {"../missing.txt", "Resource file not found: ../missing.txt", nullptr},
    {"@/missing.txt", "Resource file not found: @/missing.txt", nullptr},
    {"sub/missing/../inner.txt", "Resource file not found: sub/missing/../inner.txt", nullptr},
};

// The root is known only at run time, so the tables hold "@" for it. With the root /t,
// "@/secret.txt" becomes /t/secret.txt, an absolute name. The first "@" is replaced, and a text
// without one comes back unchanged.
std::string with_root(const char* text, const fs::path& root) {
  std::string s(text);
  if (const auto at = s.find('@'); at != std::string::npos) s.replace(at, 1, root.string());
  return s;
}

TEST_F(Openers, ResourceFiles) {
  for (const ResourceCase& c : kResourceCases) {
    SCOPED_TRACE(c.filename);
    auto out = call("open_resource_file", "filename", with_root(c.filename, root_->path()));
    if (c.error != nullptr) {
      EXPECT_FALSE(out.ok);
      EXPECT_EQ(out.text, with_root(c.error, root_->path()));
    } else {
      ASSERT_TRUE(out.ok) << out.text;
      // The browser receives the resolved path: "sub/../readme.txt" arrives as readme.txt directly
      // under the resource folder.
      EXPECT_EQ(next_recording(), "1\n" + res() + c.opened + "\n");
    }
  }
  // Nothing else was started.
  EXPECT_EQ(next_recording(std::chrono::milliseconds(500)), "");
}

TEST_F(Openers, ResourceFolderProblems) {
  h_.app().resources = "";
  auto out = call("open_resource_file", "filename", "readme.txt");
  EXPECT_TRUE(out.text.starts_with("Failed to get resource directory: ")) << out.text;

  // No folder of this name is created, so resolving it fails before the file name matters.
  h_.app().resources = (root_->path() / "gone").string();
  out = call("open_resource_file", "filename", "readme.txt");
  EXPECT_EQ(out.text, "Failed to resolve resource directory: No such file or directory");

  h_.app().resources = res();
  // The explicit length keeps the NUL, where a C string would end. Cut off there, the name would
  // be readme.txt, which exists and would be opened. The error repeats the name with its NUL.
  out = call("open_resource_file", "filename", std::string("readme.txt\0/../../secret.txt", 27));
  EXPECT_EQ(out.text, "Resource file not found: " + std::string("readme.txt\0/../../secret.txt", 27));
}

// Encoding works byte by byte, so \xff, which is not valid UTF-8, becomes %FF. Slashes stay, and
// ".." is kept as written, so this step does not resolve the path.
TEST(GioOpener, FileAddressesArePercentEncoded) {
  GioOpener opener;
  const std::pair<std::string, std::string> cases[] = {
      {"/res/readme.txt", "file:///res/readme.txt"},
      {"/res/a b#c?d%e.txt", "file:///res/a%20b%23c%3Fd%25e.txt"},
      {"/res/sub/../x", "file:///res/sub/../x"},
      {"/res/caf\xc3\xa9/\xff", "file:///res/caf%C3%A9/%FF"},
  };
  for (const auto& [path, uri] : cases) {
    auto r = opener.file_uri(path);
    ASSERT_TRUE(r.ok()) << path << ": " << r.error();
    EXPECT_EQ(r.value(), uri);
  }
  // A file address needs an absolute path, so a relative one gives an error.
  EXPECT_FALSE(opener.file_uri("relative/x").ok());
}

// An opener whose browser cannot be started, for the failure texts.
class BrokenBrowser final : public UrlOpener {
 public:
  // The two start methods fail with different texts, so each expected message also shows which of
  // them the command called.
  Status open_with_desktop(const std::string&) override { return Error{"spawn failed"}; }
  Status open_in_browser(const std::string&) override { return Error{"no browser"}; }
  // This one succeeds so that open_resource_file gets as far as starting the browser.
  Result<std::string> file_uri(const std::string& path) override { return "file://" + path; }
};

TEST(OpenerFailures, TextsOfEachCommand) {
  TempDir dir;
  // The file must exist, or open_resource_file would answer that it was not found before it
  // reached the opener.
  write_file(dir.path() / "readme.txt", "x");
  BrokenBrowser broken;
  Harness h(PlatformServices{nullptr, &broken, nullptr, nullptr, nullptr});
  h.app().resources = dir.path().string();
  struct Case {
    const char* command;
    const char* body;
    const char* error;
  };
  // The first two commands pass the opener's text on as it is. The other two put their own words
  // in front of it.
  const Case cases[] = {
      {"open_url_in_browser", R"({"url":"https://a/"})", "no browser"},
      {"open_external_url", R"({"url":"https://a/"})", "no browser"},
      {"open_website_url", R"({"url":"https://a/"})", "Failed to open URL: spawn failed"},
      {"open_resource_file", R"({"filename":"readme.txt"})", "Failed to open file: no browser"},
  };
  for (const Case& c : cases) {
    auto out = h.call_json(c.command, c.body);
    EXPECT_FALSE(out.ok) << c.command;
    EXPECT_EQ(out.text, c.error) << c.command;
  }
}

}  // namespace
}  // namespace vorpin
