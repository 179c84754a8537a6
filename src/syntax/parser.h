// The parse stream every syntax parser reads from: a cursor into a
// TokenBuffer plus the span that stands for the end of its scope, and the
// shared recursion budget. Parsers are cheap values: `fork()` copies one for
// speculative parsing and `advance_to` commits. This file also holds the
// token-level reads (identifiers, keywords, punctuation, lifetimes, literals,
// groups), the lookahead that writes "expected X or Y" itself, and the
// helper that parses a whole token stream and rejects leftovers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/fixed_tokens.h"
#include "syntax/optional.h"
#include "syntax/result.h"
#include "syntax/token_buffer.h"

namespace syntax {

// Marks a parse function that must not be inlined into the recursive
// function calling it, so that its locals do not enlarge every frame on the
// recursion path (a nested type pays for each frame once per level).
#define KAVRO_PARSE_NOINLINE [[gnu::noinline]]

// How deep real nesting (a type in a type, an expression in an
// expression, bounds in bounds) may go before parsing stops with an error
// instead of exhausting the stack; chains of operators and postfix links
// cost nothing. Every later walk of the tree (copying, printing, freeing,
// rewriting) recurses as deep, and the compiler runs derives on a thread
// with 8 MiB of stack. At this depth the costliest forms take at most
// 0.9 MiB to parse and 2.3 MiB to copy (`dyn Tr<dyn Tr<...>>`) in an
// unoptimised build with address sanitising, and at most 0.6 MiB for any
// walk at -O2; twice the depth would not fit the unoptimised build in
// 4 MiB. parser_test checks the limit on a thread with 4 MiB of stack.
inline constexpr int kMaxParseDepth = 256;

// What the parsers of one input share: the recursion budget, and the
// invisible groups already found not to hold exactly one type (or one
// expression). Such a group is read through as if it were not there;
// trying it again whenever an enclosing group is read through would take
// time exponential in how deep the groups nest.
// Groups by identity, for the few of one input that a parse marks; sorted.
class GroupSet {
 public:
  bool contains(const GroupRef& group) const;
  void insert(const GroupRef& group);

 private:
  std::vector<uintptr_t> groups_;
};

struct ParseDepth {
  int current = 0;
  GroupSet not_one_type;
  GroupSet not_one_expr;
};

// Holds one level of the recursion budget until destroyed.
class DepthGuard {
 public:
  explicit DepthGuard(ParseDepth* depth) : depth_(depth) {}
  DepthGuard(DepthGuard&& other) noexcept : depth_(std::exchange(other.depth_, nullptr)) {}
  DepthGuard& operator=(DepthGuard&&) = delete;
  ~DepthGuard() {
    if (depth_) --depth_->current;
  }

 private:
  ParseDepth* depth_;
};

// Rust's keywords, which a plain identifier may not be. Weak keywords
// (`union`, `macro_rules`, `auto`, ...) and the keywords that 2015-edition
// code may use as names (`async`, `await`, `dyn`, `try`) are identifiers.
bool is_keyword(std::string_view text);

class Parser;

// The contents of a delimited group, ready to parse, and its spans.
struct GroupContents;

class Parser {
 public:
  Parser(Cursor cursor, Span scope, ParseDepth& depth) : cursor_(cursor), scope_(scope), depth_(&depth) {}

  Cursor cursor() const { return cursor_; }
  void advance_to(Cursor cursor) { cursor_ = cursor; }
  Parser fork() const { return *this; }
  bool is_empty() const { return cursor_.eof(); }
  Span scope() const { return scope_; }
  // The recursion budget, for parsers made over a group this one holds.
  ParseDepth& depth() const { return *depth_; }
  Span span() const { return cursor_.span(); }
  Span prev_span() const { return cursor_.prev_span(); }
  // The cursor `n` tokens ahead (through none-delimited groups).
  Cursor ahead(int n) const;

  // An error at the cursor; at the end of the scope it reads
  // "unexpected end of input, MESSAGE" and points at the scope.
  Error error(std::string message) const { return error_at(cursor_, std::move(message)); }
  Error error_at(Cursor at, std::string message) const;

  // Takes one level of the recursion budget, or fails with
  // "recursion limit reached while parsing" at the cursor.
  Result<DepthGuard> descend() const;

  // The tokens consumed since `start`, a cursor this parser was at before.
  TokenStream tokens_since(Cursor start) const { return start.tokens_until(cursor_); }

  // ---- Peeking (nothing is consumed) ----
  // Punctuation written as one operator, e.g. "::" (`:` joint `:`).
  bool peek_punct(std::string_view text) const;
  // The same, but not the start of a longer operator: "=" is not `==`/`=>`.
  bool peek_punct_exact(std::string_view text) const;
  bool peek_keyword(std::string_view keyword) const;
  // An identifier that is not a keyword.
  bool peek_ident() const;
  // Any identifier, keywords included.
  bool peek_ident_any() const;
  bool peek_lifetime() const;
  bool peek_literal() const;
  bool peek_group(Delimiter delimiter) const;

  // ---- Token reads ----
  Result<Ident> parse_ident();
  Result<Ident> parse_ident_any();
  // A literal token; a `-` in front of a number is not included.
  Result<Literal> parse_literal();
  // One tree, borrowed from the stream being parsed.
  Result<TokenTree> parse_token_tree();
  // One punctuation character, through invisible groups.
  Result<Punct> parse_punct_char();
  Result<GroupContents> parse_group(Delimiter delimiter);

  template <FixedText Text>
  Result<Punctuation<Text>> parse_punct() {
    Punctuation<Text> p;
    if (!take_punct(Text.view(), p.spans.data())) return error("expected `" + std::string(Text.view()) + "`");
    return p;
  }
  // The punctuation, if it is here as that exact operator.
  template <FixedText Text>
  Optional<Punctuation<Text>> accept_punct() {
    if (!peek_punct_exact(Text.view())) return std::nullopt;
    Punctuation<Text> p;
    take_punct(Text.view(), p.spans.data());
    return p;
  }
  template <FixedText Text>
  Result<Keyword<Text>> parse_keyword() {
    Cursor after;
    Maybe<IdentRef> id = cursor_.ident(&after);
    if (!id || id->raw || id->text != Text.view()) return error("expected `" + std::string(Text.view()) + "`");
    cursor_ = after;
    return Keyword<Text>{id->span};
  }
  template <FixedText Text>
  Optional<Keyword<Text>> accept_keyword() {
    if (!peek_keyword(Text.view())) return std::nullopt;
    return parse_keyword<Text>().value();
  }

 private:
  bool take_punct(std::string_view text, Span* spans);

  Cursor cursor_;
  Span scope_;
  ParseDepth* depth_;
};

struct GroupContents {
  DelimSpan span;
  Parser content;
};

// Peeks at a cursor other than a parser's own (the second or third token).
bool at_punct(Cursor c, std::string_view text);
bool at_punct_exact(Cursor c, std::string_view text);
bool at_keyword(Cursor c, std::string_view keyword);
bool at_ident(Cursor c);
bool at_ident_any(Cursor c);
bool at_lifetime(Cursor c);
bool at_literal(Cursor c);
bool at_group(Cursor c, Delimiter delimiter);

// At the `>` that ends a list of generic parameters or arguments; out of
// line, so that the list loops asking it keep small frames.
bool at_angle_close(const Parser& input);

// Collects what the parser could have accepted here and writes the
// message: "expected X", "expected X or Y", "expected one of: X, Y, Z".
class Lookahead {
 public:
  explicit Lookahead(const Parser& input) : input_(input) {}

  bool peek_punct(std::string_view text);
  bool peek_keyword(std::string_view keyword);
  bool peek_ident();
  bool peek_lifetime();
  bool peek_literal();
  bool peek_group(Delimiter delimiter);
  // Records `display` as expected unless `matched`.
  bool peek(bool matched, std::string display);

  Error error() const;

 private:
  const Parser& input_;
  std::vector<std::string> expected_;
};

// What a group's delimiters are called in messages ("parentheses").
std::string_view delimiter_name(Delimiter delimiter);

// Parses all of `tokens` with `parse`, failing with "unexpected token" at the
// first token left over. `scope` stands for the end of the input in errors:
// the call site for the compiler's tokens, a string literal's span when its
// contents are parsed.
template <class Parse>
auto parse_all(TokenView tokens, Span scope, Parse&& parse) -> decltype(parse(std::declval<Parser&>())) {
  TokenBuffer buffer(tokens);
  ParseDepth depth;
  Parser input(buffer.begin(), scope, depth);
  auto result = parse(input);
  if (result.ok() && !input.is_empty()) return input.error("unexpected token");
  return result;
}

// Parses the contents of a group that `Parser::parse_group` opened, failing
// with "unexpected token" at a leftover.
Status expect_end(const Parser& content);

}  // namespace syntax
