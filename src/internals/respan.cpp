// Respanning token streams. The copy is rewritten in place with an explicit
// stack of the groups still to visit, so nesting depth costs no recursion.
#include "internals/respan.h"

namespace internals::respan {

syntax::TokenStream respan(syntax::TokenView stream, syntax::Span span) {
  syntax::TokenStream out(stream);
  out.set_all_spans(span);
  return out;
}

}  // namespace internals::respan
