// The raw road's choice that needs no printer: a language's format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cups/raw_road.h"

namespace vorpin::cups {
namespace {

// A printer's format for a language: the language is a word of the subtype.
TEST(CupsFormats, FormatOfALanguage) {
  const std::vector<std::string> lprint = {"application/octet-stream", "image/pwg-raster", "application/vnd.zebra-zpl",
                                           "application/vnd.eltron-epl", "image/png"};
  struct Case {
    std::vector<std::string> formats;
    const char* language;
    const char* format;
  };
  const Case cases[] = {
      {lprint, "zpl", "application/vnd.zebra-zpl"},
      {lprint, "ZPL", "application/vnd.zebra-zpl"},
      {lprint, "epl", "application/vnd.eltron-epl"},
      {lprint, "tspl", ""},
      {lprint, "cpcl", ""},
      {lprint, "", ""},
      {{"application/vnd.tsc-tspl"}, "tspl", "application/vnd.tsc-tspl"},
      {{"application/vnd.zebra-zplx", "application/zpl;charset=utf-8"}, "zpl", "application/zpl;charset=utf-8"},
      {{"application/vnd.zebra-zpl"}, "pl", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(format_for_language(c.formats, c.language), c.format) << c.language;
}

}  // namespace
}  // namespace vorpin::cups
