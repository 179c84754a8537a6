// How a tuple or struct variant's content is written: the representation
// bodies build one of these and hand it to the shared content generators.
// The names are borrowed from the model for the length of one call.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "internals/model_fwd.h"

namespace ser {

struct TupleVariantContext {
  struct ExternallyTagged {
    const internals::name::Name* type_name;
    uint32_t variant_index;
    const internals::name::Name* variant_name;
  };
  struct Untagged {};

  std::variant<ExternallyTagged, Untagged> kind;
};

struct StructVariantContext {
  struct ExternallyTagged {
    uint32_t variant_index;
    const internals::name::Name* variant_name;
  };
  struct InternallyTagged {
    const std::string* tag;
    const internals::name::Name* variant_name;
  };
  struct Untagged {};

  std::variant<ExternallyTagged, InternallyTagged, Untagged> kind;
};

}  // namespace ser
