// libFuzzer target for the lexer: any bytes either lex or give an error, and
// whatever lexes prints to text that lexes back to the same tokens. Every
// literal the lexer accepts must also be accepted by the literal codec.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "syntax/lexer.h"
#include "syntax/literal.h"

namespace {

// The detail is a view with no guaranteed terminator, so its length goes into `%.*s`; output still
// stops at a NUL byte inside it. The abort is what makes libFuzzer record the input as a crash.
[[noreturn]] void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "lexer_fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Strings, byte strings and integers are decoded here; a literal of another kind passes once it
// classifies.
void check_literal(const syntax::Literal& lit) {
  auto shape = syntax::classify_literal(lit.text());
  if (!shape) fail("lexed literal does not classify", lit.text());
  using syntax::LiteralKind;
  if (shape->kind == LiteralKind::String || shape->kind == LiteralKind::RawString) {
    auto value = syntax::decode_string(lit.text());
    if (!value) fail("lexed string does not decode", lit.text());
    // Rendering the value again must give a literal with the same value.
    auto again = syntax::decode_string(syntax::Literal::string(value->value).text());
    // Values are compared, not texts, because rendering may pick another spelling: `r"a\b"` has
    // the same value as `"a\\b"`. The suffix is not passed to the rendering, so it takes no part.
    if (!again || again->value != value->value) fail("string rendering does not round-trip", lit.text());
  } else if (shape->kind == LiteralKind::ByteString || shape->kind == LiteralKind::RawByteString) {
    auto bytes = syntax::decode_byte_string(lit.text());
    if (!bytes) fail("lexed byte string does not decode", lit.text());
    auto again = syntax::decode_byte_string(syntax::Literal::byte_string(bytes->bytes).text());
    if (!again || again->bytes != bytes->bytes) fail("byte string rendering does not round-trip", lit.text());
  } else if (shape->kind == LiteralKind::Integer) {
    auto value = syntax::decode_integer(lit.text());
    // An integer with too many digits is still a valid token, so that one decode error is
    // tolerated. It is recognised by its exact wording, and rewording it in the codec would make
    // large integers abort here.
    if (!value && value.error().message() != "integer literal is too large") fail("integer does not decode", lit.text());
  }
}

// Structural equality with spacing; recursion is bounded by the lexer's
// nesting limit.
bool same(syntax::TokenView a_view, syntax::TokenView b_view) {
  const std::vector<syntax::TokenTree> a(a_view.begin(), a_view.end());
  const std::vector<syntax::TokenTree> b(b_view.begin(), b_view.end());
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    syntax::TokenTree x = a[i];
    syntax::TokenTree y = b[i];
    // The kind of `x` picks the branch, and `y` is tested for that kind before it is dereferenced.
    // Spans are left out of the comparison. The last branch takes whatever is not a group,
    // identifier or punct to be a literal.
    if (auto g = x.group()) {
      auto h = y.group();
      if (!h || g->delimiter != h->delimiter || !same(g->stream, h->stream)) return false;
    } else if (auto id = x.ident()) {
      if (!y.ident() || id->text != y.ident()->text || id->raw != y.ident()->raw) return false;
    } else if (auto p = x.punct()) {
      if (!y.punct() || p->ch != y.punct()->ch || p->spacing != y.punct()->spacing) return false;
    } else {
      if (!y.literal() || x.literal()->text() != y.literal()->text()) return false;
    }
  }
  return true;
}

// Walks into groups as well, with a depth bounded by the lexer's nesting limit.
void check_literals(syntax::TokenView tokens) {
  for (auto tree : tokens) {
    if (auto g = tree.group()) check_literals(g->stream);
    if (auto l = tree.literal()) check_literal(*l);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto tokens = syntax::lex(text);
  // Rejecting the input is a normal outcome, provided the error says something.
  if (!tokens) {
    if (tokens.error().message().empty()) fail("error without a message", text);
    return 0;
  }
  check_literals(*tokens);
  std::string printed = syntax::to_string(*tokens);
  auto again = syntax::lex(printed);
  if (!again) fail("printed tokens do not lex", printed);
  // Trees are compared rather than texts, because whitespace and comments of the input do not
  // survive printing.
  if (!same(*tokens, *again)) fail("printed tokens lex differently", printed);
  return 0;
}
