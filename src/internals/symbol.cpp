// Comparison of attribute key paths, parsed or still held as tokens, with
// the fixed key texts.
#include "internals/symbol.h"

namespace internals::symbol {

bool operator==(const syntax::Path& path, Symbol symbol) { return path.is_ident(symbol.text()); }

bool is_symbol(const syntax::TokenStream& path_tokens, Symbol symbol) {
  if (path_tokens.size() != 1) return false;
  const syntax::Ident* ident = path_tokens[0].ident();
  return ident != nullptr && *ident == symbol;
}

}  // namespace internals::symbol
