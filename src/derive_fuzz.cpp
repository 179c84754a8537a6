// libFuzzer target for the whole derive: lexes the input as an item, runs
// both derives on it as the compiler's entry points do, encodes the answer
// for the compiler and prints it as kavro-expand does. Compile errors are
// fine, and so are the stops the system makes on purpose ("Kavro does not
// support const generics yet"); a crash, a sanitizer report, a hang, an
// exception other than the system's panic, or an internal error that the
// input reached is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bridge/buffer_codec.h"
#include "lib.h"
#include "syntax/lexer.h"
#include "syntax/panic.h"
#include "syntax/token.h"

namespace {

// A distinct span per token, every one of them handed out.
class CountingSpans final : public syntax::SpanSource {
 public:
  syntax::Span span(uint32_t begin, uint32_t) override { return syntax::Span{begin + 1}; }
};

void derive(internals::DeriveKind kind, const syntax::TokenStream& tokens, uint32_t span_count) {
  syntax::TokenStream input = tokens;
  try {
    syntax::TokenStream answer = render(
        run_expansion(input, [kind](syntax::TokenStream& item) { return expand_derive(kind, std::move(item)); }));
    (void)bridge::encode_for_compiler(answer, span_count, true);
    (void)syntax::to_string(answer);
  } catch (const syntax::Panic& panic) {
    if (std::string_view(panic.what()).starts_with("internal error")) {
      std::fprintf(stderr, "the input reached an internal error: %s\n", panic.what());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CountingSpans spans;
  auto tokens = syntax::lex(text, spans);
  if (!tokens.ok()) return 0;
  // Handles 1 to size are the tokens', 0 the call site's.
  auto span_count = static_cast<uint32_t>(size + 1);
  derive(internals::DeriveKind::Serialize, *tokens, span_count);
  derive(internals::DeriveKind::Deserialize, *tokens, span_count);
  return 0;
}
