/*
 * Lifetimes are built from text or from a joint apostrophe and a name, and written back as those
 * two tokens.
 */
#include "syntax/lifetime.h"

namespace syntax {

// The leading apostrophe is optional: `'de` and `de` give the same lifetime.
Lifetime Lifetime::make(std::string_view text, Span span) {
  if (!text.empty() && text[0] == '\'') text.remove_prefix(1);
  return Lifetime{span, Ident::make(text, span)};
}

void Lifetime::write_tokens(TokenStream& out) const {
  out.push(Punct{'\'', Spacing::Joint, apostrophe});
  out.push(ident);
}

Result<Lifetime> parse_lifetime(Parser& input) {
  Punct apostrophe;
  IdentRef name;
  Cursor after;
  if (!input.cursor().lifetime(&apostrophe, &name, &after)) return input.error("expected lifetime");
  input.advance_to(after);
  return Lifetime{apostrophe.span, name.owned()};
}

}  // namespace syntax
