// The user's paper form registry: first registration of a name wins, also
// when several threads register at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/cups/form_registry.h"
#include "test_support.h"

namespace vorpin {
namespace {

using testing::TempDir;

// The printable area reaches to the right and bottom edges of the sheet, so a registry that mixed
// up or lost these fields would show it in `right_um`.
PaperForm form(const std::string& name, int32_t w, int32_t h) {
  PaperForm f;
  f.name = name;
  f.width_um = w;
  f.height_um = h;
  f.right_um = w;
  f.bottom_um = h;
  return f;
}

using testing::read_file;

// Whether the form was registered (not refused, its name not taken).
bool registered(const PrintResult<bool>& added) { return added.ok() && added.value(); }

// The folder "sub" does not exist at first: looking up a name then finds nothing instead of
// failing, and the first registration creates what it needs.
TEST(FormRegistry, FirstRegistrationOfANameWins) {
  TempDir dir;
  const FormRegistry forms(dir.path() / "sub" / "paper-forms");
  EXPECT_FALSE(forms.find("AddressLabel_50x30mm"));

  // True: registered; false: the name had a form already.
  ASSERT_TRUE(registered(forms.add(form("AddressLabel_50x30mm", 50200, 30000))));
  // A taken name is a success with the value false, not a failure, and the new size is dropped:
  // the form stays at 50200 wide, not 49800.
  auto again = forms.add(form("AddressLabel_50x30mm", 49800, 30000));
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again.value());
  ASSERT_TRUE(registered(forms.add(form("AddressLabel_60x40mm", 60000, 40000))));

  auto first = forms.find("AddressLabel_50x30mm");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width_um, 50200);
  EXPECT_EQ(first->height_um, 30000);
  EXPECT_EQ(first->right_um, 50200);
  EXPECT_EQ(forms.find("AddressLabel_60x40mm")->width_um, 60000);
  // Names are compared whole; the beginning of a registered name finds nothing.
  EXPECT_FALSE(forms.find("AddressLabel_50x30"));
}

// The file holds one form a line, with a space after the name, so an empty name or one with a
// blank, tab or line break could not be read back. Such names are a failure, unlike a taken name,
// and the file must stay the same byte for byte.
TEST(FormRegistry, RefusesNamesItCannotHoldAndLeavesTheFileAlone) {
  TempDir dir;
  const FormRegistry forms(dir.path() / "paper-forms");
  ASSERT_TRUE(registered(forms.add(form("A", 1000, 1000))));
  const std::string before = read_file(forms.file());
  for (const char* name : {"", "two words", "line\nbreak", "tab\there"}) {
    auto added = forms.add(form(name, 2000, 2000));
    ASSERT_FALSE(added.ok()) << name;
    EXPECT_EQ(added.failure().kind, PrintFailureKind::kUnsupported) << name;
  }
  EXPECT_EQ(read_file(forms.file()), before);
}

// Each of the 8 threads registers the shared name with a width of its own, 50000 to 50007, and
// also a name nobody else uses. Which width wins is left open; that exactly one does is not. A
// lost update between threads would show as a missing "Other_" line.
TEST(FormRegistry, ConcurrentRegistrationsKeepOneSize) {
  TempDir dir;
  const FormRegistry forms(dir.path() / "paper-forms");
  std::atomic<int> accepted{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      if (registered(forms.add(form("AddressLabel_50x30mm", 50000 + i, 30000)))) ++accepted;
      EXPECT_TRUE(registered(forms.add(form("Other_" + std::to_string(i), 1000 + i, 1000))));
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(accepted.load(), 1);
  std::istringstream lines(read_file(forms.file()));
  std::string line;
  int count = 0, named = 0;
  while (std::getline(lines, line)) {
    ++count;
    if (line.starts_with("AddressLabel_50x30mm ")) ++named;
  }
  EXPECT_EQ(named, 1);
  // One line for the shared name and eight for the threads' own names.
  EXPECT_EQ(count, 9);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(forms.find("Other_" + std::to_string(i))->width_um, 1000 + i);
}

TEST(FormRegistry, LivesInTheUsersConfigFolder) {
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after the setenv below.
  const std::string saved = old_config ? old_config : "";
  setenv("XDG_CONFIG_HOME", "/some/config", 1);
  EXPECT_EQ(FormRegistry::default_path(), "/some/config/vorpin/paper-forms");
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(FormRegistry::default_path(), std::filesystem::path(home) / ".config/vorpin/paper-forms");
  }
  // If the variable was not set before, the unsetenv above has already put things back; setting it
  // to an empty string would be a different state.
  if (old_config) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace vorpin
