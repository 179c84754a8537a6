// The identifier of the runtime's versioned private support module. Generated
// code reaches every non-public runtime item as `_kavro::__private228::NAME`;
// this is the one place that spells the module's name.
#pragma once

#include "syntax/token.h"

// `private` is a keyword in C++, hence the underscore.
namespace private_ {

// "__private228" at the call site.
inline syntax::Ident ident() { return syntax::Ident::make("__private228"); }

// Prints the identifier, for templates that write `_kavro::#private::NAME`.
struct Private {
  void write_tokens(syntax::TokenStream& out) const { out.push(ident()); }
};

}  // namespace private_
