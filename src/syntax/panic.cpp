// Throwing the system's panics and the per-thread slot for deferred ones.
#include "syntax/panic.h"

#include <utility>

namespace syntax {

namespace {
thread_local const char* deferred_panic = nullptr;
}  // namespace

void panic(const std::string& message) { throw Panic(message); }

void defer_panic(const char* message) noexcept {
  if (deferred_panic == nullptr) deferred_panic = message;
}

std::optional<std::string> take_deferred_panic() {
  const char* message = std::exchange(deferred_panic, nullptr);
  if (message == nullptr) return std::nullopt;
  return std::string(message);
}

}  // namespace syntax
