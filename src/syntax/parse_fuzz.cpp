// libFuzzer target for the syntax tree: lexes the input, parses it as a
// derive input, a type, an expression and a where-predicate list, and for
// every parse that succeeds checks that printing, re-parsing and printing
// again gives the same tokens with the same spans. Attribute argument lists
// of a parsed item also go through the nested-attribute reader. Any
// disagreement aborts; errors are fine, crashes and hangs are not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "syntax/ast.h"
#include "syntax/lexer.h"

namespace {

using namespace syntax;

// A distinct span per token, so that a span lost or moved shows.
class CountingSpans final : public SpanSource {
 public:
  Span span(uint32_t begin, uint32_t) override { return Span{begin + 1}; }
};

void flatten(TokenView tokens, std::string& out) {
  for (auto t : tokens) {
    if (auto g = t.group()) {
      out += "(" + std::to_string(static_cast<int>(g->delimiter)) + "@" + std::to_string(g->span.handle) + "/" +
             std::to_string(g->open_span.handle) + "/" + std::to_string(g->close_span.handle) + " ";
      flatten(g->stream, out);
      out += ") ";
    } else {
      out += to_string(t) + "@" + std::to_string(t.span().handle) + " ";
    }
  }
}

std::string describe(const TokenStream& tokens) {
  std::string out;
  flatten(tokens, out);
  return out;
}

[[noreturn]] void fail(const char* what, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "%s\n  first:  %s\n  second: %s\n", what, a.c_str(), b.c_str());
  std::abort();
}

template <class Parse>
void check_round_trip(const TokenStream& tokens, Parse&& parse) {
  auto first = parse(tokens);
  if (!first.ok()) return;
  auto copy = *first;
  TokenStream printed = to_token_stream(copy);
  auto second = parse(printed);
  if (!second.ok()) fail("printed tokens do not parse again", describe(printed), second.error().message());
  TokenStream reprinted = to_token_stream(*second);
  if (describe(printed) != describe(reprinted)) fail("printing is not stable", describe(printed), describe(reprinted));
}

// Reads every argument list, taking `= expression` or a nested list where
// one follows a key.
Status read_nested(NestedMeta& meta) {
  if (meta.input.peek_punct_exact("=")) {
    Parser* value = KAVRO_TRY(meta.value());
    KAVRO_TRY(parse_expr(*value));
    return ok_status();
  }
  if (meta.input.peek_group(Delimiter::Parenthesis)) return meta.parse_nested_meta(read_nested);
  return ok_status();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CountingSpans spans;
  auto tokens = lex(text, spans);
  if (!tokens.ok()) return 0;

  check_round_trip(*tokens, [](const TokenStream& t) { return parse_derive_input(t); });
  check_round_trip(*tokens, [](const TokenStream& t) { return parse_type(t); });
  check_round_trip(*tokens, [](const TokenStream& t) { return parse_expr(t); });
  check_round_trip(*tokens, [](const TokenStream& t) { return parse_where_predicates(t); });

  if (auto item = parse_derive_input(*tokens); item.ok()) {
    for (const Attribute& attr : item->attrs) (void)parse_nested_meta(attr, read_nested);
  }
  return 0;
}
