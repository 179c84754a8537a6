// The generics of generated implementations and of the hidden types declared
// inside them: type-parameter defaults removed, the `bound` attributes of
// fields and variants copied into the where clause, one inferred trait bound
// per type parameter that the handled fields really use (plus one per
// associated-type path such as `T::Output`), a bound on the item's own type,
// and a fresh leading lifetime for wrapper types that hold references.
//
// Every operation copies its input and returns the copy; the drivers chain
// them with the filters and bound paths of their derive. Operations that add
// predicates create the where clause even when they add none.
#pragma once

#include <span>
#include <string_view>

#include "internals/model_fwd.h"
#include "syntax/function_ref.h"
#include "syntax/optional.h"

namespace syntax {
struct Generics;
struct Path;
class TokenStream;
struct TypePath;
struct WherePredicate;
}  // namespace syntax

namespace bound {

// A field's or variant's own predicates, such as its `ser_bound()`.
using FieldPredicates =
    syntax::FunctionRef<syntax::Optional<std::span<const syntax::WherePredicate>>(const internals::attr::Field&)>;
using VariantPredicates =
    syntax::FunctionRef<syntax::Optional<std::span<const syntax::WherePredicate>>(const internals::attr::Variant&)>;
// Whether a field takes part in inference; the variant is null for a struct field.
using FieldFilter = syntax::FunctionRef<bool(const internals::attr::Field&, const internals::attr::Variant*)>;

// The trait path of a bound, from the tokens a driver quotes for it.
syntax::Path bound_path(const syntax::TokenStream& tokens);

// Type parameters lose `= Default`; lifetime and const parameters (const
// defaults included) and the where clause are kept.
syntax::Generics without_defaults(const syntax::Generics& generics);

// Appends `predicates` to the where clause, in order.
syntax::Generics with_where_predicates(const syntax::Generics& generics,
                                       std::span<const syntax::WherePredicate> predicates);

// Appends every field's predicates in `Data::all_fields` order, skipped
// fields included.
syntax::Generics with_where_predicates_from_fields(const internals::ast::Container& container,
                                                   const syntax::Generics& generics,
                                                   FieldPredicates from_field);

// For an enum, appends every variant's predicates in order, skipped variants
// included; a struct gives a plain copy.
syntax::Generics with_where_predicates_from_variants(const internals::ast::Container& container,
                                                     const syntax::Generics& generics,
                                                     VariantPredicates from_variant);

// Appends `T: BOUND` for each type parameter, in declaration order, that a
// field selected by `filter` mentions outside `PhantomData`, then
// `PATH: BOUND` for each selected field whose whole type is an associated
// path of a type parameter (`T::Output`), once per such field.
syntax::Generics with_bound(const internals::ast::Container& container, const syntax::Generics& generics,
                            FieldFilter filter, const syntax::Path& bound);

// The item's own type, `Ident<'a, T>`, always with angle brackets (`Ident<>`
// without parameters). An item with a const parameter ends the expansion
// with a syntax::Panic: this form cannot name it.
syntax::TypePath type_of_item(const internals::ast::Container& container);

// Appends `TYPE_OF_ITEM: BOUND`; panics as type_of_item does.
syntax::Generics with_self_bound(const internals::ast::Container& container, const syntax::Generics& generics,
                                 const syntax::Path& bound);

// Puts `lifetime` (text such as "'__a", at the call site) first and adds it
// as a bound to every lifetime and type parameter. A clash with a lifetime
// the item already declares is not checked.
syntax::Generics with_lifetime_bound(const syntax::Generics& generics, std::string_view lifetime);

}  // namespace bound
