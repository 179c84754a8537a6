// The Serialize parameters and the inferred bounds.
#include "ser/parameters.h"

#include "bound.h"
#include "internals/ast.h"
#include "syntax/quote.h"
#include "this.h"

namespace ser {

using internals::ast::Container;

// Collects what the generators ask about a container, with the impl's generics worked out up front
// by `build_generics`. That function layers explicit field and variant predicates first, then
// either the container's own bound or inferred `Serialize` bounds, for which
// `needs_serialize_bound` decides which fields count.
Parameters::Parameters(const Container& container)
    : self_ident(syntax::Ident::make(container.attrs.remote() ? "__self" : "self")),
      this_type(this_::this_type(container)),
      this_value(this_::this_value(container)),
      generics(build_generics(container)),
      is_remote(container.attrs.remote() != nullptr),
      is_packed(container.attrs.is_packed()) {}

std::string Parameters::type_name() const { return this_::type_name(this_type); }

syntax::Generics build_generics(const Container& container) {
  // Rust rejects parameter defaults on an impl, so `T = u8` must become plain `T`.
  syntax::Generics generics = bound::without_defaults(*container.generics);
  // Added before the container bound is looked at, so these predicates stay in both outcomes.
  generics = bound::with_where_predicates_from_fields(
      container, generics, [](const internals::attr::Field& field) { return field.ser_bound(); });
  generics = bound::with_where_predicates_from_variants(
      container, generics, [](const internals::attr::Variant& variant) { return variant.ser_bound(); });
  // A container bound replaces inference altogether.
  if (auto predicates = container.attrs.ser_bound()) return bound::with_where_predicates(generics, *predicates);
  // The same tokens, at the call site, in every expansion: parsed once.
  static const syntax::Path serialize_path = bound::bound_path(syntax::quote("_kavro::Serialize"));
  return bound::with_bound(container, generics, needs_serialize_bound, serialize_path);
}

// A null `variant` leaves only the field's own attributes to decide. A custom function or explicit
// bound on either level turns inference off for the field.
bool needs_serialize_bound(const internals::attr::Field& field, const internals::attr::Variant* variant) {
  if (field.skip_serializing() || field.serialize_with() || field.ser_bound()) return false;
  if (variant && (variant->skip_serializing() || variant->serialize_with() || variant->ser_bound())) return false;
  return true;
}

}  // namespace ser
