// Unit structs.
#include "de/unit.h"

#include "de/parameters.h"
#include "de/visitor_frame.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/format.h"
#include "syntax/quote.h"

namespace de::unit {

// Writes the Rust code that reads a unit struct: a visitor whose one reading method, `visit_unit`,
// returns the finished value, followed by the call that hands this visitor to the deserializer
// under the container's deserialize name.
fragment::Fragment deserialize(const Parameters& params, const internals::attr::Container& container_attrs) {
  std::string expecting =
      expecting_text(syntax::format("unit struct {}", params.type_name()), container_attrs);
  // No input reaches this method, so it cannot fail; `__E` is there only to give the result an
  // error type.
  static const syntax::Template visit_unit(R"(
      #[inline]
      fn visit_unit<__E>(self) -> _kavro::#private::Result<Self::Value, __E>
      where
          __E: _kavro::de::Error,
      {
          _kavro::#private::Ok(#this_value)
      })");
  syntax::TokenStream methods =
      visit_unit.expand({{"private", private_::Private{}}, {"this_value", params.this_value}});
  // The call stands last and without a semicolon, which makes its result the value of the block.
  static const syntax::Template body(R"(
      #visitor_struct
      #visitor_impl
      _kavro::Deserializer::deserialize_unit_struct(__deserializer, #name, #visitor_value,))");
  return fragment::Fragment{fragment::Fragment::Block,
                            body.expand({{"visitor_struct", visitor_struct(params)},
                                         {"visitor_impl", visitor_impl(params, expecting, methods)},
                                         {"name", container_attrs.name().deserialize_name()},
                                         {"visitor_value", visitor_value(params)}})};
}

}  // namespace de::unit
