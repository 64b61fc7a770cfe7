// What the shell's modules read from a page's call: event names and the save
// dialog's options.
#include <gtest/gtest.h>

#include "shell_modules/event_names.h"
#include "shell_modules/save_dialog_options.h"

namespace vorpin {
namespace {

TEST(EventNames, TheAllowedAlphabet) {
  const std::string refusal = "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  for (std::string_view ok : {"show-about", "vorpin://close-requested", "a_B:9/x", "labelSizeChanged"}) {
    EXPECT_FALSE(event_name_error(ok).has_value()) << ok;
  }
  for (std::string_view bad : {"", "bad name", "a.b", "x\"", "ä", "a\nb"}) {
    EXPECT_EQ(event_name_error(bad), refusal) << bad;
  }
}

TEST(SaveDialogOptions, ReadsTheOptions) {
  auto read = read_save_dialog_options(CallBody::from_json(json::parse(
      R"({"options":{"title":"Export","defaultPath":"/tmp/a.png",
          "filters":[{"name":"PNG","extensions":["png"]},{"name":"All","extensions":["*"]}]}})")));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().title, "Export");
  EXPECT_EQ(read.value().default_path, "/tmp/a.png");
  ASSERT_EQ(read.value().filters.size(), 2u);
  EXPECT_EQ(read.value().filters[0].name, "PNG");
  EXPECT_EQ(read.value().filters[1].extensions, std::vector<std::string>{"*"});

  for (const char* empty : {R"({})", R"({"options":null})", R"({"options":{}})"}) {
    auto none = read_save_dialog_options(CallBody::from_json(json::parse(empty)));
    ASSERT_TRUE(none.ok()) << empty;
    EXPECT_FALSE(none.value().title || none.value().default_path) << empty;
    EXPECT_TRUE(none.value().filters.empty()) << empty;
  }
}

TEST(SaveDialogOptions, RefusedValues) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"options":5})", "invalid type: integer `5`, expected struct SaveDialogOptions"},
      {R"({"options":{"title":1}})", "invalid type: integer `1`, expected a string at `title`"},
      {R"({"options":{"filters":{}}})", "invalid type: map, expected a sequence at `filters`"},
      {R"({"options":{"filters":[{"name":"x"}]}})", "missing field `extensions` at `filters`"},
      {R"({"options":{"filters":[{"extensions":[]}]}})", "missing field `name` at `filters`"},
      {R"({"options":{"filters":[{"name":"x","extensions":[1]}]}})",
       "invalid type: integer `1`, expected a string at `filters`"},
  };
  for (const auto& [args, reason] : cases) {
    auto read = read_save_dialog_options(CallBody::from_json(json::parse(args)));
    ASSERT_FALSE(read.ok()) << args;
    EXPECT_EQ(read.error(), std::string("invalid args `options` for command `save`: ") + reason) << args;
  }
}

TEST(SaveDialogOptions, WhereTheDialogOpens) {
  struct Case {
    std::optional<std::string> default_path;
    std::optional<std::string> folder, name;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"label.png", std::nullopt, "label.png"},
      {"exports/label.png", std::nullopt, "label.png"},
      {"/srv/exports/label.png", "/srv/exports", "label.png"},
      {"/tmp", "/tmp", std::nullopt},
  };
  for (const Case& c : cases) {
    const SaveDialogStart start = save_dialog_start(c.default_path);
    EXPECT_EQ(start.folder, c.folder) << c.default_path.value_or("(none)");
    EXPECT_EQ(start.name, c.name) << c.default_path.value_or("(none)");
  }
}

TEST(SaveDialogOptions, ExtensionPatterns) {
  EXPECT_EQ(extension_pattern("png"), "*.[pP][nN][gG]");
  EXPECT_EQ(extension_pattern("mp4"), "*.[mM][pP]4");
  EXPECT_EQ(extension_pattern("*"), "*");
  EXPECT_EQ(extension_pattern("a*"), "*.[aA][*]");
}

}  // namespace
}  // namespace vorpin
