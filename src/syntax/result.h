// Result<T>: a value or a spanned Error. Parsing and expansion report user
// errors through it; exceptions are kept for the system's own panics.
#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

#include "syntax/error.h"

namespace syntax {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : value_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return value_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(value_); }
  const T& value() const& { return std::get<0>(value_); }
  T&& value() && { return std::get<0>(std::move(value_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  Error& error() & { return std::get<1>(value_); }
  const Error& error() const& { return std::get<1>(value_); }
  Error&& error() && { return std::get<1>(std::move(value_)); }

 private:
  std::variant<T, Error> value_;
};

// For operations that succeed with nothing to give.
struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace syntax

// Propagates an error out of the enclosing function, which must return a
// Result of any type: `auto ty = KAVRO_TRY(parse_type(input));`.
#define KAVRO_TRY(expr)                                   \
  ({                                                      \
    auto kavro_try_result_ = (expr);                      \
    if (!kavro_try_result_.ok()) return std::move(kavro_try_result_).error(); \
    std::move(kavro_try_result_).value();                 \
  })
