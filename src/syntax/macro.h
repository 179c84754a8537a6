// A macro invocation in type position (`mac!(...)`, `mac![...]`,
// `mac! {...}`), and the delimiter of a macro or attribute argument list.
// The tokens inside are kept as written and never parsed.
#pragma once

#include "syntax/fixed_tokens.h"
#include "syntax/path.h"

namespace syntax {

struct MacroDelimiter {
  Delimiter delimiter = Delimiter::Parenthesis;
  DelimSpan spans;

  void surround(TokenStream& out, TokenStream inner) const {
    out.push(Group{delimiter, std::move(inner), spans.span, spans.open, spans.close});
  }
};

struct Macro {
  Path path;
  token::Not bang;
  MacroDelimiter delimiter;
  TokenStream tokens;

  void write_tokens(TokenStream& out) const;
};

// After a macro's path: `!` and one group of any delimiter but None.
Result<Macro> parse_macro_after_path(Parser& input, Path path);

}  // namespace syntax
