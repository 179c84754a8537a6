// The Serialize expander: the whole `#[derive(Serialize)]` expansion as the
// entry point sees it. The prologue, the parameters every body generator
// shares, the body dispatch, and the two bodies that do not depend on the
// item's shape (conversion through `into`, transparent structs).
#pragma once

#include <string>

#include "fragment.h"
#include "internals/ast.h"
#include "internals/ctxt.h"
#include "syntax/derive_input.h"
#include "syntax/generics.h"
#include "syntax/path.h"
#include "syntax/result.h"
#include "syntax/token.h"
#include "syntax/type.h"

namespace ser {

// The Serialize context of one derive, built once and read by every body
// generator.
struct Parameters {
  // `self`, or `__self` for a remote derive, whose function takes the remote
  // value as an ordinary argument.
  syntax::Ident self_ident;
  syntax::Path this_type;
  syntax::Path this_value;
  // The implementation's generics with the inferred bounds.
  syntax::Generics generics;
  bool is_remote;
  bool is_packed;

  explicit Parameters(const internals::ast::Container& container);

  // The source identifier of the implemented type (the remote path's last
  // segment for a remote derive), for the texts generated code reports.
  std::string type_name() const;
};

// Rewrites `Self` in `input` first; every later step reads the rewritten
// item. Gives every recorded user error together, or the expansion.
syntax::Result<syntax::TokenStream> expand_derive_serialize(syntax::DeriveInput& input);

// Identifier enums exist to be deserialized only.
void precondition(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);

syntax::Generics build_generics(const internals::ast::Container& container);

// Fields (and variants) that are skipped, serialized by a user function or
// bounded by hand need nothing inferred.
bool needs_serialize_bound(const internals::attr::Field& field, const internals::attr::Variant* variant);

fragment::Fragment serialize_body(const internals::ast::Container& container, const Parameters& params);
fragment::Fragment serialize_into(const Parameters& params, const syntax::Type& into);
fragment::Fragment serialize_transparent(const internals::ast::Container& container, const Parameters& params);

}  // namespace ser
