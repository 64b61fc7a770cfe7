// What a platform call gives: its value, or a failure record that says what
// went wrong in the platform's terms (a listing's, a print's). The texts the
// user reads are made from the record above the platform, in one place.
#pragma once

#include <utility>
#include <variant>

namespace vorpin {

template <class T, class Failure>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : v_(std::move(value)) {}
  Outcome(Failure failure) : v_(std::move(failure)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const Failure& failure() const { return std::get<1>(v_); }

 private:
  std::variant<T, Failure> v_;
};

}  // namespace vorpin
