// Which texts the openers hand to a browser or the desktop: absolute web
// addresses only. A browser takes a text that begins with "-" as an option,
// and other schemes (javascript:, file:) reach things no web link should.
#pragma once

#include <string_view>

#include "base/result.h"

namespace vorpin {

// The schemes an opener accepts besides http: and https:.
enum class MailAddresses { refused, accepted };

// Succeeds for an absolute http: or https: address with a host (and, when
// accepted, a mailto: address); otherwise the reason it is refused.
[[nodiscard]] Status check_web_address(std::string_view text, MailAddresses mail);

}  // namespace vorpin
