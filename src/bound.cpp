// Bound inference and the other generics rewrites of the drivers. The type
// walk is written out form by form rather than built on a generic walker:
// which parts of a type count (not an array's length, not what `PhantomData`
// holds, not an associated-type constraint) is the behaviour.
#include "bound.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "internals/ast.h"
#include "internals/nesting_guard.h"
#include "internals/ungroup.h"
#include "syntax/derive_input.h"
#include "syntax/fixed_tokens.h"
#include "syntax/lifetime.h"
#include "syntax/panic.h"
#include "syntax/parse.h"

namespace bound {

namespace {

// Far beyond what the parser's own budget lets a parsed field type reach, so
// passing it is a defect of the system.
constexpr int kMaxVisitDepth = 1024;

// One level of the walk over a field type.
class Nested : public internals::NestingGuard {
 public:
  // The counter belongs to the walker and is passed by reference, so all levels of one recursion
  // count against the same limit.
  explicit Nested(int& depth)
      : internals::NestingGuard(depth, kMaxVisitDepth, "internal error: bound inference nested too deeply") {}
};

// The state of one inference: which declared type parameters the selected
// fields use, and which field types are associated paths of one (`T::Output`),
// whose bound must be stated on the path itself.
class FindTyParams {
 public:
  // Only type parameters are stored, so a lifetime or const parameter never counts as used: in
  // `[T; N]` with `const N: usize`, T alone can get a bound. Names are kept as text, so an
  // identifier in a field matches its declaration although their spans differ.
  explicit FindTyParams(const syntax::Generics& generics) {
    for (const syntax::GenericParam& param : generics.params) {
      if (const syntax::TypeParam* type = param.type()) declared_type_params_.insert(type->ident.to_string());
    }
  }

  bool is_used(const syntax::Ident& ident) const { return used_type_params_.contains(ident.to_string()); }
  const std::vector<const syntax::TypePath*>& associated_type_paths() const { return associated_type_paths_; }

  // Collects two separate facts. For a field `T::Output` the path is recorded for a bound of its
  // own, while the walk leaves T unused because the path has two segments. `Vec<T::Output>`
  // records nothing, since its first segment is `Vec`. With `<U as T>::Output` both happen: the
  // path starts with T and is recorded, and the walk marks U through the self type.
  void visit_field(const syntax::Field& field) {
    const syntax::TypePath* path = internals::ungroup(field.ty).as<syntax::TypePath>();
    if (path && path->path.segments.size() >= 2 && is_declared(path->path.segments[0].ident)) {
      // The pointer leads into the field's own syntax tree, which must outlive this visitor. Two
      // fields of type `T::Output` push two entries, and each becomes a predicate.
      associated_type_paths_.push_back(path);
    }
    visit_type(field.ty);
  }

 private:
  bool is_declared(const syntax::Ident& ident) const { return declared_type_params_.contains(ident.to_string()); }

  void visit_type(const syntax::Type& ty) {
    // The guard must be a named local: a temporary would end at the semicolon instead of spanning
    // the recursive calls below.
    Nested nested(depth_);
    if (const auto* t = ty.as<syntax::TypePath>()) {
      // In `<T as Tr>::Output` the path holds only `Tr::Output`, so T is reached through the self
      // type alone.
      if (t->qself) visit_type(*t->qself->ty);
      visit_path(t->path);
    } else if (const auto* t = ty.as<syntax::TypeArray>()) {
      // Only the element is walked, so `[u8; T::LEN]` asks for no bound on T.
      visit_type(*t->elem);
    } else if (const auto* t = ty.as<syntax::TypeBareFn>()) {
      for (const syntax::BareFnArg& arg : t->inputs) visit_type(arg.ty);
      visit_return_type(t->output);
    } else if (const auto* t = ty.as<syntax::TypeGroup>()) {
      // Groups are still met here, even at the top: visit_field ungroups for its path test only
      // and passes the original type to the walk.
      visit_type(*t->elem);
    } else if (const auto* t = ty.as<syntax::TypeParen>()) {
      visit_type(*t->elem);
    } else if (const auto* t = ty.as<syntax::TypeSlice>()) {
      visit_type(*t->elem);
    } else if (const auto* t = ty.as<syntax::TypePtr>()) {
      visit_type(*t->elem);
    } else if (const auto* t = ty.as<syntax::TypeReference>()) {
      visit_type(*t->elem);
    } else if (const auto* t = ty.as<syntax::TypeImplTrait>()) {
      for (const syntax::TypeParamBound& bound : t->bounds) visit_type_param_bound(bound);
    } else if (const auto* t = ty.as<syntax::TypeTraitObject>()) {
      for (const syntax::TypeParamBound& bound : t->bounds) visit_type_param_bound(bound);
    } else if (const auto* t = ty.as<syntax::TypeTuple>()) {
      for (const syntax::Type& elem : t->elems) visit_type(elem);
    }
    // A macro's expansion is unknown here; `_`, `!` and verbatim types name
    // no parameter.
  }

  // The last segment decides, so `core::marker::PhantomData<T>` is left out as well. A self type
  // is visited by the caller beforehand, so `<T as Tr>::PhantomData` still marks T.
  void visit_path(const syntax::Path& path) {
    // `PhantomData<T>` needs no bound on T whatever the trait.
    if (!path.segments.empty() && path.segments.back().ident == "PhantomData") return;
    // A parameter is named by one bare segment. `::T` starts at the root and `T::Output` has two
    // segments, so neither marks T.
    if (!path.leading_colon && path.segments.size() == 1 && is_declared(path.segments[0].ident)) {
      used_type_params_.insert(path.segments[0].ident.to_string());
    }
    // Arguments are read on every segment, not just the last: `a::B<T>::C` marks T through the
    // middle one.
    for (const syntax::PathSegment& segment : path.segments) visit_path_arguments(segment.arguments);
  }

  void visit_path_arguments(const syntax::PathArguments& arguments) {
    if (const auto* angle = arguments.angle_bracketed()) {
      for (const syntax::GenericArgument& arg : angle->args) {
        if (const syntax::Type* ty = arg.type()) {
          visit_type(*ty);
        } else if (const syntax::AssocType* binding = arg.assoc_type()) {
          // An equality binding does name a type, so `Iterator<Item = T>` marks T.
          visit_type(binding->ty);
        }
        // Lifetimes, const arguments and `Item: Bounds` constraints name no
        // type that is stored.
      }
    } else if (const auto* paren = arguments.parenthesized()) {
      // The `Fn(A) -> R` form keeps its types here and not in angle brackets; A and R are both
      // marked.
      for (const syntax::Type& input : paren->inputs) visit_type(input);
      visit_return_type(paren->output);
    }
  }

  void visit_return_type(const syntax::Optional<syntax::ReturnType>& output) {
    if (output) visit_type(*output->ty);
  }

  void visit_type_param_bound(const syntax::TypeParamBound& bound) {
    // A lifetime in the bound list, such as `'static`, is no trait bound and is passed over.
    if (const syntax::TraitBound* trait = bound.trait()) visit_path(trait->path);
  }

  std::set<std::string> declared_type_params_;
  // A set, so T gets one predicate however many fields mention it. Its sorted order never reaches
  // the output, because with_bound walks the declarations.
  std::set<std::string> used_type_params_;
  std::vector<const syntax::TypePath*> associated_type_paths_;
  int depth_ = 0;
};

// `TY: BOUND`, the one predicate shape this file makes.
syntax::WherePredicate predicate(syntax::TypePath bounded, const syntax::Path& bound) {
  syntax::PredicateType out;
  out.bounded_ty = syntax::Box<syntax::Type>(syntax::Type{std::move(bounded)});
  syntax::TraitBound trait;
  // Copied, because with_bound uses the same path for all its predicates; the bounded type is
  // moved in.
  trait.path = bound;
  out.bounds.push(syntax::TypeParamBound{std::move(trait)});
  return syntax::WherePredicate{std::move(out)};
}

// A comma goes between the old predicates and the new ones unless the list
// already ends with one.
void append(syntax::Generics& generics, std::span<const syntax::WherePredicate> predicates) {
  // The clause is made before the loop, so an empty span still leaves the generics with a where
  // clause.
  syntax::WherePredicates& list = generics.make_where_clause().predicates;
  for (const syntax::WherePredicate& p : predicates) list.push(p);
}

}  // namespace

syntax::Path bound_path(const syntax::TokenStream& tokens) {
  auto path = syntax::parse_path(tokens);
  // A failed parse ends the expansion here, so callers get a plain path and need no error branch.
  if (!path.ok()) syntax::panic("internal error: entered unreachable code: a bound path that does not parse");
  return std::move(path).value();
}

syntax::Generics without_defaults(const syntax::Generics& generics) {
  syntax::Generics out = generics;
  for (syntax::GenericParam& param : out.params) {
    if (syntax::TypeParam* type = param.type()) {
      // The `=` and the type after it are separate fields and must be cleared together, or half a
      // default would stay in the parameter.
      type->eq.reset();
      type->default_type.reset();
    }
  }
  return out;
}

syntax::Generics with_where_predicates(const syntax::Generics& generics,
                                       std::span<const syntax::WherePredicate> predicates) {
  syntax::Generics out = generics;
  append(out, predicates);
  return out;
}

syntax::Generics with_where_predicates_from_fields(const internals::ast::Container& container,
                                                   const syntax::Generics& generics,
                                                   FieldPredicates from_field) {
  syntax::Generics out = generics;
  // Needed on its own, since append runs only for fields that have predicates and may not run at
  // all.
  out.make_where_clause();
  for (const internals::ast::Field* field : container.data.all_fields()) {
    if (auto predicates = from_field(field->attrs)) append(out, *predicates);
  }
  return out;
}

syntax::Generics with_where_predicates_from_variants(const internals::ast::Container& container,
                                                     const syntax::Generics& generics,
                                                     VariantPredicates from_variant) {
  syntax::Generics out = generics;
  const internals::ast::Data::Enum* data = container.data.as_enum();
  // A struct leaves before the where clause is made, so its copy has one only if the input had.
  if (!data) return out;
  out.make_where_clause();
  for (const internals::ast::Variant& variant : data->variants) {
    if (auto predicates = from_variant(variant.attrs)) append(out, *predicates);
  }
  return out;
}

// Works in two passes: the visitor reads all selected fields, then predicates are built from what
// it found. For `struct S<U, T> { a: T, b: U }` the result is `U: B, T: B`, as the second pass
// follows the parameters and not the fields.
syntax::Generics with_bound(const internals::ast::Container& container, const syntax::Generics& generics,
                            FieldFilter filter, const syntax::Path& bound) {
  FindTyParams visitor(generics);
  if (const internals::ast::Data::Enum* data = container.data.as_enum()) {
    for (const internals::ast::Variant& variant : data->variants) {
      for (const internals::ast::Field& field : variant.fields) {
        if (filter(field.attrs, &variant.attrs)) visitor.visit_field(*field.source);
      }
    }
  } else {
    for (const internals::ast::Field& field : container.data.as_struct()->fields) {
      if (filter(field.attrs, nullptr)) visitor.visit_field(*field.source);
    }
  }

  std::vector<syntax::WherePredicate> predicates;
  for (const syntax::GenericParam& param : generics.params) {
    const syntax::TypeParam* type = param.type();
    if (type && visitor.is_used(type->ident)) {
      predicates.push_back(predicate(syntax::TypePath{std::nullopt, syntax::Path::from(type->ident)}, bound));
    }
  }
  // Associated paths come after all plain parameters, in field order and with repeats kept. The
  // path is copied whole, self type included.
  for (const syntax::TypePath* path : visitor.associated_type_paths()) predicates.push_back(predicate(*path, bound));
  return with_where_predicates(generics, predicates);
}

syntax::TypePath type_of_item(const internals::ast::Container& container) {
  syntax::AngleBracketedGenericArguments args;
  for (const syntax::GenericParam& param : container.generics->params) {
    // Just the name of each parameter is used: `S<'a: 'b, 'b, T: Clone = u8>` becomes `S<'a, 'b,
    // T>`.
    syntax::GenericArgument arg;
    if (const syntax::LifetimeParam* lifetime = param.lifetime()) {
      arg.kind = lifetime->lifetime;
    } else if (const syntax::TypeParam* type = param.type()) {
      arg.kind = syntax::Box<syntax::Type>(syntax::Type{syntax::TypePath{std::nullopt, syntax::Path::from(type->ident)}});
    } else {
      syntax::panic("Kavro does not support const generics yet");
    }
    args.args.push(std::move(arg));
  }
  syntax::PathSegment segment = syntax::PathSegment::from(container.ident);
  // Set even when the loop added nothing, which is why `struct S;` gives `S<>`.
  segment.arguments.kind = std::move(args);
  syntax::TypePath out;
  out.path.segments.push(std::move(segment));
  return out;
}

syntax::Generics with_self_bound(const internals::ast::Container& container, const syntax::Generics& generics,
                                 const syntax::Path& bound) {
  const syntax::WherePredicate self_bound = predicate(type_of_item(container), bound);
  // The span points at the local predicate, which lives until the call has returned; append copies
  // it into the list.
  return with_where_predicates(generics, std::span(&self_bound, 1));
}

syntax::Generics with_lifetime_bound(const syntax::Generics& generics, std::string_view lifetime) {
  const syntax::Lifetime bound = syntax::Lifetime::make(lifetime);
  syntax::Generics out = generics;
  for (syntax::GenericParam& param : out.params) {
    if (syntax::LifetimeParam* lt = param.lifetime()) {
      // A parameter written `U:` already has its colon, so one is added only where it is missing.
      if (!lt->colon) lt->colon = syntax::token::Colon{};
      lt->bounds.push(bound);
    } else if (syntax::TypeParam* type = param.type()) {
      if (!type->colon) type->colon = syntax::token::Colon{};
      type->bounds.push(syntax::TypeParamBound{bound});
    }
  }
  // Inserted after the loop, so the new lifetime does not receive itself as a bound. `<'b, T>`
  // becomes `<'__a, 'b: '__a, T: '__a>`.
  out.params.insert(0, syntax::GenericParam{syntax::LifetimeParam{{}, bound, std::nullopt, {}}});
  return out;
}

}  // namespace bound
