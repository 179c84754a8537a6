// The Serialize parameters and the inferred bounds.
#include "ser/parameters.h"

#include "bound.h"
#include "internals/ast.h"
#include "syntax/panic.h"
#include "syntax/parse.h"
#include "syntax/quote.h"
#include "this.h"

namespace ser {

using internals::ast::Container;

namespace {

syntax::Path serialize_trait_path() {
  auto path = syntax::parse_path(syntax::quote("_kavro::Serialize"));
  if (!path.ok()) syntax::panic("internal error: entered unreachable code: `_kavro::Serialize` is a path");
  return std::move(path).value();
}

}  // namespace

Parameters::Parameters(const Container& container)
    : self_ident(syntax::Ident::make(container.attrs.remote() ? "__self" : "self")),
      this_type(this_::this_type(container)),
      this_value(this_::this_value(container)),
      generics(build_generics(container)),
      is_remote(container.attrs.remote() != nullptr),
      is_packed(container.attrs.is_packed()) {}

std::string Parameters::type_name() const {
  if (this_type.segments.empty()) syntax::panic("internal error: entered unreachable code: a path without segments");
  return this_type.segments.back().ident.to_string();
}

syntax::Generics build_generics(const Container& container) {
  syntax::Generics generics = bound::without_defaults(*container.generics);
  generics = bound::with_where_predicates_from_fields(
      container, generics, [](const internals::attr::Field& field) { return field.ser_bound(); });
  generics = bound::with_where_predicates_from_variants(
      container, generics, [](const internals::attr::Variant& variant) { return variant.ser_bound(); });
  // A container bound replaces inference altogether.
  if (auto predicates = container.attrs.ser_bound()) return bound::with_where_predicates(generics, *predicates);
  return bound::with_bound(container, generics, needs_serialize_bound, serialize_trait_path());
}

bool needs_serialize_bound(const internals::attr::Field& field, const internals::attr::Variant* variant) {
  if (field.skip_serializing() || field.serialize_with() || field.ser_bound()) return false;
  if (variant && (variant->skip_serializing() || variant->serialize_with() || variant->ser_bound())) return false;
  return true;
}

}  // namespace ser
