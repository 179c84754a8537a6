// The match arm's field bindings.
#include "ser/arm_bindings.h"

#include "hidden_ident.h"
#include "internals/ast.h"
#include "syntax/to_tokens.h"

namespace ser {

std::vector<syntax::TokenStream> arm_bindings(const internals::ast::Variant& variant) {
  std::vector<syntax::TokenStream> out;
  for (size_t i = 0; i < variant.fields.size(); ++i) {
    // Fields outside struct variants have no names, so the position makes one: the second becomes
    // `__field1`. Skipped fields keep their slot, so entry i belongs to variant.fields[i].
    if (variant.style == internals::ast::Style::Struct) {
      out.push_back(syntax::to_token_stream(variant.fields[i].member));
    } else {
      out.push_back(syntax::to_token_stream(hidden_ident::field_i(i)));
    }
  }
  return out;
}

}  // namespace ser
