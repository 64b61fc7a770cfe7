// The pages' content-security policy: the configured directives, with
// "script-src" and "style-src" completed by a page's hashes and a nonce.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "config/assets.h"

namespace vorpin {

// A fresh nonce: 16 random bytes as 32 hexadecimal digits.
std::string fresh_nonce();

// `policy` with the script hashes added to "script-src", the style hashes
// to "style-src" and "'nonce-" + `nonce` + "'" to both; a directive the
// policy lacks is added with 'self' and them.
std::string complete_policy(std::string_view policy, std::span<const ScriptHash> hashes, std::string_view nonce);

}  // namespace vorpin
