// The value readers behind every `kavro` attribute key: once a key callback
// has matched its key, it calls one of these to read what follows, either
// `key = "text"` (a string literal whose content may be parsed again as a
// type, a path, where-predicates or lifetimes) or the two-sided form
// `key = value` / `key(serialize = value, deserialize = value)`.
//
// Two kinds of failure, on purpose: a value of the wrong kind (`rename = 1`,
// `from = "Vec<"`) is recorded in the context and the reader gives no value,
// so that reading of the remaining keys goes on; a break in the attribute
// grammar itself (a missing `=`, a malformed inner list) is given back as the
// parser's error, which ends the reading of that attribute.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "internals/model_fwd.h"
#include "internals/symbol.h"
#include "syntax/generics.h"
#include "syntax/optional.h"
#include "syntax/result.h"

namespace syntax {
struct ExprPath;
struct Lifetime;
class LitStr;
class NestedMeta;
struct Path;
struct Type;
}  // namespace syntax

namespace internals::attr {

template <class T>
class VecAttr;

// Reads `= "text"` after the key. A value that is not a string literal
// records "expected kavro {key} attribute to be a string: `{item_name} =
// \"...\"`" and gives nullopt. `item_name` differs from `key` inside the
// two-sided form, where it is `serialize` or `deserialize`.
syntax::Result<syntax::Optional<syntax::LitStr>> get_lit_str2(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                              symbol::Symbol item_name, syntax::NestedMeta& meta);

// `get_lit_str2` with the key as its own item name.
syntax::Result<syntax::Optional<syntax::LitStr>> get_lit_str(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                             syntax::NestedMeta& meta);

// A reader of one side's value, shaped like `get_lit_str2`.
template <class T>
using SideReader = syntax::Result<syntax::Optional<T>> (*)(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                           symbol::Symbol item_name, syntax::NestedMeta& meta);

// The two cells of a two-sided key, (serialize side, deserialize side).
template <class T>
using SerAndDe = std::pair<VecAttr<T>, VecAttr<T>>;

// Reads `key = value` (one value for both sides) or `key(serialize = value,
// deserialize = value)`, either inner key optional and repeatable. Every
// value read stays in its side's cell; whether a repeat is an error is the
// caller's choice (`VecAttr::at_most_one` or `VecAttr::get`). Defined for the
// side values this system reads: string literals and where-predicate lists.
template <class T>
syntax::Result<SerAndDe<T>> get_ser_and_de(const ctxt::Ctxt& cx, symbol::Symbol key, SideReader<T> read_side,
                                           syntax::NestedMeta& meta);

// A two-sided string key: each side given at most once.
syntax::Result<std::pair<syntax::Optional<syntax::LitStr>, syntax::Optional<syntax::LitStr>>> get_renames(
    const ctxt::Ctxt& cx, symbol::Symbol key, syntax::NestedMeta& meta);

// `rename` of a variant or field: the deserialize side may be given several
// times and keeps every value in source order.
syntax::Result<std::pair<syntax::Optional<syntax::LitStr>, std::vector<syntax::LitStr>>> get_multiple_renames(
    const ctxt::Ctxt& cx, syntax::NestedMeta& meta);

// `bound`: a present but empty list (`bound = ""`) differs from nullopt.
syntax::Result<std::pair<syntax::Optional<syntax::WherePredicates>, syntax::Optional<syntax::WherePredicates>>>
get_where_predicates(const ctxt::Ctxt& cx, syntax::NestedMeta& meta);

// The string's content as where-predicates; no usable value gives the empty
// list, with the reason recorded.
syntax::Result<syntax::WherePredicates> parse_lit_into_where(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                             symbol::Symbol item_name, syntax::NestedMeta& meta);

// The string's content as a type: `from = "Vec<u8>"`.
syntax::Result<syntax::Optional<syntax::Type>> parse_lit_into_ty(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                                 syntax::NestedMeta& meta);

// The string's content as a path written as in type position: `remote = "a::B<T>"`.
syntax::Result<syntax::Optional<syntax::Path>> parse_lit_into_path(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                                   syntax::NestedMeta& meta);

// The string's content as a path written as in expression position:
// `with = "a::f::<T>"`, `default = "<T as Tr>::make"`.
syntax::Result<syntax::Optional<syntax::ExprPath>> parse_lit_into_expr_path(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                                            syntax::NestedMeta& meta);

// `borrow = "'a + 'b"`: the lifetimes, ordered by text. Empty when the value
// was unusable (the reason recorded).
syntax::Result<std::set<syntax::Lifetime>> parse_lit_into_lifetimes(const ctxt::Ctxt& cx, syntax::NestedMeta& meta);

}  // namespace internals::attr
