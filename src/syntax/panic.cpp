// Throwing the system's panics, the per-thread slot for deferred ones, and
// the failed checked reads of OneOf, Result and Optional.
#include "syntax/panic.h"

#include <utility>

#include "syntax/result.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"

namespace syntax {

namespace {
thread_local const char* deferred_panic = nullptr;
}  // namespace

void panic(const std::string& message) { throw Panic(message); }

void one_of_detail::wrong_kind() { panic("internal error: a syntax node was read as a kind it does not hold"); }

void result_detail::wrong_side() { panic("internal error: a result was read as what it does not hold"); }

void optional_detail::empty_access() { panic("internal error: the value of an empty optional was read"); }

void defer_panic(const char* message) noexcept {
  if (deferred_panic == nullptr) deferred_panic = message;
}

Optional<std::string> take_deferred_panic() {
  const char* message = std::exchange(deferred_panic, nullptr);
  if (message == nullptr) return std::nullopt;
  return std::string(message);
}

}  // namespace syntax
