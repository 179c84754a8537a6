// The identifier of the runtime's versioned private support module. Generated
// code reaches every non-public runtime item as `_kavro::__private228::NAME`;
// this is the one place that spells the module's name.
#pragma once

#include "syntax/token.h"

// `private` is a keyword in C++, hence the underscore.
namespace private_ {

// "__private228" at the call site, whatever the item: the module name must
// not point into user code.
syntax::Ident ident();

// Prints the identifier, for templates that write `_kavro::#private::NAME`
// with `{"private", private_::Private{}}`.
struct Private {
  syntax::Ident ident() const { return private_::ident(); }
  void write_tokens(syntax::TokenStream& out) const;
};

}  // namespace private_
