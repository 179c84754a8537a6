// The parameters every Serialize body generator shares: the Serialize
// context of one derive (the receiver, the type paths, the generics with
// their inferred bounds), built once by the driver.
#pragma once

#include <string>

#include "internals/model_fwd.h"
#include "syntax/generics.h"
#include "syntax/path.h"
#include "syntax/token.h"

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

syntax::Generics build_generics(const internals::ast::Container& container);

// Fields (and variants) that are skipped, serialized by a user function or
// bounded by hand need nothing inferred.
bool needs_serialize_bound(const internals::attr::Field& field, const internals::attr::Variant* variant);

}  // namespace ser
