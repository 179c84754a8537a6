// The body of `Deserialize` for a struct with named fields, and of a struct
// variant of an externally tagged, internally tagged or untagged enum: a
// visitor that reads a map (and, for most forms, a sequence), with renames,
// aliases, duplicate and unknown keys, defaults, deserialize-with functions,
// flattened fields and remote getters.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace de {

struct FieldWithAliases;
struct Parameters;

// The form in which the braced-struct generator is used; the variant modes
// name the variant whose content is read.
struct StructMode {
  enum class Kind : uint8_t { Struct, ExternallyTagged, InternallyTagged, Untagged };

  Kind kind;
  const syntax::Ident* variant;

  static StructMode struct_() { return StructMode{Kind::Struct, nullptr}; }
  static StructMode externally_tagged(const syntax::Ident& variant) {
    return StructMode{Kind::ExternallyTagged, &variant};
  }
  static StructMode internally_tagged(const syntax::Ident& variant) {
    return StructMode{Kind::InternallyTagged, &variant};
  }
  static StructMode untagged(const syntax::Ident& variant) { return StructMode{Kind::Untagged, &variant}; }
};

namespace struct_ {

fragment::Fragment deserialize(const Parameters& params, const std::vector<internals::ast::Field>& fields,
                               const internals::attr::Container& container_attrs, StructMode mode);

// The `__Field` block for the kept fields, with the extra variant that
// unknown keys map to (collected with flattened fields, none when denied,
// ignored otherwise). `ignored_keys` are names that map to an ignored
// variant even when unknown keys are denied.
fragment::Stmts deserialize_field_identifier(const std::vector<FieldWithAliases>& kept,
                                             const std::set<internals::name::Name>& ignored_keys,
                                             const internals::attr::Container& container_attrs, bool has_flatten);

// The body of `visit_map`. `ignores_named_keys` when the field
// identifier maps some names to an ignored variant though unknown keys are
// denied.
fragment::Fragment deserialize_map(const syntax::TokenStream& type_path, const Parameters& params,
                                   const std::vector<internals::ast::Field>& fields, bool ignores_named_keys,
                                   const internals::attr::Container& container_attrs, bool has_flatten);

}  // namespace struct_

}  // namespace de
