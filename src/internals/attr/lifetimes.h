// The lifetimes a field's type mentions: what `#[kavro(borrow)]` without a
// list borrows, and what the field reader checks an explicit list against.
// The sets are ordered by the lifetime's text, which fixes the order of the
// bounds generated from them; a lifetime met twice keeps its first span.
#pragma once

#include <set>
#include <string_view>

#include "internals/model_fwd.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax {
struct Field;
struct Lifetime;
struct Type;
}  // namespace syntax

namespace internals::attr {

// Every lifetime of the field's type; none at all records "field `{name}`
// has no lifetimes to borrow" against the whole field and gives nullopt.
syntax::Optional<std::set<syntax::Lifetime>> borrowable_lifetimes(const ctxt::Ctxt& cx, std::string_view name,
                                                                  const syntax::Field& field);

// Adds the lifetimes written in `ty`, in source order. Function pointers,
// trait objects and `impl Trait` are not looked into: a lifetime there is
// bound by the type itself, not borrowed from the input.
void collect_lifetimes(const syntax::Type& ty, std::set<syntax::Lifetime>& out);

// Adds every `'name` found in `tokens`, inside groups too: the lifetimes of
// a type written as a macro invocation, whose tokens are never parsed.
void collect_lifetimes_from_tokens(const syntax::TokenStream& tokens, std::set<syntax::Lifetime>& out);

}  // namespace internals::attr
