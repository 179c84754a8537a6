// The printing protocol: anything that can be written into generated code
// provides `write_tokens(const T&, TokenStream&)` (found by argument-dependent
// lookup) or a member `void write_tokens(TokenStream&) const`.
#pragma once

#include <concepts>

#include "syntax/token.h"

namespace syntax {

template <class T>
concept MemberWritesTokens = requires(const T& t, TokenStream& out) { t.write_tokens(out); };

template <MemberWritesTokens T>
void write_tokens(const T& t, TokenStream& out) {
  t.write_tokens(out);
}

inline void write_tokens(const TokenStream& t, TokenStream& out) { out.extend(t); }
inline void write_tokens(TokenView t, TokenStream& out) { out.extend(t); }
inline void write_tokens(TokenTree t, TokenStream& out) { out.push(t); }
inline void write_tokens(const Ident& t, TokenStream& out) { out.push(t); }
inline void write_tokens(const Punct& t, TokenStream& out) { out.push(t); }
inline void write_tokens(const Literal& t, TokenStream& out) { out.push(t); }
inline void write_tokens(const Group& t, TokenStream& out) { out.push(t); }

template <class T>
concept WritesTokens = requires(const T& t, TokenStream& out) { write_tokens(t, out); };

template <WritesTokens T>
TokenStream to_token_stream(const T& t) {
  TokenStream out;
  write_tokens(t, out);
  return out;
}

// The span the compiler reports for a whole node when spans cannot be joined:
// that of its first token (the call site when it prints nothing). A node
// that generators ask this of for every field says it itself, with a member
// `Span first_span() const`, rather than have all its tokens written to find
// the first.
template <WritesTokens T>
Span first_span_of(const T& node) {
  if constexpr (requires { { node.first_span() } -> std::same_as<Span>; }) {
    return node.first_span();
  } else {
    TokenStream tokens = to_token_stream(node);
    return first_span(tokens);
  }
}

}  // namespace syntax
