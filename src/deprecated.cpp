// Finding deprecation attributes on the item and its variants.
#include "deprecated.h"

#include "syntax/attr.h"
#include "syntax/derive_input.h"
#include "syntax/nested_meta.h"
#include "syntax/quote.h"

namespace deprecated {

namespace {

bool allows_deprecated(const syntax::Attribute& attr) {
  if (!attr.meta.as_list() || !attr.path().is_ident("allow")) return false;
  bool found = false;
  // A malformed lint list is the compiler's to report; what was read before
  // the mistake still counts.
  (void)syntax::parse_nested_meta(attr, [&found](syntax::NestedMeta& meta) {
    if (meta.path.is_ident("deprecated")) found = true;
    return syntax::ok_status();
  });
  return found;
}

}  // namespace

syntax::TokenStream allow_deprecated(const syntax::DeriveInput& input) {
  if (!should_allow_deprecated(input)) return {};
  static const syntax::Template allow("#[allow(deprecated)]");
  return allow.expand();
}

bool should_allow_deprecated(const syntax::DeriveInput& input) {
  if (contains_deprecated(input.attrs)) return true;
  if (const syntax::DataEnum* data = input.as_enum()) {
    for (const syntax::Variant& variant : data->variants) {
      if (contains_deprecated(variant.attrs)) return true;
    }
  }
  return false;
}

bool contains_deprecated(const std::vector<syntax::Attribute>& attrs) {
  for (const syntax::Attribute& attr : attrs) {
    if (attr.path().is_ident("deprecated") || allows_deprecated(attr)) return true;
  }
  return false;
}

}  // namespace deprecated
