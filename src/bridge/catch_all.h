// The catch-all at the C boundary: nothing thrown inside the engine may cross
// the ABI. Every exception becomes a panic status with a message, which the
// proc-macro crate turns into a Rust panic and the compiler into a failed
// derive.
#pragma once

#include <exception>
#include <vector>

#include "bridge/abi.h"
#include "bridge/buffer_codec.h"

namespace bridge {

// Gives the encoded buffer to the compiler side.
uint32_t hand_over_tokens(MallocBuffer buffer, KavroEngineOutput* output) noexcept;

// Reports `error` as a panic: the system's own panics with their message as
// it is, anything else as an internal error that names what was thrown.
uint32_t hand_over_exception(std::exception_ptr error, KavroEngineOutput* output) noexcept;

template <class Body>
uint32_t run_catching(Body&& body, KavroEngineOutput* output) noexcept {
  output->data = nullptr;
  output->len = 0;
  try {
    return hand_over_tokens(body(), output);
  } catch (...) {
    return hand_over_exception(std::current_exception(), output);
  }
}

}  // namespace bridge
