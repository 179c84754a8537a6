// Token trees with value semantics: the common currency between the bridge,
// the lexer, the parser, the quasi-quoter and the generators. The shapes
// follow the compiler's token model: identifiers, single-character
// punctuation with spacing, literals kept as source text, and delimited
// groups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include "syntax/one_of.h"
#include <vector>

#include "syntax/span.h"

namespace syntax {

enum class Delimiter : uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : uint8_t { Alone, Joint };

struct Ident {
  std::string text;  // without any `r#` prefix
  bool raw = false;
  Span span;

  // Accepts `r#name` and makes a raw identifier of it, as the compiler
  // hands raw identifiers over as that text.
  static Ident make(std::string_view text, Span span = Span::call_site());
  static Ident make_raw(std::string_view text, Span span = Span::call_site());

  // The identifier as written: `r#type` for a raw one.
  std::string to_string() const { return raw ? "r#" + text : text; }
  // Compares with the written form, so `r#type` differs from `type`.
  bool operator==(std::string_view written) const;
  friend bool operator==(const Ident& a, const Ident& b) { return a.raw == b.raw && a.text == b.text; }
};

struct Punct {
  char ch = 0;
  Spacing spacing = Spacing::Alone;
  Span span;

  bool is_joint() const { return spacing == Spacing::Joint; }
};

// How a literal is handed to the compiler. Literals the engine makes are sent
// as typed values so that the compiler builds them itself; literals that came
// from user input or from our own lexer keep their source text.
enum class LiteralOrigin : uint8_t { Source, String, ByteString, Integer };

struct Literal {
  std::string text;  // the literal as Rust source, always well formed
  Span span;
  LiteralOrigin origin = LiteralOrigin::Source;
  // String and ByteString: the unescaped contents. Integer: the decimal digits.
  std::string value;
  // Integer: "", "u32", "u64" or "usize".
  std::string integer_suffix;

  static Literal from_source(std::string text, Span span = Span::call_site());
  // Defined with the literal codec (syntax/literal.cpp).
  static Literal string(std::string_view value, Span span = Span::call_site());
  static Literal byte_string(std::string_view bytes, Span span = Span::call_site());
  static Literal integer(uint64_t value, std::string_view suffix = "", Span span = Span::call_site());
};

class TokenTree;

class TokenStream {
 public:
  TokenStream() = default;

  // The members are defined below TokenTree, which must be complete first.
  bool empty() const;
  size_t size() const;
  const TokenTree& operator[](size_t i) const;
  TokenTree& operator[](size_t i);
  std::vector<TokenTree>::const_iterator begin() const;
  std::vector<TokenTree>::const_iterator end() const;
  std::vector<TokenTree>::iterator begin();
  std::vector<TokenTree>::iterator end();
  const TokenTree& back() const;
  TokenTree& back();

  void push(TokenTree tree);
  void extend(const TokenStream& other);
  void extend(TokenStream&& other);
  void reserve(size_t n);
  void clear();

  std::vector<TokenTree>& trees() { return trees_; }
  const std::vector<TokenTree>& trees() const { return trees_; }

 private:
  std::vector<TokenTree> trees_;
};

struct Group {
  Delimiter delimiter = Delimiter::None;
  TokenStream stream;
  Span span;        // the whole group
  Span open_span;   // the opening delimiter
  Span close_span;  // the closing delimiter

  // A group whose three spans are all `span`, as the compiler makes them when
  // a group's span is set.
  static Group make(Delimiter delimiter, TokenStream stream, Span span = Span::call_site());
  void set_span(Span s) { span = open_span = close_span = s; }
};

class TokenTree {
 public:
  TokenTree(Group g) : value_(std::move(g)) {}
  TokenTree(Ident i) : value_(std::move(i)) {}
  TokenTree(Punct p) : value_(p) {}
  TokenTree(Literal l) : value_(std::move(l)) {}

  bool is_group() const { return holds_alternative<Group>(value_); }
  bool is_ident() const { return holds_alternative<Ident>(value_); }
  bool is_punct() const { return holds_alternative<Punct>(value_); }
  bool is_literal() const { return holds_alternative<Literal>(value_); }

  const Group* group() const { return get_if<Group>(&value_); }
  const Ident* ident() const { return get_if<Ident>(&value_); }
  const Punct* punct() const { return get_if<Punct>(&value_); }
  const Literal* literal() const { return get_if<Literal>(&value_); }
  Group* group() { return get_if<Group>(&value_); }
  Ident* ident() { return get_if<Ident>(&value_); }
  Punct* punct() { return get_if<Punct>(&value_); }
  Literal* literal() { return get_if<Literal>(&value_); }

  bool is_punct(char ch) const {
    auto p = punct();
    return p && p->ch == ch;
  }
  bool is_ident(std::string_view written) const {
    auto i = ident();
    return i && *i == written;
  }

  // The whole span: a group's is from its open to its close delimiter.
  Span span() const;
  // Sets the span as the compiler does: a group gets it on both delimiters;
  // the group's contents are left alone.
  void set_span(Span span);

  template <class Visitor>
  decltype(auto) visit(Visitor&& v) const {
    return value_.visit(std::forward<Visitor>(v));
  }
  template <class Visitor>
  decltype(auto) visit(Visitor&& v) {
    return value_.visit(std::forward<Visitor>(v));
  }

 private:
  OneOf<Group, Ident, Punct, Literal> value_;
};
KAVRO_ONE_OF_EXTERN(Group, Ident, Punct, Literal);

inline bool TokenStream::empty() const { return trees_.empty(); }
inline size_t TokenStream::size() const { return trees_.size(); }
inline const TokenTree& TokenStream::operator[](size_t i) const { return trees_[i]; }
inline TokenTree& TokenStream::operator[](size_t i) { return trees_[i]; }
inline std::vector<TokenTree>::const_iterator TokenStream::begin() const { return trees_.begin(); }
inline std::vector<TokenTree>::const_iterator TokenStream::end() const { return trees_.end(); }
inline std::vector<TokenTree>::iterator TokenStream::begin() { return trees_.begin(); }
inline std::vector<TokenTree>::iterator TokenStream::end() { return trees_.end(); }
inline const TokenTree& TokenStream::back() const { return trees_.back(); }
inline TokenTree& TokenStream::back() { return trees_.back(); }
inline void TokenStream::reserve(size_t n) { trees_.reserve(n); }
inline void TokenStream::clear() { trees_.clear(); }

// Renders tokens as text with one space between tokens and joint punctuation
// written together (`a :: b`, `'a`, `=>`). Used by tests and kavro-expand.
std::string to_string(const TokenStream& tokens);
std::string to_string(const TokenTree& tree);

// The first and last span of a stream's top-level tokens; call site when empty.
Span first_span(const TokenStream& tokens);
Span last_span(const TokenStream& tokens);

}  // namespace syntax
