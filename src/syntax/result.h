// Result<T>: a value or a spanned Error. Parsing and expansion report user
// errors through it; exceptions are kept for the system's own panics.
#pragma once

#include <new>
#include <utility>

#include "syntax/error.h"

namespace syntax {

namespace result_detail {
// Raised as a syntax::Panic: the value of an error, or the error of a value.
[[noreturn]] void wrong_side();
}  // namespace result_detail

// The two are kept in a plain union: a Result is made for nearly every
// parse step of every node kind, and a variant's machinery per instance was
// a large part of what the engine cost to compile.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { ::new (&value_) T(std::move(value)); }
  Result(Error error) : ok_(false) { ::new (&error_) Error(std::move(error)); }
  Result(const Result& other) : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(other.value_);
    } else {
      ::new (&error_) Error(other.error_);
    }
  }
  Result(Result&& other) noexcept : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(std::move(other.value_));
    } else {
      ::new (&error_) Error(std::move(other.error_));
    }
  }
  Result& operator=(const Result& other) {
    if (this != &other) *this = Result(other);
    return *this;
  }
  Result& operator=(Result&& other) noexcept {
    if (this != &other) {
      destroy();
      ::new (this) Result(std::move(other));
    }
    return *this;
  }
  ~Result() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok(); }

  T& value() & { return checked_value(); }
  const T& value() const& { return const_cast<Result*>(this)->checked_value(); }
  T&& value() && { return std::move(checked_value()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  Error& error() & { return checked_error(); }
  const Error& error() const& { return const_cast<Result*>(this)->checked_error(); }
  Error&& error() && { return std::move(checked_error()); }

 private:
  T& checked_value() {
    if (!ok_) result_detail::wrong_side();
    return value_;
  }
  Error& checked_error() {
    if (ok_) result_detail::wrong_side();
    return error_;
  }
  void destroy() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~Error();
    }
  }

  union {
    T value_;
    Error error_;
  };
  bool ok_;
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
