// The anonymous-constant wrapper. The lint lists are output: the outer one
// ends with a comma, the one on `extern crate` does not.
#include "dummy.h"

#include <utility>

#include "syntax/path.h"
#include "syntax/quote.h"

namespace dummy {

namespace {

syntax::TokenStream import_runtime(const syntax::Path* custom_kavro_path) {
  if (custom_kavro_path) {
    static const syntax::Template use_path("use #path as _kavro;");
    return use_path.expand({{"path", *custom_kavro_path}});
  }
  static const syntax::Template extern_crate(R"(
      #[allow(unused_extern_crates, clippy::useless_attribute)]
      extern crate kavro as _kavro;)");
  return extern_crate.expand();
}

}  // namespace

syntax::TokenStream wrap_in_const(const syntax::Path* custom_kavro_path, syntax::TokenStream code) {
  static const syntax::Template wrapper(R"(
      #[doc(hidden)]
      #[allow(non_upper_case_globals, unused_attributes, unused_qualifications, clippy::absolute_paths,)]
      const _: () = {
          #import
          _kavro::__require_kavro_not_kavro_core!();
          #code
      };)");
  return wrapper.expand({{"import", import_runtime(custom_kavro_path)}, {"code", std::move(code)}});
}

}  // namespace dummy
