// The Deserialize parameters: borrowed lifetimes, the generics with `'de` in
// front and the inferred bounds.
#include "de/parameters.h"

#include "bound.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/quote.h"
#include "this.h"

namespace de {

using internals::ast::Container;

namespace {

// A copy of the parameters' generics with `param` in front.
syntax::Generics with_leading_lifetime(const syntax::Generics& generics, syntax::LifetimeParam param) {
  // Works on a copy because the same parameters are printed many times, with and without the extra
  // lifetime.
  syntax::Generics out = generics;
  auto& pairs = out.params.pairs();
  decltype(out.params)::Pair pair;
  pair.value = syntax::GenericParam{std::move(param)};
  // The new first pair needs a comma only when another parameter follows it: `<'a, T>` becomes
  // `<'de, 'a, T>`, while an empty list becomes `<'de>` with no comma.
  if (!pairs.empty()) pair.punct = syntax::token::Comma{};
  pairs.insert(pairs.begin(), std::move(pair));
  // A type without parameters may have no angle brackets at all; once a lifetime is added, both
  // are required.
  if (!out.lt) out.lt = syntax::token::Lt{};
  if (!out.gt) out.gt = syntax::token::Gt{};
  return out;
}

}  // namespace

syntax::Lifetime BorrowedLifetimes::de_lifetime() const {
  return syntax::Lifetime::make(kind_ == Kind::Static ? "'static" : "'de");
}

syntax::Optional<syntax::LifetimeParam> BorrowedLifetimes::de_lifetime_param() const {
  // `'static` cannot be declared as a parameter, so the empty result tells the printers to leave
  // the generics as they are.
  if (kind_ == Kind::Static) return std::nullopt;
  syntax::LifetimeParam param;
  param.lifetime = syntax::Lifetime::make("'de");
  for (const syntax::Lifetime& lifetime : lifetimes_) param.bounds.push(lifetime);
  // The colon is set only when a bound follows it. The borrowed set `'a`, `'b` gives `'de: 'a +
  // 'b`, and an empty set gives a plain `'de`.
  if (!param.bounds.empty()) param.colon = syntax::token::Colon{};
  return param;
}

// Merges the lifetimes of the fields that are read into one ordered set, so a lifetime borrowed by
// several fields bounds `'de` once.
BorrowedLifetimes borrowed_lifetimes(const Container& container) {
  std::set<syntax::Lifetime> lifetimes;
  for (const internals::ast::Field* field : container.data.all_fields()) {
    // A skipped field takes nothing from the input, so its lifetimes must not restrict how long
    // the input lives.
    if (field->attrs.skip_deserializing()) continue;
    lifetimes.insert(field->attrs.borrowed_lifetimes().begin(), field->attrs.borrowed_lifetimes().end());
  }
  // One `'static` decides for the whole container and the other lifetimes are dropped: input that
  // lives for `'static` outlives them all, so no bounds are needed.
  for (const syntax::Lifetime& lifetime : lifetimes) {
    if (lifetime.to_string() == "'static") return BorrowedLifetimes::static_();
  }
  return BorrowedLifetimes::borrowed(std::move(lifetimes));
}

void DeImplGenerics::write_tokens(syntax::TokenStream& out) const {
  syntax::Optional<syntax::LifetimeParam> de = params->borrowed_lifetimes.de_lifetime_param();
  if (!de) {
    params->generics.impl_generics().write_tokens(out);
    return;
  }
  syntax::Generics generics = with_leading_lifetime(params->generics, std::move(*de));
  generics.impl_generics().write_tokens(out);
}

// Has to take the same `Static` branch as `DeImplGenerics`. If only one of them dropped `'de`, the
// generated code would use a lifetime that is not declared, or declare one that its types do not
// take.
void DeTypeGenerics::write_tokens(syntax::TokenStream& out) const {
  if (params->borrowed_lifetimes.kind() == BorrowedLifetimes::Kind::Static) {
    params->generics.type_generics().write_tokens(out);
    return;
  }
  syntax::LifetimeParam de;
  de.lifetime = syntax::Lifetime::make("'de");
  syntax::Generics generics = with_leading_lifetime(params->generics, std::move(de));
  generics.type_generics().write_tokens(out);
}

// Members are initialised in the order the struct declares them, and `build_generics` reads
// `borrowed_lifetimes`. That member must stay declared before `generics`.
Parameters::Parameters(const Container& container)
    : local_ident(container.ident),
      this_type(this_::this_type(container)),
      this_value(this_::this_value(container)),
      borrowed_lifetimes(de::borrowed_lifetimes(container)),
      generics(build_generics(container, borrowed_lifetimes)),
      has_getter(container.data.has_getter()),
      is_packed(container.attrs.is_packed()) {}

std::string Parameters::type_name() const { return this_::type_name(this_type); }

// The first two pieces hold a pointer to this object and build their generics when they are
// printed, so the result must not outlive the `Parameters`.
GenericsWithDeLifetime Parameters::generics_with_de_lifetime() const {
  return GenericsWithDeLifetime{DeImplGenerics{this}, DeTypeGenerics{this}, generics.type_generics(),
                                generics.where_tokens()};
}

namespace {

// The bounds' trait paths are the same tokens, all at the call site, in
// every expansion: each is parsed once.
const syntax::Path& default_bound_path() {
  static const syntax::Path path =
      bound::bound_path(syntax::quote("_kavro::#private::Default", {{"private", private_::Private{}}}));
  return path;
}

// Keeps one static path per lifetime and makes both on the first call. A single static built from
// the argument would freeze the first derive's choice for all later ones.
const syntax::Path& deserialize_bound_path(const BorrowedLifetimes& borrowed) {
  static const syntax::Path with_de = bound::bound_path(syntax::quote("_kavro::Deserialize<'de>"));
  static const syntax::Path with_static = bound::bound_path(syntax::quote("_kavro::Deserialize<'static>"));
  return borrowed.kind() == BorrowedLifetimes::Kind::Static ? with_static : with_de;
}

}  // namespace

// Collects the where clause in stages: bounds written on fields and variants first, then either
// the container's own bound or the inferred ones. The inferred bounds are last because a container
// bound returns before them, though it still keeps the field and variant predicates already added.
syntax::Generics build_generics(const Container& container, const BorrowedLifetimes& borrowed) {
  // Parameter defaults such as `T = u8` are legal on a type but not on an `impl`, so they are
  // removed before anything else is added.
  syntax::Generics generics = bound::without_defaults(*container.generics);
  generics = bound::with_where_predicates_from_fields(
      container, generics, [](const internals::attr::Field& field) { return field.de_bound(); });
  generics = bound::with_where_predicates_from_variants(
      container, generics, [](const internals::attr::Variant& variant) { return variant.de_bound(); });
  // A container bound replaces inference altogether, the self bound included.
  if (auto predicates = container.attrs.de_bound()) return bound::with_where_predicates(generics, *predicates);
  // With this default the generated code calls `Default::default()` for the whole value, so the
  // type itself has to implement `Default`, not just its field types.
  if (container.attrs.default_().kind() == internals::attr::Default::Kind::Default) {
    generics = bound::with_self_bound(container, generics, default_bound_path());
  }
  // The two passes select fields independently. A skipped field whose default is of kind `Default`
  // gets no `Deserialize` bound but does get a `Default` one.
  generics = bound::with_bound(container, generics, needs_deserialize_bound, deserialize_bound_path(borrowed));
  return bound::with_bound(container, generics, requires_default, default_bound_path());
}

// A field needs the bound only if neither it nor its variant opts out. `variant` may be null, in
// which case the field's own attributes decide alone.
bool needs_deserialize_bound(const internals::attr::Field& field, const internals::attr::Variant* variant) {
  if (field.skip_deserializing() || field.deserialize_with() || field.de_bound()) return false;
  if (variant && (variant->skip_deserializing() || variant->deserialize_with() || variant->de_bound())) return false;
  return true;
}

// A default given as a path calls that function instead of the trait, so it needs no `Default`
// bound.
bool requires_default(const internals::attr::Field& field, const internals::attr::Variant*) {
  return field.default_().kind() == internals::attr::Default::Kind::Default;
}

}  // namespace de
