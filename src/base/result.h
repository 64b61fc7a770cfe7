// Operations return their value or an error text; nothing throws across the
// command boundary.
#pragma once

#include <string>
#include <variant>

#include "base/outcome.h"

namespace vorpin {

struct Error {
  std::string text;
};

template <class T>
class [[nodiscard]] Result : public Outcome<T, Error> {
 public:
  using Outcome<T, Error>::Outcome;

  const std::string& error() const { return this->failure().text; }
};

// A result with no value: success or an error text.
using Status = Result<std::monostate>;
inline Status ok_status() { return Status(std::monostate{}); }

}  // namespace vorpin
