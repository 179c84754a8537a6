// Looks through the invisible groups a `$t:ty` macro fragment leaves around
// a type, so that shape tests see the type the user meant.
#pragma once

namespace syntax {
struct Type;
}  // namespace syntax

namespace internals {

// The innermost type inside any number of invisible groups; `ty` itself when
// it is not one.
const syntax::Type& ungroup(const syntax::Type& ty);

}  // namespace internals
