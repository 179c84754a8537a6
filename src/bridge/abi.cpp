// kavro_engine_expand: decode the compiler's tokens, run the derive the id
// names, encode the answer; every failure on the way becomes a panic status.
#include "bridge/abi.h"

#include <span>
#include <string>

#include "bridge/catch_all.h"
#include "bridge/test_derives.h"
#include "bridge/buffer_codec.h"
#include "lib.h"
#include "syntax/panic.h"

namespace bridge {

namespace {

syntax::TokenStream run_derive(uint32_t derive_id, syntax::TokenStream input) {
  switch (DeriveId(derive_id)) {
    case DeriveId::Serialize: return derive_serialize(std::move(input));
    case DeriveId::Deserialize: return derive_deserialize(std::move(input));
    case DeriveId::Echo: return test_derives::echo(std::move(input));
    case DeriveId::ErrorAtMarker: return test_derives::error_at_marker(std::move(input));
    case DeriveId::Throw: return test_derives::throw_exception(std::move(input));
    case DeriveId::UncheckedCtxt: return test_derives::unchecked_ctxt(std::move(input));
    case DeriveId::Reprint: return test_derives::reprint(std::move(input));
  }
  syntax::panic("internal error: unknown derive id " + std::to_string(derive_id));
}

}  // namespace

}  // namespace bridge

extern "C" uint32_t kavro_engine_expand(uint32_t derive_id, const uint8_t* input, size_t input_len,
                                        KavroEngineOutput* output) noexcept {
  if (output == nullptr) return KAVRO_ENGINE_PANIC_NO_MESSAGE;
  return bridge::run_catching(
      [&] {
        if (input == nullptr && input_len != 0) syntax::panic("malformed token buffer: null input");
        auto decoded = bridge::decode_token_buffer(std::span<const uint8_t>(input, input_len));
        auto result = decoded.too_deep ? decoded.too_deep->to_compile_error()
                                       : bridge::run_derive(derive_id, std::move(decoded.tokens));
        return bridge::encode_token_buffer(result, decoded.span_count);
      },
      output);
}
