// Reading the byte calls the page posts to its own origin.
#include "dispatch/byte_call.h"

#include "config/assets.h"

namespace vorpin {

namespace {

// The value of one hexadecimal digit, or -1.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A query value with its %XX escapes decoded ("+" is a blank, as forms
// write it); nullopt for a broken escape.
std::optional<std::string> percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return out;
}

// The decoded value of a query's parameter; nullopt when it is absent or broken.
std::optional<std::string> query_value(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) return percent_decoded(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

}  // namespace

bool is_byte_call_uri(std::string_view uri) {
  if (!uri.starts_with(kAppOrigin)) return false;
  uri.remove_prefix(kAppOrigin.size());
  uri = uri.substr(0, uri.find_first_of("?#"));
  return uri == kByteCallPath;
}

Result<ByteCall> read_byte_call(const ByteCallRequest& request) {
  const bool own_page = request.origin ? *request.origin == kAppOrigin
                                        : request.referer && request.referer->starts_with(std::string(kAppOrigin) + "/");
  if (!own_page) return Error{"calls are accepted only from pages of " + std::string(kAppOrigin)};
  if (request.method != "POST") return Error{"a byte call is posted, not sent as " + std::string(request.method)};
  std::string_view query = request.uri.substr(0, request.uri.find('#'));
  const size_t mark = query.find('?');
  query = mark == std::string_view::npos ? std::string_view() : query.substr(mark + 1);
  std::optional<std::string> command = query_value(query, "cmd");
  if (!command || command->empty()) return Error{"invalid byte call: no command"};
  const std::optional<std::string> args_text = query_value(query, "args");
  json args = args_text ? json::parse(*args_text, nullptr, false) : json::object();
  if (args.is_discarded() || !args.is_object()) return Error{"invalid byte call: the arguments are no JSON object"};
  return ByteCall{std::move(*command), std::move(args)};
}

}  // namespace vorpin
