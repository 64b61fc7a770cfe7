// Calls whose bytes travel as they are: the page posts a file's content to
// its own origin instead of writing it out as base64 inside the JSON of the
// script bridge, which costs seconds for a large picture or PDF.
//
// Wire form:
//   POST vorpin://localhost/.vorpin/call?cmd=<command>&args=<JSON object>
//        (both values percent-encoded), the bytes as the request's body
//   answered 200 with the reply's JSON text, or 400 with the error text.
// The request must come from a page of the application's origin: WebKit
// sends no Origin with a request of a page to its own origin and always
// one with a request from elsewhere, so an Origin must be the
// application's, and without one the Referer must be a page of it. The
// shell then runs the call exactly as one from the bridge of the posting
// view's window, with the bytes attached to its arguments (CallBody).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "commands/json_args.h"

namespace vorpin {

inline constexpr std::string_view kByteCallPath = "/.vorpin/call";

// Whether a request of the application's scheme is a byte call (by path).
bool is_byte_call_uri(std::string_view uri);

// What the shell knows of a posted request.
struct ByteCallRequest {
  std::string_view method;
  std::string_view uri;
  std::optional<std::string_view> origin;   // the Origin header, when sent
  std::optional<std::string_view> referer;  // the Referer header, when sent
};

struct ByteCall {
  std::string command;
  json args;  // an object
};

// The call a request names, or the refusal: a request from elsewhere (an
// Origin other than the application's, or no Origin and no Referer of its
// pages), a method other than POST, or a query without a command or with
// arguments that are not a JSON object.
Result<ByteCall> read_byte_call(const ByteCallRequest& request);

}  // namespace vorpin
