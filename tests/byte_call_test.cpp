// Reading the calls the page posts with their bytes to its own origin: what
// is refused before any command runs.
#include "dispatch/byte_call.h"

#include <gtest/gtest.h>

namespace vorpin {
namespace {

constexpr std::string_view kOrigin = "vorpin://localhost";
constexpr std::string_view kPage = "vorpin://localhost/index.html";
// The escapes decode to cmd "plugin:fs|write_file" and args {"path":"/tmp/a b.png"}; the encoded
// colon, bar and space make the reading test prove that both values are unescaped.
constexpr std::string_view kWrite = "vorpin://localhost/.vorpin/call?cmd=plugin%3Afs%7Cwrite_file&args=%7B%22path%22%3A%22%2Ftmp%2Fa%20b.png%22%7D";

// The whole path has to match: a further segment, the same text inside a query and a host that
// merely begins with the right name all fail, while a query after the path does no harm.
TEST(ByteCall, RecognisedByItsPathOnTheApplicationsOrigin) {
  EXPECT_TRUE(is_byte_call_uri(kWrite));
  EXPECT_TRUE(is_byte_call_uri("vorpin://localhost/.vorpin/call"));
  EXPECT_FALSE(is_byte_call_uri("vorpin://localhost/.vorpin/call/x"));
  EXPECT_FALSE(is_byte_call_uri("vorpin://localhost/index.html?/.vorpin/call"));
  EXPECT_FALSE(is_byte_call_uri("vorpin://localhostx/.vorpin/call"));
}

// Either header is enough by itself: the first call has only a Referer, the second only an Origin.
TEST(ByteCall, ReadsTheCommandAndItsArguments) {
  // A page's request to its own origin carries no Origin, only its Referer.
  auto call = read_byte_call({"POST", kWrite, std::nullopt, kPage});
  // Ends the test here on a refusal, so value() is read only from a call that succeeded.
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call.value().command, "plugin:fs|write_file");
  EXPECT_EQ(call.value().args, json({{"path", "/tmp/a b.png"}}));
  // No arguments at all are an empty object.
  auto bare = read_byte_call({"POST", "vorpin://localhost/.vorpin/call?cmd=get_fonts", kOrigin, std::nullopt});
  ASSERT_TRUE(bare.ok()) << bare.error();
  EXPECT_EQ(bare.value().args, json::object());
}

TEST(ByteCall, Refusals) {
  const std::string only_own = "calls are accepted only from pages of vorpin://localhost";
  struct Case {
    std::string_view method;
    std::string_view uri;
    std::optional<std::string_view> origin;
    std::optional<std::string_view> referer;
    std::string error;
  };
  const auto none = std::nullopt;
  // An Origin that is present decides, even beside a good Referer: "null" with kPage is refused.
  // The cut-off escape in cmd=a%2 counts as no command, and args that parse to the array [1] get
  // the same answer as the unfinished "{".
  const Case cases[] = {
      // Requests from elsewhere: another origin (an opaque one too), or neither header.
      {"POST", kWrite, none, none, only_own},
      {"POST", kWrite, "null", kPage, only_own},
      {"POST", kWrite, "https://example.com", kPage, only_own},
      {"POST", kWrite, "vorpin://localhost.example.com", none, only_own},
      {"POST", kWrite, none, "https://example.com/vorpin://localhost/", only_own},
      {"POST", kWrite, none, "vorpin://localhostx/index.html", only_own},
      {"GET", kWrite, none, kPage, "a byte call is posted, not sent as GET"},
      {"OPTIONS", kWrite, kOrigin, none, "a byte call is posted, not sent as OPTIONS"},
      {"POST", "vorpin://localhost/.vorpin/call", none, kPage, "invalid byte call: no command"},
      {"POST", "vorpin://localhost/.vorpin/call?cmd=", none, kPage, "invalid byte call: no command"},
      {"POST", "vorpin://localhost/.vorpin/call?cmd=a%2", none, kPage, "invalid byte call: no command"},
      {"POST", "vorpin://localhost/.vorpin/call?cmd=x&args=%5B1%5D", none, kPage,
       "invalid byte call: the arguments are no JSON object"},
      {"POST", "vorpin://localhost/.vorpin/call?cmd=x&args=%7B", none, kPage,
       "invalid byte call: the arguments are no JSON object"},
  };
  for (const Case& c : cases) {
    auto call = read_byte_call({c.method, c.uri, c.origin, c.referer});
    // An accepted call ends the test, since it has no error to read; a wrong text only fails its
    // own row and the loop goes on.
    ASSERT_FALSE(call.ok()) << c.method << " " << c.uri;
    EXPECT_EQ(call.error(), c.error) << c.method << " " << c.uri;
  }
}

}  // namespace
}  // namespace vorpin
