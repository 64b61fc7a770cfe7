// A connection's bound in words, and the digits of an error code.
#include <gtest/gtest.h>

#include <chrono>

#include "base/ascii.h"
#include "platform/cups/cups_connect.h"

namespace vorpin::cups {
namespace {

TEST(CupsErrors, BoundsInWordsAndHexDigits) {
  EXPECT_EQ(seconds_text(std::chrono::milliseconds(10000)), "10 s");
  EXPECT_EQ(seconds_text(std::chrono::milliseconds(2500)), "2.5 s");
  EXPECT_EQ(hex_upper(0), "0");
  EXPECT_EQ(hex_upper(1722), "6BA");
  EXPECT_EQ(hex_upper(0xFFFFFFFF), "FFFFFFFF");
}

}  // namespace
}  // namespace vorpin::cups
