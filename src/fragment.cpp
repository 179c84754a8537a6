// The three ways a fragment is printed.
#include "fragment.h"

#include <utility>

namespace fragment {

namespace {

// The fragment's tokens in braces; `Tokens` is a stream or a stream to take.
template <class Tokens>
void write_braced(Tokens&& tokens, syntax::TokenStream& out) {
  // The value returned here must go back to `close_group` once the contents are written. Nothing
  // depends on there being contents, so an empty block still yields `{}`.
  uint32_t open = out.open_group(syntax::Delimiter::Brace, syntax::Span::call_site(), syntax::Span::call_site());
  out.extend(std::forward<Tokens>(tokens));
  out.close_group(open, syntax::Span::call_site());
}

// An expression goes out bare, since braces would add tokens that its position does not need.
template <class Tokens>
void write_expr(Fragment::Kind kind, Tokens&& tokens, syntax::TokenStream& out) {
  switch (kind) {
    case Fragment::Expression:
      out.extend(std::forward<Tokens>(tokens));
      break;
    case Fragment::Block:
      write_braced(std::forward<Tokens>(tokens), out);
      break;
  }
}

// `f(x)` becomes `f(x),` while the block `let x = 1; x` becomes `{ let x = 1; x }` with no comma.
// The choice follows the kind and not the tokens, so an expression that is itself `{ a }` still
// gets its comma.
template <class Tokens>
void write_match(Fragment::Kind kind, Tokens&& tokens, syntax::TokenStream& out) {
  switch (kind) {
    case Fragment::Expression:
      out.extend(std::forward<Tokens>(tokens));
      out.push(syntax::Punct{',', syntax::Spacing::Alone, syntax::Span::call_site()});
      break;
    case Fragment::Block:
      write_braced(std::forward<Tokens>(tokens), out);
      break;
  }
}

}  // namespace

void Expr::write_tokens(syntax::TokenStream& out) const { write_expr(fragment.kind, fragment.tokens, out); }
// The `&&` lets only an rvalue give its tokens away; the wrapper's stream is moved from
// afterwards, so it can be printed this way once.
void Expr::take_tokens(syntax::TokenStream& out) && { write_expr(fragment.kind, std::move(fragment.tokens), out); }

void Stmts::write_tokens(syntax::TokenStream& out) const { out.extend(fragment.tokens); }
void Stmts::take_tokens(syntax::TokenStream& out) && { out.extend(std::move(fragment.tokens)); }

void Match::write_tokens(syntax::TokenStream& out) const { write_match(fragment.kind, fragment.tokens, out); }
void Match::take_tokens(syntax::TokenStream& out) && { write_match(fragment.kind, std::move(fragment.tokens), out); }

}  // namespace fragment
