// The bodies of `Deserialize` for tuple and newtype structs, and of tuple
// variants of externally tagged and untagged enums.
#pragma once

#include <cstdint>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace de {

struct Parameters;

// The form in which the tuple generator is used; the variant modes name the
// variant whose content is read.
struct TupleMode {
  enum class Kind : uint8_t { Tuple, ExternallyTagged, Untagged };

  Kind kind;
  const syntax::Ident* variant;

  static TupleMode tuple() { return TupleMode{Kind::Tuple, nullptr}; }
  static TupleMode externally_tagged(const syntax::Ident& variant) {
    return TupleMode{Kind::ExternallyTagged, &variant};
  }
  static TupleMode untagged(const syntax::Ident& variant) { return TupleMode{Kind::Untagged, &variant}; }
};

namespace tuple {

fragment::Fragment deserialize(const Parameters& params, const std::vector<internals::ast::Field>& fields,
                               const internals::attr::Container& container_attrs, TupleMode mode);

// The `visit_newtype_struct` method of a struct with exactly one field. A
// skipped field reads the input as ignored and takes the value `visit_seq`
// gives it.
syntax::TokenStream deserialize_newtype_struct(const syntax::TokenStream& type_path, const Parameters& params,
                                               const internals::ast::Field& field,
                                               const internals::attr::Container& container_attrs);

}  // namespace tuple

}  // namespace de
