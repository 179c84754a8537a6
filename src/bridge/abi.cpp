// kavro_engine_expand: decode the compiler's tokens, run the derive the id
// names, encode the answer; every failure on the way becomes a panic status.
#include "bridge/abi.h"

#include <span>
#include <string>

#include "bridge/buffer_codec.h"
#include "bridge/catch_all.h"
#include "lib.h"
#include "phase_timings.h"
#include "syntax/panic.h"

namespace bridge {

namespace {

// An id from the other side may be any 32-bit number. One that matches no case falls out of the
// switch to unknown_derive, which panics, so no return value is needed there.
syntax::TokenStream run_derive(uint32_t derive_id, syntax::TokenStream input) {
  switch (DeriveId(derive_id)) {
    case DeriveId::Serialize: return derive_serialize(std::move(input));
    case DeriveId::Deserialize: return derive_deserialize(std::move(input));
  }
  unknown_derive(derive_id);
}

}  // namespace

void unknown_derive(uint32_t derive_id) {
  syntax::panic("internal error: unknown derive id " + std::to_string(derive_id));
}

uint32_t expand_at_boundary(DeriveTable derives, uint32_t derive_id, const uint8_t* input, size_t input_len,
                            KavroEngineOutput* output, bool text_runs) noexcept {
  // Checked first, because without an output there is nowhere to put a message or a result.
  if (output == nullptr) return KAVRO_ENGINE_PANIC_NO_MESSAGE;
  return run_catching(
      [&] {
        // A null input with length 0 passes as an empty buffer. The check sits inside the lambda
        // so that its panic becomes a status.
        if (input == nullptr && input_len != 0) syntax::panic("malformed token buffer: null input");
        // The inner lambda ends the Decode timing before the derive runs.
        DecodedBuffer decoded = [&] {
          phase_timings::Scope timed(phase_timings::Decode);
          return decode_token_buffer(std::span<const uint8_t>(input, input_len));
        }();
        // Input nested too deeply skips the derive and is answered with compile-error tokens,
        // which are encoded like a normal result.
        auto result = decoded.too_deep ? decoded.too_deep->to_compile_error()
                                       : derives(derive_id, std::move(decoded.tokens));
        phase_timings::Scope timed(phase_timings::Encode);
        return encode_for_compiler(result, decoded.span_count, text_runs);
      },
      output);
}

}  // namespace bridge

extern "C" void kavro_engine_enable_timings(uint32_t on) noexcept { phase_timings::enable(on != 0); }

extern "C" void kavro_engine_take_timings(uint64_t* phases) noexcept {
  // With a null pointer take is not called at all.
  if (phases != nullptr) phase_timings::take(phases);
}

extern "C" uint32_t kavro_engine_expand(uint32_t derive_id, const uint8_t* input, size_t input_len,
                                        KavroEngineOutput* output) noexcept {
  return bridge::expand_at_boundary(bridge::run_derive, derive_id, input, input_len, output);
}
