// The path of the type an implementation is for, written once for type
// position and once for expression position. For a remote derive that is the
// remote path, whose generic arguments must drop or gain the turbofish `::`
// depending on where the path stands (`a::B<T>` as a type, `a::B::<T>` in a
// constructor or pattern); otherwise it is the item's own identifier. Its
// last segment names the type in the texts generated code reports.
#pragma once

#include <string>

#include "internals/model_fwd.h"

namespace syntax {
struct Path;
}  // namespace syntax

namespace this_ {

// No `::` before any `<`.
syntax::Path this_type(const internals::ast::Container& container);
// A `::` before every `<`; an inserted one carries the span of that `<`.
syntax::Path this_value(const internals::ast::Container& container);

// The source identifier of the implemented type, the last segment of
// `this_type` (the remote path's for a remote derive), for the texts
// generated code reports.
std::string type_name(const syntax::Path& this_type);

}  // namespace this_
