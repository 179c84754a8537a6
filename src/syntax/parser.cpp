/*
 * Answers what token stands at a cursor and consumes tokens for the syntax parsers. The free
 * `at_*` functions hold the tests, and the `Parser` peeks apply them to the parser's own cursor.
 * Reads work on a copy of the cursor and store it back only on success, so a failed read leaves
 * the parser where it was. Parsers of nested groups share one `ParseDepth`, which bounds recursion
 * across all of them. `Lookahead` gathers failed peeks to build the error message.
 */
#include "syntax/parser.h"

#include <algorithm>
#include <array>

namespace syntax {

namespace {

// Keywords of every edition, sorted. `async`, `await`, `dyn` and `try` are
// left out: they are identifiers in 2015-edition crates, and later editions
// never hand them over as identifiers (the compiler rejects that first), so
// accepting them refuses nothing valid. The parsers test for them where
// they act as keywords (`dyn Tr`, `async` blocks, `.await`).
constexpr std::array<std::string_view, 48> kKeywords = {
    "Self",  "_",     "abstract", "as",     "become", "box",     "break",  "const",  "continue", "crate",
    "do",    "else",  "enum",     "extern", "false",  "final",   "fn",     "for",    "if",       "impl",
    "in",    "let",   "loop",     "macro",  "match",  "mod",     "move",   "mut",    "override", "priv",
    "pub",   "ref",   "return",   "self",   "static", "struct",  "super",  "trait",  "true",     "type",
    "typeof", "unsafe", "unsized", "use",   "virtual", "where",  "while",  "yield",
};

// Operators of more than one character, so that an exact peek of `=` does
// not match the start of `==`.
constexpr std::array<std::string_view, 24> kOperators = {
    "::", "->", "=>", "==", "!=", "<=", ">=", "&&", "||", "..", "...", "..=",
    "<<", ">>", "+=", "-=", "*=", "/=", "%=", "^=", "&=", "|=", "<<=", ">>=",
};

// Adding one character is enough, because the table also holds the two-character start of each
// three-character operator: `<` before `<` finds `<<`, even when the source says `<<=`.
bool extends_operator(std::string_view text, char next) {
  std::string longer(text);
  longer += next;
  return std::find(kOperators.begin(), kOperators.end(), longer) != kOperators.end();
}

// Computed from the table, so it follows any change there; with the present words it is 8, as in
// `continue`.
constexpr size_t kLongestKeyword = [] {
  size_t longest = 0;
  for (std::string_view keyword : kKeywords) longest = std::max(longest, keyword.size());
  return longest;
}();
// Guards the early answer in `is_keyword`: a second capitalized keyword in the table would be
// reported as a plain identifier, so the build stops instead.
constexpr bool only_self_is_capitalized = [] {
  for (std::string_view keyword : kKeywords) {
    if (keyword[0] >= 'A' && keyword[0] <= 'Z' && keyword != "Self") return false;
  }
  return true;
}();
static_assert(only_self_is_capitalized, "is_keyword's shortcut for capitalized words");

}  // namespace

// Most identifiers are answered before the search: no keyword is long, and
// type names are capitalized.
bool is_keyword(std::string_view text) {
  if (text.empty() || text.size() > kLongestKeyword) return false;
  if (text[0] >= 'A' && text[0] <= 'Z') return text == "Self";
  // The search needs the table in byte order, where `Self` comes before `_` and `_` before the
  // lowercase words.
  return std::binary_search(kKeywords.begin(), kKeywords.end(), text);
}

std::string_view delimiter_name(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return "parentheses";
    case Delimiter::Brace:
      return "curly braces";
    case Delimiter::Bracket:
      return "square brackets";
    case Delimiter::None:
      break;
  }
  return "invisible group";
}

bool at_punct(Cursor c, std::string_view text) { return c.punct_chain(text); }

// Peeking `=` at `==` fails, because the joint `=` that follows makes a longer operator; at `=-`
// it succeeds, because `=-` is not in the table.
bool at_punct_exact(Cursor c, std::string_view text) {
  Cursor after;
  if (!c.punct_chain(text, &after)) return false;
  // The last character ends the operator unless it is joint to a character
  // that makes a longer one (in the same group).
  Cursor last = c.ignore_none();
  // Moves from the first character to the last: one step for `::`, none for `=`.
  for (size_t i = 1; i < text.size(); ++i) last = last.skip();
  Maybe<Punct> p = last.punct();
  // `p` holds a value here, since `punct_chain` has already matched each character.
  if (!p->is_joint()) return true;
  Cursor next = last.skip();
  // An invisible group starts next, and a character inside it cannot continue this operator.
  if (next.ignore_none() != next) return true;
  Maybe<Punct> q = next.punct();
  return !(q && extends_operator(text, q->ch));
}

// A raw identifier is no keyword: `r#struct` does not match `struct`.
bool at_keyword(Cursor c, std::string_view keyword) {
  Maybe<IdentRef> id = c.ident();
  return id && !id->raw && id->text == keyword;
}

bool at_ident(Cursor c) {
  Maybe<IdentRef> id = c.ident();
  return id && (id->raw || !is_keyword(id->text));
}

bool at_ident_any(Cursor c) { return bool(c.ident()); }

bool at_lifetime(Cursor c) { return c.lifetime(nullptr, nullptr, nullptr); }

bool at_literal(Cursor c) { return bool(c.literal()); }

bool at_group(Cursor c, Delimiter delimiter) { return bool(c.group(delimiter)); }

KAVRO_PARSE_NOINLINE bool at_angle_close(const Parser& input) { return input.peek_punct(">"); }

bool GroupSet::contains(const GroupRef& group) const {
  return std::binary_search(groups_.begin(), groups_.end(), group.identity());
}

// Inserts at the sorted position, which the binary search in `contains` relies on; a group already
// present is not added twice.
void GroupSet::insert(const GroupRef& group) {
  auto key = group.identity();
  auto at = std::lower_bound(groups_.begin(), groups_.end(), key);
  if (at == groups_.end() || *at != key) groups_.insert(at, key);
}

Cursor Parser::ahead(int n) const {
  Cursor c = cursor_;
  for (int i = 0; i < n; ++i) c = c.next_token();
  return c;
}

Error Parser::error_at(Cursor at, std::string message) const {
  // There is no token to point at, so the scope's span is used; inside a group that is the closing
  // delimiter.
  if (at.eof()) return Error(scope_, "unexpected end of input, " + message);
  return Error(at.span(), std::move(message));
}

Result<DepthGuard> Parser::descend() const {
  // Tested before the count is raised, so a refused level leaves nothing to give back. With 256
  // levels held, the next one fails. The caller must keep the returned guard for as long as it
  // parses the nested part, as its destructor lowers the count.
  if (depth_->current >= kMaxParseDepth) return error("recursion limit reached while parsing");
  ++depth_->current;
  return DepthGuard(depth_);
}

bool Parser::peek_punct(std::string_view text) const { return at_punct(cursor_, text); }
bool Parser::peek_punct_exact(std::string_view text) const { return at_punct_exact(cursor_, text); }
bool Parser::peek_keyword(std::string_view keyword) const { return at_keyword(cursor_, keyword); }
bool Parser::peek_ident() const { return at_ident(cursor_); }
bool Parser::peek_ident_any() const { return at_ident_any(cursor_); }
bool Parser::peek_lifetime() const { return at_lifetime(cursor_); }
bool Parser::peek_literal() const { return at_literal(cursor_); }
bool Parser::peek_group(Delimiter delimiter) const { return at_group(cursor_, delimiter); }

Result<Ident> Parser::parse_ident() {
  Cursor after;
  Maybe<IdentRef> id = cursor_.ident(&after);
  if (!id) return error("expected identifier");
  if (!id->raw && is_keyword(id->text)) {
    // `_` is in the keyword table but gets a message that does not call it a keyword.
    if (id->text == "_") return error("expected identifier, found `_`");
    return error("expected identifier, found keyword `" + std::string(id->text) + "`");
  }
  cursor_ = after;
  return id->owned();
}

Result<Ident> Parser::parse_ident_any() {
  Cursor after;
  Maybe<IdentRef> id = cursor_.ident(&after);
  if (!id) return error("expected identifier");
  cursor_ = after;
  return id->owned();
}

Result<Literal> Parser::parse_literal() {
  Cursor after;
  Maybe<LiteralRef> lit = cursor_.literal(&after);
  if (!lit) return error("expected literal");
  cursor_ = after;
  return lit->owned();
}

Result<TokenTree> Parser::parse_token_tree() {
  // Must come first, since the tree is dereferenced without a further test.
  if (is_empty()) return error("expected token tree");
  TokenTree tree = *cursor_.tree();
  cursor_ = cursor_.skip();
  return tree;
}

Result<Punct> Parser::parse_punct_char() {
  Cursor after;
  Maybe<Punct> p = cursor_.punct(&after);
  if (!p) return error("expected punctuation");
  cursor_ = after;
  return *p;
}

// Moves this parser past the whole group at once and returns a separate parser for the inside.
// Leftovers in there go unnoticed by the outer parser, so the caller has to check them, as with
// `expect_end`.
Result<GroupContents> Parser::parse_group(Delimiter delimiter) {
  Cursor inside, after;
  Maybe<GroupRef> g = cursor_.group(delimiter, &inside, &after);
  if (!g) return error("expected " + std::string(delimiter_name(delimiter)));
  cursor_ = after;
  return GroupContents{DelimSpan::of(*g), Parser(inside, g->close_span, *depth_)};
}

// Writes one span per character, so `spans` must have room for `text.size()` of them. When the
// text does not match, neither the spans nor the cursor are touched.
bool Parser::take_punct(std::string_view text, Span* spans) {
  // The loop below steps from the first character itself, so leading invisible groups are passed
  // here.
  Cursor c = cursor_.ignore_none();
  Cursor after;
  if (!c.punct_chain(text, &after)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    spans[i] = c.punct()->span;
    c = c.skip();
  }
  cursor_ = after;
  return true;
}

Status expect_end(const Parser& content) {
  if (!content.is_empty()) return content.error("unexpected token");
  return ok_status();
}

// Hands `matched` back so that the call can serve as a condition. Failed peeks are kept in call
// order, which is the order the message lists them in.
bool Lookahead::peek(bool matched, std::string display) {
  if (!matched) expected_.push_back(std::move(display));
  return matched;
}

bool Lookahead::peek_punct(std::string_view text) {
  return peek(input_.peek_punct(text), "`" + std::string(text) + "`");
}

bool Lookahead::peek_keyword(std::string_view keyword) {
  return peek(input_.peek_keyword(keyword), "`" + std::string(keyword) + "`");
}

bool Lookahead::peek_ident() { return peek(input_.peek_ident(), "identifier"); }
bool Lookahead::peek_lifetime() { return peek(input_.peek_lifetime(), "lifetime"); }
bool Lookahead::peek_literal() { return peek(input_.peek_literal(), "literal"); }
bool Lookahead::peek_group(Delimiter delimiter) {
  return peek(input_.peek_group(delimiter), std::string(delimiter_name(delimiter)));
}

// Reads the parser's position now, not at the time of the peeks, so the parser must not have
// advanced in between.
Error Lookahead::error() const {
  switch (expected_.size()) {
    case 0:
      // Built without `Parser::error`, which would add a comma and a message after "unexpected end
      // of input" when nothing was expected.
      if (input_.is_empty()) return Error(input_.scope(), "unexpected end of input");
      return Error(input_.span(), "unexpected token");
    case 1:
      return input_.error("expected " + expected_[0]);
    case 2:
      return input_.error("expected " + expected_[0] + " or " + expected_[1]);
    default: {
      std::string message = "expected one of: ";
      for (size_t i = 0; i < expected_.size(); ++i) {
        if (i) message += ", ";
        message += expected_[i];
      }
      return input_.error(std::move(message));
    }
  }
}

}  // namespace syntax
