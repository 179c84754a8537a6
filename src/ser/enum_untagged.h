// The match-arm bodies of untagged variants, of an untagged enum or at the
// end of a tagged one: the serializer receives the content alone.
#pragma once

#include "fragment.h"
#include "internals/model_fwd.h"

namespace ser {
struct Parameters;
}  // namespace ser

namespace ser::enum_untagged {

fragment::Fragment serialize_untagged_variant(const Parameters& params, const internals::ast::Variant& variant,
                                              const internals::attr::Container& container_attrs);

}  // namespace ser::enum_untagged
