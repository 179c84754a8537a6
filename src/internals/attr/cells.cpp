// The one message the attribute cells report.
#include "internals/attr/cells.h"

#include "internals/ctxt.h"
#include "syntax/format.h"

namespace internals::attr {

void report_duplicate(const ctxt::Ctxt& ctxt, symbol::Symbol key, const syntax::TokenStream& occurrence) {
  ctxt.error_spanned_by(occurrence, syntax::format("duplicate kavro attribute `{}`", key));
}

}  // namespace internals::attr
