// The system font list: name choice, cleaning, the cache, and the real
// fontconfig collection under a configuration of known fonts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fonts/fonts.h"
#include "platform/fontconfig/fontconfig_catalog.h"
#include "base/poison_lock.h"
#include "test_support.h"

namespace vorpin {
namespace {

using Names = std::vector<std::string>;

// A collection given by the test; it can be made to fail and counts its readings.
class FakeCatalog final : public FontCatalog {
 public:
  // Without arguments the collection holds no families and the user has no locale, a case in which
  // the choice of a name falls back to English.
  explicit FakeCatalog(std::vector<FontFamilyNames> families = {}, std::string locale = "")
      : families_(std::move(families)), locale_(std::move(locale)) {}

  Result<std::vector<FontFamilyNames>> system_families() override {
    // Counted before the failure check, so a failed reading adds to `readings` too; the counts of
    // 3 further down depend on it.
    ++readings;
    if (failing) return Error{"collection unavailable"};
    return families_;
  }
  std::string user_locale() override { return locale_; }

  bool failing = false;
  int readings = 0;

 private:
  std::vector<FontFamilyNames> families_;
  std::string locale_;
};

// A family with one name only, so the locale cannot change which name is chosen and the tests
// using it see just order, cleaning and caching.
FontFamilyNames english(const std::string& name) { return {{"en", name}}; }

TEST(FontList, CleansSortsAndRemovesDuplicates) {
  struct Case {
    const char* what;
    Names in;
    Names out;
  };
  const Case cases[] = {
      {"blanks trimmed, then equal names merged; case matters", {" Arial ", "Arial", "arial"}, {"Arial", "arial"}},
      {"white-space-only names dropped",
       {" ", "\t\n", "\u00a0\u3000", "", "Serif"},
       {"Serif"}},
      {"Unicode white space trimmed", {"\u2003Noto\u00a0Sans\u205f", "\u3000\u30e1\u30a4\u30ea\u30aa"},
       {"Noto\u00a0Sans", "\u30e1\u30a4\u30ea\u30aa"}},
      {"upper case before lower case, a prefix before longer names",
       {"b", "B", "Ab", "A", "a"},
       {"A", "Ab", "B", "a", "b"}},
      {"ordered by code point, not by signed bytes", {"\u00c9cole", "Zeta", "\u00e9"}, {"Zeta", "\u00c9cole", "\u00e9"}},
      {"an empty collection", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clean_font_names(c.in), c.out) << c.what;
  }
}

// The cases show the order of preference. The full tag wins (zh-tw), then the first name of the
// same language (zh-hk takes zh-cn, de-de takes de), then the first English name (it-it takes
// en-us, listed before en), and last the first name of all (de-de takes Japanese where there is no
// English). "DE_de" shows that letter case and the underscore do not matter.
TEST(FontList, ChoosesTheNameByLocale) {
  const FontFamilyNames multi = {{"fr", "Police"}, {"de", "Schrift"}, {"en-us", "Font US"}, {"en", "Font"}};
  const FontFamilyNames regional = {{"zh-cn", "Simplified"}, {"zh-tw", "Traditional"}, {"en", "Latin"}};
  const FontFamilyNames no_english = {{"ja", "Japanese"}, {"ko", "Korean"}};
  const FontFamilyNames plain_english = {{"ja", "Japanese"}, {"en", "English"}};
  struct Case {
    const FontFamilyNames* names;
    const char* locale;
    const char* chosen;
  };
  const Case cases[] = {
      {&multi, "de", "Schrift"},          {&multi, "de-de", "Schrift"},    {&multi, "DE_de", "Schrift"},
      {&multi, "fr-ca", "Police"},        {&multi, "it-it", "Font US"},    {&multi, "", "Font US"},
      {&regional, "zh-tw", "Traditional"}, {&regional, "zh-hk", "Simplified"}, {&regional, "de-de", "Latin"},
      {&no_english, "de-de", "Japanese"}, {&no_english, "ko-kr", "Korean"}, {&plain_english, "", "English"},
  };
  for (const Case& c : cases) {
    // The choice is an index into the family's names, not a name, so it is looked up here before
    // the comparison.
    EXPECT_EQ((*c.names)[choose_family_name(*c.names, c.locale)].name, c.chosen) << c.locale;
  }
}

// An unreadable family is no error: the reading stops there, keeps what came before it and
// succeeds. That is why "C" is missing from each result, and why the surrogate in first place
// gives an empty list. In the last case the bytes C0 A0 would decode to a plain space (0x20) in a
// lenient decoder and be trimmed away, so the encoding must be checked strictly.
TEST(FontList, UnreadableFamilyEndsTheReading) {
  struct Case {
    const char* what;
    std::vector<FontFamilyNames> families;
    Names out;
  };
  const Case cases[] = {
      {"a family without names", {english("B"), english("A"), {}, english("C")}, {"A", "B"}},
      {"a name that is not UTF-8", {english("B"), english("bad\xff"), english("C")}, {"B"}},
      {"a surrogate encoded in UTF-8", {english("\xed\xa0\x80"), english("C")}, {}},
      {"an overlong encoding", {english("ok"), english("\xc0\xa0x")}, {"ok"}},
  };
  for (const Case& c : cases) {
    FakeCatalog catalog(c.families);
    auto r = enumerate_system_fonts(catalog);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r.value(), c.out) << c.what;
  }
}

// "ja-jp" has no exact match and takes the "ja" name; "Gothic" is not listed beside it, since a
// family gives one name. The sorting works on the chosen names, so "Mincho" comes first although
// its family was read second.
TEST(FontList, PicksTheUsersLanguageForEachFamily) {
  FakeCatalog catalog({{{"en", "Gothic"}, {"ja", "\u30b4\u30b7\u30c3\u30af"}}, english("Mincho")}, "ja-jp");
  auto r = enumerate_system_fonts(catalog);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.value(), (Names{"Mincho", "\u30b4\u30b7\u30c3\u30af"}));
}

TEST(FontList, FailingCollectionGivesTheErrorText) {
  FakeCatalog catalog;
  catalog.failing = true;
  auto r = enumerate_system_fonts(catalog);
  ASSERT_FALSE(r);
  // The caller gets this fixed text; the collection's own "collection unavailable" does not come
  // through.
  EXPECT_EQ(r.error(), "Failed to get system fonts");
}

TEST(FontCache, FirstRequestReadsAndLaterOnesUseTheCache) {
  FontListCache cache;
  FakeCatalog catalog({english("Sans"), english("Mono")});
  ASSERT_EQ(get_system_fonts(catalog, cache).value(), (Names{"Mono", "Sans"}));
  // After a successful request the collection is never asked again, even when it would fail.
  catalog.failing = true;
  // Had the cache been passed over, this request would give the error text instead of the list.
  ASSERT_EQ(get_system_fonts(catalog, cache).value(), (Names{"Mono", "Sans"}));
  EXPECT_EQ(catalog.readings, 1);
}

TEST(FontCache, FailedReadingLeavesTheCacheEmptyForTheNextTry) {
  FontListCache cache;
  FakeCatalog catalog({english("Sans")});
  catalog.failing = true;
  // A failure is handed to the caller but not stored, otherwise the request after the recovery
  // would repeat it.
  EXPECT_EQ(get_system_fonts(catalog, cache).error(), "Failed to get system fonts");
  prewarm_system_fonts(catalog, cache);  // fails without a trace
  EXPECT_FALSE(cache.list.has_value());
  catalog.failing = false;
  EXPECT_EQ(get_system_fonts(catalog, cache).value(), (Names{"Sans"}));
  // One failed request, one failed warm-up and one good request make three readings.
  EXPECT_EQ(catalog.readings, 3);
}

// A request is content with any cached list, but a warm-up reads even when one is there, so
// "Stale" is replaced. The request after it is served from the cache, and the count stays at 1.
TEST(FontCache, WarmUpAlwaysReadsAfreshAndReplaces) {
  FontListCache cache;
  cache.list = Names{"Stale"};
  FakeCatalog catalog({english("Fresh")});
  prewarm_system_fonts(catalog, cache);
  EXPECT_EQ(catalog.readings, 1);
  EXPECT_EQ(get_system_fonts(catalog, cache).value(), (Names{"Fresh"}));
  EXPECT_EQ(catalog.readings, 1);
}

// The cache tells "nothing read yet" from "read, and there are no fonts" by the optional, not by
// the list being empty. Were emptiness the sign, the request would read again and the count would
// be 2.
TEST(FontCache, EmptyListIsCachedAndRepliedAsAnEmptyArray) {
  FontListCache cache;
  FakeCatalog catalog;
  prewarm_system_fonts(catalog, cache);
  ASSERT_TRUE(cache.list.has_value());
  EXPECT_TRUE(get_system_fonts(catalog, cache).value().empty());
  EXPECT_EQ(catalog.readings, 1);
}

TEST(FontCache, BrokenLockBypassesTheCache) {
  FontListCache cache;
  FakeCatalog catalog({english("Sans")});
  try {
    // The guard lives inside the try block so that the exception unwinds it while it holds the
    // mutex; that is what marks the lock as poisoned.
    PoisonGuard guard(cache.mutex, cache.poisoned);
    throw std::runtime_error("failed inside");
  } catch (const std::runtime_error&) {
  }
  // With a poisoned lock the warm-up still reads but stores nothing, and each request reads for
  // itself and still gives the right list: 1 + 2 = 3 readings, with the cache empty to the end.
  prewarm_system_fonts(catalog, cache);
  EXPECT_FALSE(cache.list.has_value());
  EXPECT_EQ(get_system_fonts(catalog, cache).value(), (Names{"Sans"}));
  EXPECT_EQ(get_system_fonts(catalog, cache).value(), (Names{"Sans"}));
  EXPECT_EQ(catalog.readings, 3);
  EXPECT_FALSE(cache.list.has_value());
}

// The encoding after the dot and the modifier after the @ are dropped, the underscore becomes a
// hyphen and the letters turn to lower case: "de_DE.UTF-8@euro" gives "de-de". C and POSIX name no
// language and give an empty tag, which leads to the English names.
TEST(FontCatalogFc, LocaleTagsFromPosixNames) {
  const std::array<std::pair<const char*, const char*>, 8> cases = {{
      {"de_DE.UTF-8", "de-de"},
      {"de_DE.UTF-8@euro", "de-de"},
      {"pt_BR", "pt-br"},
      {"ja", "ja"},
      {"sr_RS@latin", "sr-rs"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
  }};
  for (const auto& [name, tag] : cases) EXPECT_EQ(posix_locale_tag(name), tag) << name;
}

// Runs the command-line invoker with a fontconfig configuration that holds
// only the given font files, and returns its output.
std::string list_fonts_with(const std::vector<std::string>& files, const char* locale) {
  testing::TempDir dir;
  const auto fonts = dir.path() / "fonts";
  std::filesystem::create_directories(fonts);
  for (const std::string& f : files) {
    // Each link takes the file name of its target, so two fonts of the same file name cannot be
    // listed together: making the second link would throw.
    std::filesystem::create_symlink(f, fonts / std::filesystem::path(f).filename());
  }
  const auto conf = dir.path() / "fonts.conf";
  // The stream is a temporary that is closed at the end of this statement, so the configuration is
  // complete on disk before the command starts. The cache folder lies in the temporary folder too,
  // which keeps the run apart from the user's own fontconfig cache.
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                      << "  <dir>" << fonts.string() << "</dir>\n  <cachedir>" << (dir.path() / "cache").string()
                      << "</cachedir>\n</fontconfig>\n";
  const std::string command = "env -u LC_MESSAGES LC_ALL=" + std::string(locale) +
                              " FONTCONFIG_FILE=" + conf.string() + " " + VORPIN_INVOKE + " list_system_fonts";
  // Declared after `dir` and so destroyed before it: pclose waits for the command to end while its
  // fonts and configuration still exist.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

// Five files give four names, because the regular and the bold DejaVu Sans share one family. The
// fonts must be installed in these two folders; a link to a missing file is made without
// complaint, and its family would then just be absent from the output.
TEST(FontCatalogFc, ListsTheFamiliesOfTheConfiguration) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  const std::string liberation = "/usr/share/fonts/truetype/liberation/";
  const std::string out = list_fonts_with({dejavu + "DejaVuSans.ttf", dejavu + "DejaVuSans-Bold.ttf",
                                           dejavu + "DejaVuSerif.ttf", liberation + "LiberationMono-Regular.ttf",
                                           liberation + "LiberationSans-Regular.ttf"},
                                          "C.UTF-8");
  EXPECT_EQ(out, "[\"DejaVu Sans\",\"DejaVu Serif\",\"Liberation Mono\",\"Liberation Sans\"]\n");
}

TEST(FontCatalogFc, EmptyConfigurationGivesAnEmptyList) {
  EXPECT_EQ(list_fonts_with({}, "de_DE.UTF-8"), "[]\n");
}

}  // namespace
}  // namespace vorpin
