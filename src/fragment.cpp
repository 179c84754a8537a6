// The three ways a fragment is printed.
#include "fragment.h"

namespace fragment {

namespace {

void write_braced(const syntax::TokenStream& tokens, syntax::TokenStream& out) {
  out.push(syntax::Group::make(syntax::Delimiter::Brace, tokens));
}

}  // namespace

void Expr::write_tokens(syntax::TokenStream& out) const {
  switch (fragment.kind) {
    case Fragment::Expression:
      out.extend(fragment.tokens);
      break;
    case Fragment::Block:
      write_braced(fragment.tokens, out);
      break;
  }
}

void Stmts::write_tokens(syntax::TokenStream& out) const { out.extend(fragment.tokens); }

void Match::write_tokens(syntax::TokenStream& out) const {
  switch (fragment.kind) {
    case Fragment::Expression:
      out.extend(fragment.tokens);
      out.push(syntax::Punct{',', syntax::Spacing::Alone, syntax::Span::call_site()});
      break;
    case Fragment::Block:
      write_braced(fragment.tokens, out);
      break;
  }
}

}  // namespace fragment
