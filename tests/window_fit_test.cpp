// The configured windows fitted into screens of common sizes.
#include "config/window_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "config/config.h"

namespace vorpin {
namespace {

// Runs the configured windows through fit_to_work_area and compares the first size and the least
// size with the row's numbers. Each side is cut to the work area on its own, and a least size that
// is not set stays unset.
struct FitCase {
  const char* window;
  WorkArea area;
  double width, height;
  std::optional<double> min_width, min_height;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.window << " on " << c.area.width << " x " << c.area.height;
}

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, FirstAndLeastSizeStayWithinTheWorkArea) {
  const FitCase& c = GetParam();
  const AppContext context = build_app_context();
  const WindowSettings* configured = context.window(c.window);
  // Stops here on an unknown label, since the pointer is dereferenced next.
  ASSERT_NE(configured, nullptr);
  const WindowSettings fitted = fit_to_work_area(*configured, c.area);
  EXPECT_EQ(fitted.width, c.width);
  EXPECT_EQ(fitted.height, c.height);
  EXPECT_EQ(fitted.min_width, c.min_width);
  EXPECT_EQ(fitted.min_height, c.min_height);
}

// On 1366 x 740 the main window keeps its width of 1200, but its height and least height drop from
// 800 to 740. An area of 0 x 0 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowFit,
    ::testing::Values(FitCase{"main", {1920, 1080}, 1200, 800, 1200, 800},
                      FitCase{"main", {1366, 768}, 1200, 768, 1200, 768},
                      FitCase{"main", {1366, 740}, 1200, 740, 1200, 740},
                      FitCase{"main", {1280, 720}, 1200, 720, 1200, 720},
                      FitCase{"main", {1024, 600}, 1024, 600, 1024, 600},
                      FitCase{"main", {0, 0}, 1200, 800, 1200, 800},
                      FitCase{"splashscreen", {1280, 720}, 540, 360, std::nullopt, std::nullopt},
                      FitCase{"splashscreen", {480, 320}, 480, 320, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
      // Gives names such as main_1366x740; they must be unique, and GoogleTest takes only letters,
      // digits and underscores.
      return std::string(info.param.window) + "_" + std::to_string(info.param.area.width) + "x" +
             std::to_string(info.param.area.height);
    });

}  // namespace
}  // namespace vorpin
