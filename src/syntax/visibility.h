// Visibility: `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`,
// or nothing. An empty invisible group (an empty `$v:vis`) is nothing and
// leaves no token; `pub (A, B)` in a tuple struct is `pub` before a tuple
// type, not a restriction.
#pragma once

#include "syntax/one_of.h"

#include "syntax/box.h"
#include "syntax/fixed_tokens.h"
#include "syntax/optional.h"
#include "syntax/path.h"

namespace syntax {

struct VisPublic {
  token::Pub pub_token;
};

struct VisRestricted {
  token::Pub pub_token;
  token::Paren paren;
  Optional<token::In> in_token;
  Path path;
};

struct VisInherited {};

KAVRO_DECLARE_BOXED(VisRestricted);

// The restricted form is boxed: it is rare and four times the size of the
// others, and every field holds a visibility.
struct Visibility {
  OneOf<VisInherited, VisPublic, Box<VisRestricted>> kind;

  bool is_inherited() const { return kind.index() == 0; }
  void write_tokens(TokenStream& out) const;
  // The span of `pub`; the call site for an inherited one, which prints nothing.
  Span first_span() const;
};
KAVRO_ONE_OF_EXTERN(VisInherited, VisPublic, Box<VisRestricted>);

Result<Visibility> parse_visibility(Parser& input);

}  // namespace syntax
