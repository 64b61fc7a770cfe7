// The address rule of the openers: "scheme://authority[path][?query][#fragment]"
// with scheme http or https and a host (RFC 3986), or "mailto:" and a
// recipient. The text reaches the opened program as it stands.
#include "dispatch/web_address.h"

#include <algorithm>
#include <string>

#include "base/ascii.h"

namespace vorpin {

namespace {

constexpr bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A host name or IPv4 byte of RFC 3986's reg-name, or a byte of a UTF-8 name.
constexpr bool is_host_char(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 || is_alpha(c) || is_digit(c) || std::string_view("-._~%!$&'()*+,;=").find(c) != std::string_view::npos;
}

// A byte inside an IPv6 or IPvFuture literal between the brackets.
constexpr bool is_ip_literal_char(char c) {
  return is_alpha(c) || is_digit(c) || c == ':' || c == '.' || c == '%' || c == '-' || c == '_' || c == '~';
}

// Spaces and control characters: an address holds none (they are percent-encoded).
constexpr bool is_blank_or_control(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= 0x20 || b == 0x7f;
}

Status refuse(const std::string& reason) { return Error{reason}; }

// The authority of an http(s) address: [userinfo@]host[:port].
Status check_authority(std::string_view authority) {
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  if (host.starts_with('[')) {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return refuse("the host's address has no closing \"]\"");
    const std::string_view literal = host.substr(1, close - 1);
    if (literal.empty() || !std::all_of(literal.begin(), literal.end(), is_ip_literal_char)) {
      return refuse("the host's address in brackets is malformed");
    }
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return refuse("the host is followed by something other than a port");
    port = rest.empty() ? rest : rest.substr(1);
    host = literal;
  } else {
    if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
    }
    if (!std::all_of(host.begin(), host.end(), is_host_char)) return refuse("the host holds characters no host name has");
  }
  if (host.empty()) return refuse("it names no host");
  if (!std::all_of(port.begin(), port.end(), is_digit)) return refuse("the port is not a number");
  return ok_status();
}

}  // namespace

Status check_web_address(std::string_view text, MailAddresses mail) {
  if (text.empty()) return refuse("the address is empty");
  if (text.starts_with('-')) return refuse("it starts with \"-\", as a program's option does");
  if (std::any_of(text.begin(), text.end(), is_blank_or_control)) {
    return refuse("it holds a space or a control character");
  }

  // The scheme: a letter, then letters, digits, "+", "-" or ".", up to the first ":".
  const size_t colon = text.find(':');
  const std::string_view scheme = colon == std::string_view::npos ? std::string_view() : text.substr(0, colon);
  const bool scheme_ok = !scheme.empty() && is_alpha(scheme.front()) &&
                         std::all_of(scheme.begin(), scheme.end(), [](char c) {
                           return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.';
                         });
  if (!scheme_ok) return refuse("it is not an absolute address (it has no scheme)");
  const std::string_view rest = text.substr(colon + 1);

  if (mail == MailAddresses::accepted && equals_ascii_nocase(scheme, "mailto")) {
    if (rest.empty()) return refuse("the mailto: address names no recipient");
    return ok_status();
  }
  if (!equals_ascii_nocase(scheme, "http") && !equals_ascii_nocase(scheme, "https")) {
    return refuse("its scheme \"" + std::string(scheme) + ":\" is not a web address's");
  }
  if (!rest.starts_with("//")) return refuse("it names no host (\"//\" does not follow the scheme)");
  const std::string_view after = rest.substr(2);
  return check_authority(after.substr(0, after.find_first_of("/?#")));
}

}  // namespace vorpin
