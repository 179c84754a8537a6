// The shape of a field list: the one place that decides it from the parsed
// fields, for the model and for the attribute checks that depend on it
// (`borrow` on newtype variants, `tag` against tuple variants).
#pragma once

#include <cstdint>

#include "syntax/derive_input.h"

namespace internals::ast {

enum class Style : uint8_t {
  Struct,   // braces with named fields, also `{}`
  Tuple,    // parentheses with any number of fields but one, also `()`
  Newtype,  // parentheses with exactly one field
  Unit,     // no body
};

inline Style style_of(const syntax::Fields& fields) {
  if (fields.named()) return Style::Struct;
  if (const syntax::FieldsUnnamed* unnamed = fields.unnamed()) {
    return unnamed->unnamed.size() == 1 ? Style::Newtype : Style::Tuple;
  }
  return Style::Unit;
}

}  // namespace internals::ast
