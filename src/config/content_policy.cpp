// Completing the configured policy for one page.
#include "config/content_policy.h"

#include <array>
#include <random>
#include <vector>

namespace vorpin {

namespace {

// A directive's text without the blanks around it.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // Text with nothing but blanks stops here, since substr would throw on a start of npos;
  // complete_policy skips the empty result.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The directive's name: its text up to the first blank.
std::string_view directive_name(std::string_view directive) { return directive.substr(0, directive.find(' ')); }

}  // namespace

std::string fresh_nonce() {
  std::random_device random;
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Only the low eight bits of each draw are kept, so 0x3c becomes "3c" and zeros keep their
    // place.
    const unsigned byte = random() & 0xffu;
    out += "0123456789abcdef"[byte >> 4];
    out += "0123456789abcdef"[byte & 0xfu];
  }
  return out;
}

std::string complete_policy(std::string_view policy, std::span<const ScriptHash> hashes, std::string_view nonce) {
  // What each of the two directives gains.
  std::array<std::string, 2> extra;  // script-src, style-src
  for (const ScriptHash& h : hashes) {
    // The leading blank lets the text be appended straight to a directive.
    extra[h.kind == ScriptHash::Kind::style ? 1 : 0] += " " + std::string(h.text);
  }
  for (std::string& e : extra) e += " 'nonce-" + std::string(nonce) + "'";
  constexpr std::array<std::string_view, 2> names{"script-src", "style-src"};
  std::array<bool, 2> seen{false, false};

  std::vector<std::string> directives;
  size_t start = 0;
  // With "a;b" the pieces end at 1 and 3, then start becomes 4 and ends the loop; start equal to
  // the size yields one empty piece.
  while (start <= policy.size()) {
    const size_t end = std::min(policy.find(';', start), policy.size());
    std::string directive(trimmed(policy.substr(start, end - start)));
    start = end + 1;
    if (directive.empty()) continue;
    for (size_t i = 0; i < names.size(); ++i) {
      // The whole name is compared, so "script-src-elem" is left unchanged.
      if (directive_name(directive) == names[i]) {
        directive += extra[i];
        seen[i] = true;
      }
    }
    directives.push_back(std::move(directive));
  }
  for (size_t i = 0; i < names.size(); ++i) {
    // Once present, a directive replaces the fallback to default-src, so 'self' must be named here
    // again.
    if (!seen[i]) directives.push_back(std::string(names[i]) + " 'self'" + extra[i]);
  }

  std::string out;
  for (const std::string& d : directives) out += (out.empty() ? "" : "; ") + d;
  return out;
}

}  // namespace vorpin
