// The parameters every Deserialize body generator shares: the Deserialize
// context of one derive (the type paths, the borrowed lifetimes, the
// generics with their inferred bounds), built once by the driver, and the
// printers of those generics with `'de` in front.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "internals/model_fwd.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/token.h"

namespace de {

// The lifetimes that fields deserialized from the input borrow, or the mark
// that one of them is `'static` (then no `'de` is declared at all).
class BorrowedLifetimes {
 public:
  enum class Kind : uint8_t { Borrowed, Static };

  static BorrowedLifetimes borrowed(std::set<syntax::Lifetime> lifetimes) {
    return BorrowedLifetimes(Kind::Borrowed, std::move(lifetimes));
  }
  static BorrowedLifetimes static_() { return BorrowedLifetimes(Kind::Static, {}); }

  Kind kind() const { return kind_; }
  // The set of `Borrowed`, ordered by text; empty for `Static`.
  const std::set<syntax::Lifetime>& lifetimes() const { return lifetimes_; }
  // `'de`, or `'static`, at the call site.
  syntax::Lifetime de_lifetime() const;
  // `'de: 'a + 'b` for `Borrowed`; nothing for `Static`.
  syntax::Optional<syntax::LifetimeParam> de_lifetime_param() const;

 private:
  BorrowedLifetimes(Kind kind, std::set<syntax::Lifetime> lifetimes) : kind_(kind), lifetimes_(std::move(lifetimes)) {}

  Kind kind_;
  std::set<syntax::Lifetime> lifetimes_;
};

BorrowedLifetimes borrowed_lifetimes(const internals::ast::Container& container);

struct Parameters;

// The implementation's generics with `'de` (bounded by the borrowed
// lifetimes) in front: `<'de: 'a, 'a, T: Bound>`.
struct DeImplGenerics {
  const Parameters* params;
  void write_tokens(syntax::TokenStream& out) const;
};

// The type's generics with a bare `'de` in front, for the generated visitor
// and wrapper types: `<'de, 'a, T>`.
struct DeTypeGenerics {
  const Parameters* params;
  void write_tokens(syntax::TokenStream& out) const;
};

// The four generics pieces every generator that declares a type needs.
struct GenericsWithDeLifetime {
  DeImplGenerics de_impl_generics;
  DeTypeGenerics de_type_generics;
  syntax::TypeGenerics type_generics;
  syntax::WhereClauseRef where_clause;
};

// The Deserialize context of one derive, built once and read by every body
// generator of the struct, tuple, identifier and enum generators.
struct Parameters {
  // The local item's identifier, also for a remote derive.
  syntax::Ident local_ident;
  syntax::Path this_type;
  syntax::Path this_value;
  BorrowedLifetimes borrowed_lifetimes;
  // The implementation's generics with the inferred bounds, without `'de`.
  syntax::Generics generics;
  bool has_getter;
  bool is_packed;

  explicit Parameters(const internals::ast::Container& container);
  Parameters(const Parameters&) = delete;
  Parameters& operator=(const Parameters&) = delete;

  // The source identifier of the implemented type (the remote path's last
  // segment for a remote derive), for the texts generated visitors report.
  std::string type_name() const;
  GenericsWithDeLifetime generics_with_de_lifetime() const;
};

syntax::Generics build_generics(const internals::ast::Container& container, const BorrowedLifetimes& borrowed);

// Fields (and variants) that are skipped, read by a user function or bounded
// by hand need no inferred `Deserialize` bound.
bool needs_deserialize_bound(const internals::attr::Field& field, const internals::attr::Variant* variant);
// Fields whose missing value is the type's default need `Default`.
bool requires_default(const internals::attr::Field& field, const internals::attr::Variant* variant);

}  // namespace de
