// Respanning token streams. The copy is rewritten in place with an explicit
// stack of the groups still to visit, so nesting depth costs no recursion.
#include "internals/respan.h"

#include <vector>

namespace internals::respan {

syntax::TokenStream respan(const syntax::TokenStream& stream, syntax::Span span) {
  syntax::TokenStream out = stream;
  std::vector<syntax::TokenStream*> pending{&out};
  while (!pending.empty()) {
    syntax::TokenStream* current = pending.back();
    pending.pop_back();
    for (syntax::TokenTree& token : *current) {
      token.set_span(span);
      if (syntax::Group* group = token.group()) pending.push_back(&group->stream);
    }
  }
  return out;
}

syntax::TokenTree respan_token(const syntax::TokenTree& token, syntax::Span span) {
  syntax::TokenStream single;
  single.push(token);
  return respan(single, span)[0];
}

}  // namespace internals::respan
