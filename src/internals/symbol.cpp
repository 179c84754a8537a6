// Path-against-key comparison for paths that are still token streams.
#include "internals/symbol.h"

namespace internals::symbol {

bool is_symbol(const syntax::TokenStream& path_tokens, Symbol symbol) {
  if (path_tokens.size() != 1) return false;
  const syntax::Ident* ident = path_tokens[0].ident();
  return ident != nullptr && *ident == symbol;
}

}  // namespace internals::symbol
