// The one C ABI between the proc-macro crate and the engine; engine/src/abi.rs
// declares the same. The compiler side passes a token buffer (wire_format.h)
// and a derive id; the engine answers with a token buffer or a panic message,
// in memory it allocates and frees through kavro_engine_free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "syntax/token.h"

extern "C" {

struct KavroEngineOutput {
  uint8_t* data;
  size_t len;
};

// What kavro_engine_expand returns: the output holds a token buffer, a UTF-8
// panic message, or nothing (no memory was left for the message).
enum : uint32_t { KAVRO_ENGINE_OK = 0, KAVRO_ENGINE_PANIC = 1, KAVRO_ENGINE_PANIC_NO_MESSAGE = 2 };

uint32_t kavro_engine_expand(uint32_t derive_id, const uint8_t* input, size_t input_len,
                             KavroEngineOutput* output) noexcept;
void kavro_engine_free(uint8_t* data, size_t len) noexcept;

// For the benchmark: time each phase of the expansions that follow, and
// read (and reset) this thread's totals: the nanoseconds of decode, parse,
// generate and encode, then the expansions' minor page faults.
void kavro_engine_enable_timings(uint32_t on) noexcept;
void kavro_engine_take_timings(uint64_t* phases) noexcept;

}  // extern "C"

namespace bridge {

// The derives behind the ABI.
enum class DeriveId : uint32_t {
  Serialize = 0,
  Deserialize = 1,
};

// Runs the derive a table entry names on the tokens it is given; panics for
// an id it does not know.
using DeriveTable = syntax::TokenStream (*)(uint32_t derive_id, syntax::TokenStream input);

// The whole crossing, for any table of derives in the engine's shape (the
// test rigs have their own): decode the compiler's tokens, run the derive,
// encode the answer; every failure on the way becomes a panic status.
uint32_t expand_at_boundary(DeriveTable derives, uint32_t derive_id, const uint8_t* input, size_t input_len,
                            KavroEngineOutput* output, bool text_runs = true) noexcept;

[[noreturn]] void unknown_derive(uint32_t derive_id);

}  // namespace bridge
