// The fixed tokens that syntax nodes keep: punctuation of one to three
// characters (`,`, `::`, `->`, `...`), keywords, and the spans of a pair of
// delimiters. Each keeps the spans it was parsed with; a default-constructed
// one stands for a token absent in the source and prints at the call site.
// Multi-character punctuation prints joint but for its last character, as
// the compiler hands such operators over.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "syntax/token.h"

namespace syntax {

template <size_t N>
struct FixedText {
  char chars[N]{};
  constexpr FixedText(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr size_t size() const { return N - 1; }
  constexpr std::string_view view() const { return std::string_view(chars, N - 1); }
};

template <FixedText Text>
struct Punctuation {
  std::array<Span, Text.size()> spans{};

  static constexpr std::string_view text() { return Text.view(); }
  static Punctuation at(Span span) {
    Punctuation p;
    p.spans.fill(span);
    return p;
  }
  Span span() const { return spans[0]; }
  void write_tokens(TokenStream& out) const {
    for (size_t i = 0; i < Text.size(); ++i) {
      out.push(Punct{Text.chars[i], i + 1 < Text.size() ? Spacing::Joint : Spacing::Alone, spans[i]});
    }
  }
};

template <FixedText Text>
struct Keyword {
  Span span;

  static constexpr std::string_view text() { return Text.view(); }
  static Keyword at(Span s) { return Keyword{s}; }
  void write_tokens(TokenStream& out) const { out.push(Ident::make(Text.view(), span)); }
};

// The three spans of a delimited group, taken from the group it was parsed
// from (all call site when the node was built by the engine).
struct DelimSpan {
  Span span;   // open to close
  Span open;
  Span close;

  static DelimSpan of(const Group& group) { return DelimSpan{group.span, group.open_span, group.close_span}; }
  static DelimSpan of(const GroupRef& group) { return DelimSpan{group.span, group.open_span, group.close_span}; }
  static DelimSpan at(Span s) { return DelimSpan{s, s, s}; }
};

template <Delimiter D>
struct Delimited {
  DelimSpan spans;

  static constexpr Delimiter delimiter = D;
  // Prints `inner` inside this pair of delimiters.
  void surround(TokenStream& out, TokenStream inner) const {
    out.push(Group{D, std::move(inner), spans.span, spans.open, spans.close});
  }
};

namespace token {

using Comma = Punctuation<",">;
using Colon = Punctuation<":">;
using PathSep = Punctuation<"::">;
using Semi = Punctuation<";">;
using Eq = Punctuation<"=">;
using Lt = Punctuation<"<">;
using Gt = Punctuation<">">;
using Pound = Punctuation<"#">;
using Not = Punctuation<"!">;
using Question = Punctuation<"?">;
using Plus = Punctuation<"+">;
using Minus = Punctuation<"-">;
using Star = Punctuation<"*">;
using And = Punctuation<"&">;
using Dot = Punctuation<".">;
using DotDotDot = Punctuation<"...">;
using RArrow = Punctuation<"->">;

using As = Keyword<"as">;
using Const = Keyword<"const">;
using Crate = Keyword<"crate">;
using Dyn = Keyword<"dyn">;
using Enum = Keyword<"enum">;
using Extern = Keyword<"extern">;
using Fn = Keyword<"fn">;
using For = Keyword<"for">;
using Impl = Keyword<"impl">;
using In = Keyword<"in">;
using Mut = Keyword<"mut">;
using Pub = Keyword<"pub">;
using Struct = Keyword<"struct">;
using Underscore = Keyword<"_">;
using Union = Keyword<"union">;
using Unsafe = Keyword<"unsafe">;
using Use = Keyword<"use">;
using Where = Keyword<"where">;

using Paren = Delimited<Delimiter::Parenthesis>;
using Brace = Delimited<Delimiter::Brace>;
using Bracket = Delimited<Delimiter::Bracket>;

}  // namespace token
}  // namespace syntax
