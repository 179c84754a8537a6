// The path of the type an implementation is for, written once for type
// position and once for expression position. For a remote derive that is the
// remote path, whose generic arguments must drop or gain the turbofish `::`
// depending on where the path stands (`a::B<T>` as a type, `a::B::<T>` in a
// constructor or pattern); otherwise it is the item's own identifier.
#pragma once

#include "internals/ast.h"
#include "syntax/path.h"

// `this` is a keyword in C++, hence the underscore.
namespace this_ {

// No `::` before any `<`.
syntax::Path this_type(const internals::ast::Container& container);
// A `::` before every `<`; an inserted one carries the span of that `<`.
syntax::Path this_value(const internals::ast::Container& container);

}  // namespace this_
