// The save dialog and the file-system module without a display: the dialog
// the options ask for, the answer of a picked or cancelled dialog, which
// paths the page may then write, and the order of the file commands.
#include "shell_modules/dialog_module.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "shell_modules_support.h"
#include "test_support.h"

namespace vorpin {
namespace {

namespace fs = std::filesystem;
using testing::ModuleReply;
using testing::ModulesHarness;

// A zero wait turns this into a poll: it returns at once, and a future whose value is not set yet
// counts as pending.
bool pending(const std::shared_future<ModuleReply>& reply) {
  return reply.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

TEST(DialogModule, TheDialogTheOptionsAskFor) {
  struct Case {
    json options;
    std::string title;
    std::optional<std::string> folder, name;
    std::vector<std::vector<std::string>> filters;  // name, then patterns
  };
  // The default path splits at its last slash: "/srv/out/label.png" gives a folder and a name,
  // "label.json" a name alone. Extensions turn into patterns that ignore case, one for one, so
  // "png" and "PNG" both become "*.[pP][nN][gG]" and the duplicate stays. A "*" passes through
  // unchanged.
  const Case cases[] = {
      {nullptr, "Save File", std::nullopt, std::nullopt, {}},
      {{{"title", "Save Label"},
        {"defaultPath", "/srv/out/label.png"},
        {"filters", {{{"name", "PNG image"}, {"extensions", {"png", "PNG"}}}, {{"name", "All"}, {"extensions", {"*"}}}}}},
       "Save Label",
       "/srv/out",
       "label.png",
       {{"PNG image", "*.[pP][nN][gG]", "*.[pP][nN][gG]"}, {"All", "*"}}},
      {{{"defaultPath", "label.json"}}, "Save File", std::nullopt, "label.json", {}},
  };
  for (const Case& c : cases) {
    ModulesHarness h;
    // The reply is kept as a future because it stays open until the dialog is answered, which no
    // case here does. Null options are sent as a body without the `options` key.
    auto reply = h.start("main", "plugin:dialog|save", c.options.is_null() ? json::object() : json{{"options", c.options}});
    ASSERT_EQ(h.host.dialogs.size(), 1u) << c.options.dump();
    const SaveDialogRequest& shown = h.host.dialogs[0].request;
    EXPECT_EQ(h.host.dialogs[0].label, "main");
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.folder, c.folder);
    EXPECT_EQ(shown.name, c.name);
    std::vector<std::vector<std::string>> filters;
    for (const auto& f : shown.filters) {
      filters.push_back({f.name});
      filters.back().insert(filters.back().end(), f.patterns.begin(), f.patterns.end());
    }
    EXPECT_EQ(filters, c.filters) << c.options.dump();
    EXPECT_TRUE(pending(reply));
  }

  // Options it cannot read open no dialog.
  ModulesHarness h;
  EXPECT_EQ(h.call("main", "plugin:dialog|save", {{"options", {{"title", 1}}}}),
            (ModuleReply{false,
                         "invalid args `options` for command `save`: invalid type: integer `1`, expected a string at "
                         "`title`"}));
  EXPECT_TRUE(h.host.dialogs.empty());
}

// Only a picked path joins the scope, and only the path itself.
TEST(DialogModule, ThePickedPathIsWhatThePageMayWrite) {
  testing::TempDir dir;
  const fs::path root = fs::canonical(dir.path());
  const std::string target = (root / "label.png").string();
  ModulesHarness h;
  const auto write = [&](const std::string& path) {
    return h.call("main", "plugin:fs|write_file", {{"path", path}, {"data", "eA=="}});
  };
  const auto forbidden = [](const std::string& path) { return ModuleReply{false, "forbidden path: " + path}; };

  EXPECT_EQ(write(target), forbidden(target));
  auto cancelled = h.start("main", "plugin:dialog|save");
  // Answering with no path plays the cancelled dialog. The command still succeeds, with null as
  // its result, and the write after it shows that cancelling grants nothing.
  h.host.dialogs.at(0).done(std::nullopt);
  EXPECT_EQ(cancelled.get(), (ModuleReply{true, "null"}));
  EXPECT_EQ(write(target), forbidden(target));

  auto picked = h.start("main", "plugin:dialog|save");
  ASSERT_TRUE(pending(picked));
  h.host.dialogs.at(1).done(target);
  EXPECT_EQ(picked.get(), (ModuleReply{true, json(target).dump()}));

  EXPECT_EQ(write(target), (ModuleReply{true, "null"}));
  EXPECT_EQ(testing::read_file(target), "x");
  // These are near misses: a sibling, the same sibling through a detour, the folder itself, the
  // picked path with a suffix, and the bare file name. They would slip through if the scope
  // matched by folder, by prefix or by file name.
  for (const std::string& other : {(root / "other.png").string(), (root / "sub" / ".." / "other.png").string(),
                                   root.string(), target + ".bak", std::string("label.png")}) {
    EXPECT_EQ(write(other), forbidden(other));
  }
  // A path that leads to the picked file is the picked file.
  fs::create_directory(root / "sub");
  // The detour needs `sub` to exist on disk, since the operating system resolves `..` through a
  // real directory.
  const std::string around = (root / "sub" / ".." / "label.png").string();
  EXPECT_EQ(write(around), (ModuleReply{true, "null"}));
  // Two entries also prove that the refused writes left no file behind, neither "other.png" nor
  // "label.png.bak".
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(root), {}).size(), 2u);  // label.png, sub
}

// File commands run off the caller's thread one after another, in the order
// they were sent; the resources module closes what fs opened.
TEST(DialogModule, FileCommandsKeepTheirOrder) {
  testing::TempDir dir;
  const std::string target = (fs::canonical(dir.path()) / "label.png").string();
  ModulesHarness h;
  auto picked = h.start("main", "plugin:dialog|save");
  h.host.dialogs.at(0).done(target);
  ASSERT_TRUE(picked.get().ok);
  h.host.take_log();

  // The large write goes first so that it takes longest. If the commands ran side by side, the
  // short write could finish before it and the file would not end as expected.
  const std::string big(4 << 20, 'A');  // 3 MiB of zero bytes
  std::vector<std::shared_future<ModuleReply>> replies;
  replies.push_back(h.start("main", "plugin:fs|write_file", {{"path", target}, {"data", big}}));
  replies.push_back(h.start("main", "plugin:fs|write_file", {{"path", target}, {"data", "Zmlyc3Q="}}));
  // Opening for append keeps what the second write left, so the later write through the id lands
  // after "first".
  replies.push_back(h.start("main", "plugin:fs|open", {{"path", target}, {"options", {{"write", true}, {"append", true}}}}));
  for (auto& r : replies) ASSERT_TRUE(r.get().ok) << r.get().text;
  const int rid = std::stoi(replies[2].get().text);
  // The close is sent without waiting for this write. Should it overtake the write, the id would
  // be gone and the write could not answer 7, the byte count of " second".
  auto wrote = h.start("main", "plugin:fs|write", {{"rid", rid}, {"data", "IHNlY29uZA=="}});
  auto closed = h.start("main", "plugin:resources|close", {{"rid", rid}});
  EXPECT_EQ(closed.get(), (ModuleReply{true, "null"}));
  EXPECT_EQ(wrote.get(), (ModuleReply{true, "7"}));
  EXPECT_EQ(testing::read_file(target), "first second");
  // The log holds the replies in the order they were given, which must equal the order of sending.
  // The earlier take_log call removed what the dialog had logged.
  EXPECT_EQ(h.host.take_log(), (std::vector<std::string>{"reply null", "reply null", "reply " + replies[2].get().text,
                                                         "reply 7", "reply null"}));
  // Closing gives up the id, so a second close is an error and not a silent success.
  EXPECT_EQ(h.call("main", "plugin:resources|close", {{"rid", rid}}),
            (ModuleReply{false, "no open file with id " + std::to_string(rid)}));
}

}  // namespace
}  // namespace vorpin
