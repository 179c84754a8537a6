#include "syntax/error.h"

namespace syntax {

void Error::combine(Error other) {
  for (auto& m : other.messages_) messages_.push_back(std::move(m));
}

TokenStream Error::to_compile_error() const {
  TokenStream out;
  for (const auto& m : messages_) {
    // The path and `!` sit at the start span, the braces and the message at
    // the end span: the compiler then underlines the whole range.
    auto punct = [&](char ch, Spacing spacing) { out.push(Punct{ch, spacing, m.start}); };
    punct(':', Spacing::Joint);
    punct(':', Spacing::Alone);
    out.push(Ident::make("core", m.start));
    punct(':', Spacing::Joint);
    punct(':', Spacing::Alone);
    out.push(Ident::make("compile_error", m.start));
    punct('!', Spacing::Alone);
    TokenStream body;
    body.push(Literal::string(m.message, m.end));
    out.push(Group::make(Delimiter::Brace, std::move(body), m.end));
  }
  return out;
}

}  // namespace syntax
