// Comparison of parsed attribute key paths with the fixed key texts.
#include "internals/symbol.h"
#include "syntax/path.h"

namespace internals::symbol {

bool operator==(const syntax::Path& path, Symbol symbol) { return path.is_ident(symbol.text()); }

}  // namespace internals::symbol
