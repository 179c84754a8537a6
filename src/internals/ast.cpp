// What the container model answers about its own data.
#include "internals/ast.h"

namespace internals::ast {

// The pointers lead into this object's own vectors, so they hold only while it stays in place and
// no field list is resized.
std::vector<const Field*> Data::all_fields() const {
  std::vector<const Field*> out;
  if (const Struct* s = as_struct()) {
    for (const Field& field : s->fields) out.push_back(&field);
  } else {
    // The variant has two alternatives, so whatever is not a struct is an enum and the pointer is
    // not null here.
    for (const Variant& variant : as_enum()->variants) {
      for (const Field& field : variant.fields) out.push_back(&field);
    }
  }
  return out;
}

bool Data::has_getter() const {
  for (const Field* field : all_fields()) {
    if (field->attrs.getter()) return true;
  }
  return false;
}

}  // namespace internals::ast
