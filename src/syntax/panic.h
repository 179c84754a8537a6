// The system's own panics: broken internal invariants and the few stops that
// user input can reach ("Kavro does not support const generics yet"). They
// are thrown as `Panic` and caught at the C boundary, where they become a
// failed derive with the message; user errors never take this road.
#pragma once

#include <stdexcept>
#include <string>

#include "syntax/optional.h"

namespace syntax {

class Panic : public std::runtime_error {
 public:
  explicit Panic(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void panic(const std::string& message);

// A destructor must not throw, so one that needs to panic records its message
// here instead; the entry point raises it as a Panic once the expansion has
// returned. The slot belongs to the current thread and to one expansion: the
// entry point clears it when the expansion starts. The first message wins.
// The message must be a string with static storage: recording it allocates
// nothing, so it cannot fail inside a destructor.
void defer_panic(const char* message) noexcept;
Optional<std::string> take_deferred_panic();

}  // namespace syntax
