/*
 * Parses Rust expressions into Expr trees, prints them back as tokens, and copies and frees long
 * operator chains without recursing along them. parse_expr enters parse_binary, which reads an
 * operand through parse_unary, parse_postfix and parse_atom and then folds operators into it;
 * nested operands come back through the same path. Forms without a node of their own, such as
 * closures, blocks, ranges and method calls, are parsed to find their end and stored as
 * ExprVerbatim. Printing, copying and freeing walk a chain with leading_operand. Nesting is
 * charged to the parser's depth budget through descend.
 */
#include "syntax/expr.h"

#include <array>
#include <vector>

namespace syntax {

KAVRO_ONE_OF_INSTANTIATE(Ident, std::pair<uint32_t, Span>);
KAVRO_ONE_OF_INSTANTIATE(Literal, LitBool);
KAVRO_ONE_OF_INSTANTIATE(ExprBinary, ExprCall, ExprCast, ExprField, ExprGroup, ExprIndex, ExprLit, ExprParen, ExprPath, ExprUnary, ExprVerbatim);

KAVRO_DEFINE_BOXED(Expr)

// ---- Printing ----

namespace {

// One row of the table that BinOp::text prints from and peek_operator matches against, so both
// sides share one spelling of each operator.
struct BinOpInfo {
  BinOpKind kind;
  std::string_view text;
};

// Longest operators first, so that a prefix never hides a longer one.
constexpr std::array<BinOpInfo, 28> kBinOps = {{
    {BinOpKind::ShlAssign, "<<="}, {BinOpKind::ShrAssign, ">>="}, {BinOpKind::Eq, "=="},
    {BinOpKind::Ne, "!="},         {BinOpKind::Le, "<="},         {BinOpKind::Ge, ">="},
    {BinOpKind::And, "&&"},        {BinOpKind::Or, "||"},         {BinOpKind::Shl, "<<"},
    {BinOpKind::Shr, ">>"},        {BinOpKind::AddAssign, "+="},  {BinOpKind::SubAssign, "-="},
    {BinOpKind::MulAssign, "*="},  {BinOpKind::DivAssign, "/="},  {BinOpKind::RemAssign, "%="},
    {BinOpKind::BitXorAssign, "^="}, {BinOpKind::BitAndAssign, "&="}, {BinOpKind::BitOrAssign, "|="},
    {BinOpKind::Lt, "<"},          {BinOpKind::Gt, ">"},          {BinOpKind::Add, "+"},
    {BinOpKind::Sub, "-"},         {BinOpKind::Mul, "*"},         {BinOpKind::Div, "/"},
    {BinOpKind::Rem, "%"},         {BinOpKind::BitXor, "^"},      {BinOpKind::BitAnd, "&"},
    {BinOpKind::BitOr, "|"},
}};

// What a chain link writes after its leading operand.
void write_after_operand(const ExprBinary& e, TokenStream& out) {
  // The left operand is already in `out`, since Expr::write_tokens prints a chain from its bottom
  // node up. The right one goes through its own write_tokens, so recursion follows right-hand
  // nesting, not the length of the chain.
  e.op.write_tokens(out);
  e.right->write_tokens(out);
}

void write_after_operand(const ExprCall& e, TokenStream& out) {
  TokenStream inner;
  e.args.write_tokens(inner);
  e.paren.surround(out, std::move(inner));
}

void write_after_operand(const ExprCast& e, TokenStream& out) {
  e.as_token.write_tokens(out);
  e.ty->write_tokens(out);
}

void write_after_operand(const ExprField& e, TokenStream& out) {
  e.dot.write_tokens(out);
  e.member.write_tokens(out);
}

void write_after_operand(const ExprIndex& e, TokenStream& out) {
  TokenStream inner;
  e.index->write_tokens(inner);
  e.bracket.surround(out, std::move(inner));
}

void write_expr(const ExprGroup& e, TokenStream& out) {
  TokenStream inner;
  e.expr->write_tokens(inner);
  // The group has no visible delimiters but holds its contents together: with `1 + 2` inside, a
  // following `* 2` multiplies the sum. Dropping the group would change the value.
  out.push(Group{Delimiter::None, std::move(inner), e.group.span, e.group.open, e.group.close});
}

void write_expr(const ExprLit& e, TokenStream& out) {
  if (auto* lit = e.literal()) {
    out.push(*lit);
  } else {
    // `true` and `false` are identifiers in a token stream, not literals, so they print as an
    // Ident.
    const LitBool& b = get<LitBool>(e.lit);
    out.push(Ident::make(b.value ? "true" : "false", b.span));
  }
}

void write_expr(const ExprParen& e, TokenStream& out) {
  TokenStream inner;
  e.expr->write_tokens(inner);
  e.paren.surround(out, std::move(inner));
}

void write_expr(const ExprPath& e, TokenStream& out) { e.write_tokens(out); }

void write_expr(const ExprUnary& e, TokenStream& out) {
  e.op.write_tokens(out);
  e.expr->write_tokens(out);
}

void write_expr(const ExprVerbatim& e, TokenStream& out) { out.extend(e.tokens); }

// A node kind with a leading operand has to appear here, in leading_operand and in
// copy_without_operand; the printing, copying and freeing loops rely on the three agreeing.
template <class T>
constexpr bool kIsChainLink = std::is_same_v<T, ExprBinary> || std::is_same_v<T, ExprCall> ||
                              std::is_same_v<T, ExprCast> || std::is_same_v<T, ExprField> ||
                              std::is_same_v<T, ExprIndex>;

// `expr` without its leading operand, whose box is left empty for the caller
// to fill.
Expr::Kind copy_without_operand(const Expr& expr) {
  // The parts after the operand (`right`, `args`, `ty`, `index`) are copied deeply here; the
  // operand is left to the loop in the copy constructor, which keeps a long `a + b + c + ...` from
  // recursing once per operator.
  return visit(
      [](const auto& e) -> Expr::Kind {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, ExprBinary>) {
          return ExprBinary{Box<Expr>(), e.op, e.right};
        } else if constexpr (std::is_same_v<T, ExprCall>) {
          return ExprCall{Box<Expr>(), e.paren, e.args};
        } else if constexpr (std::is_same_v<T, ExprCast>) {
          return ExprCast{Box<Expr>(), e.as_token, e.ty};
        } else if constexpr (std::is_same_v<T, ExprField>) {
          return ExprField{Box<Expr>(), e.dot, e.member};
        } else if constexpr (std::is_same_v<T, ExprIndex>) {
          return ExprIndex{Box<Expr>(), e.bracket, e.index};
        } else {
          // Not a chain link: copied whole, with recursion into the inner expression of a unary,
          // parenthesis or group node.
          return e;
        }
      },
      expr.kind);
}

}  // namespace

Box<Expr>* leading_operand(Expr& expr) {
  // Returns the box rather than the node, so that callers can walk down, fill an empty slot or
  // move the operand out. In `f(x)[0] as u8` the walk goes cast, index, call, and ends at the path
  // `f`, which gives null.
  if (auto* e = expr.as<ExprBinary>()) return &e->left;
  if (auto* e = expr.as<ExprCall>()) return &e->func;
  if (auto* e = expr.as<ExprCast>()) return &e->expr;
  if (auto* e = expr.as<ExprField>()) return &e->base;
  if (auto* e = expr.as<ExprIndex>()) return &e->expr;
  return nullptr;
}

const Box<Expr>* leading_operand(const Expr& expr) { return leading_operand(const_cast<Expr&>(expr)); }

Expr::Expr(const Expr& other) : kind(copy_without_operand(other)) {
  // `to` is the copy of `from` without its operand. For `a + b + c`, this node starts as `+ c`,
  // the first pass puts `+ b` in its empty box, the second puts `a` below that, and the walk ends.
  const Expr* from = &other;
  Expr* to = this;
  while (const Box<Expr>* operand = leading_operand(*from)) {
    from = operand->get();
    // `to` has the same kind as the node just left, so leading_operand finds a box here whenever
    // the loop condition did.
    Box<Expr>& slot = *leading_operand(*to);
    slot = Box<Expr>(Expr(copy_without_operand(*from)));
    to = slot.get();
  }
}

Expr& Expr::operator=(const Expr& other) {
  // The full copy exists before this node changes, so `other` may be a part of this node's own
  // tree.
  if (this != &other) *this = Expr(other);
  return *this;
}

// Each node of the chain is detached from the one below before it is freed,
// so no destructor reaches further down than one link.
Expr::~Expr() {
  Box<Expr>* operand = leading_operand(*this);
  if (!operand) return;
  // Takes the chain over from this node, whose own box is empty when its members are destroyed.
  Box<Expr> next = std::move(*operand);
  while (next) {
    Box<Expr>* below = leading_operand(*next);
    if (!below) break;
    // After the swap, `next` holds the rest of the chain and `detached` the upper node with an
    // empty leading box. That node is freed at the end of the pass, and its destructor finds
    // nothing below it to walk.
    Box<Expr> detached = std::move(*below);
    std::swap(next, detached);
  }
}

void Expr::write_tokens(TokenStream& out) const {
  auto write_node = [&](const Expr& node) {
    visit(
        [&](const auto& e) {
          if constexpr (kIsChainLink<std::decay_t<decltype(e)>>) {
            write_after_operand(e, out);
          } else {
            write_expr(e, out);
          }
        },
        node.kind);
  };
  if (!leading_operand(*this)) {
    write_node(*this);
    return;
  }
  // Collected from the top down and printed in reverse: `a + b + c` gives `.. + c`, `.. + b`, `a`,
  // and comes out as `a`, `+ b`, `+ c`. Leading boxes must be filled by now, as the walk
  // dereferences them.
  std::vector<const Expr*> chain{this};
  while (const Box<Expr>* operand = leading_operand(*chain.back())) chain.push_back(operand->get());
  for (auto node = chain.rbegin(); node != chain.rend(); ++node) write_node(**node);
}

std::string_view BinOp::text() const {
  for (const auto& op : kBinOps) {
    if (op.kind == kind) return op.text;
  }
  return "+";
}

void BinOp::write_tokens(TokenStream& out) const {
  std::string_view t = text();
  for (size_t i = 0; i < t.size(); ++i) {
    // Joint marks a character that continues into the next one: `<<=` is written `<` Joint, `<`
    // Joint, `=` Alone. With Alone throughout, the compiler would see three separate tokens.
    out.push(Punct{t[i], i + 1 < t.size() ? Spacing::Joint : Spacing::Alone, spans[i]});
  }
}

void Member::write_tokens(TokenStream& out) const {
  if (auto* id = named()) {
    out.push(*id);
  } else {
    const auto& [index, span] = get<std::pair<uint32_t, Span>>(kind);
    out.push(Literal::integer(index, "", span));
  }
}

void AssocConst::write_tokens(TokenStream& out) const {
  out.push(ident);
  if (generics) generics->write_tokens(out);
  eq.write_tokens(out);
  value.write_tokens(out);
}

// ---- Parsing ----
//
// Precedence climbing over the binary operators; prefix and postfix forms
// below them. Forms kept as tokens are still parsed, for their extent.
//
// Nesting recurses through parse_binary, parse_unary, parse_postfix,
// parse_atom and the function of one form, once per level, so those
// functions hold little: the dispatchers classify through out-of-line
// helpers, and each form, operator and postfix link is read by a function
// of its own (KAVRO_PARSE_NOINLINE) whose locals cost stack only while that
// form is read. Results stay in Result variables instead of being unwrapped
// into copies, and nodes are built by helpers, for the same reason.

namespace {

// Weakest binding first. The order carries meaning: next adds one to a level, and parse_binary
// compares levels with `>=`. Any lies below the level of every operator and so accepts them all.
enum class Prec : int { Any, Assign, Range, Or, And, Compare, BitOr, BitXor, BitAnd, Shift, Sum, Product, Cast };

Prec next(Prec p) { return static_cast<Prec>(static_cast<int>(p) + 1); }

Prec precedence(BinOpKind kind) {
  switch (kind) {
    case BinOpKind::Mul: case BinOpKind::Div: case BinOpKind::Rem: return Prec::Product;
    case BinOpKind::Add: case BinOpKind::Sub: return Prec::Sum;
    case BinOpKind::Shl: case BinOpKind::Shr: return Prec::Shift;
    case BinOpKind::BitAnd: return Prec::BitAnd;
    case BinOpKind::BitXor: return Prec::BitXor;
    case BinOpKind::BitOr: return Prec::BitOr;
    case BinOpKind::Eq: case BinOpKind::Lt: case BinOpKind::Le: case BinOpKind::Ne: case BinOpKind::Ge:
    case BinOpKind::Gt: return Prec::Compare;
    case BinOpKind::And: return Prec::And;
    case BinOpKind::Or: return Prec::Or;
    // `+=` and the other compound assignments land here, and so would a new BinOpKind that is
    // missing above.
    default: return Prec::Assign;
  }
}

// What follows an operand: a binary operator, `=`, a range, or `as`.
struct Operator {
  // `length` counts the punctuation characters the operator's parser has to consume; it is 0 for
  // `as`, a word that parse_cast reads itself. `bin` has a meaning for Binary alone.
  enum Kind { Binary, Assign, Range, Cast } kind;
  BinOpKind bin = BinOpKind::Add;
  Prec prec = Prec::Any;
  size_t length = 0;
};

KAVRO_PARSE_NOINLINE Optional<Operator> peek_operator(const Parser& input) {
  if (input.peek_keyword("as")) return Operator{Operator::Cast, {}, Prec::Cast, 0};
  // peek_punct also matches the start of a longer operator, so `..=` and `...` come before `..`,
  // which would otherwise match and leave their last character behind.
  if (input.peek_punct("..=")) return Operator{Operator::Range, {}, Prec::Range, 3};
  if (input.peek_punct("...")) return Operator{Operator::Range, {}, Prec::Range, 3};
  if (input.peek_punct("..")) return Operator{Operator::Range, {}, Prec::Range, 2};
  for (const auto& op : kBinOps) {
    if (input.peek_punct(op.text)) return Operator{Operator::Binary, op.kind, precedence(op.kind), op.text.size()};
  }
  // Asked for exactly, so the `=` that starts `=>` or another longer operator is not taken for an
  // assignment.
  if (input.peek_punct_exact("=")) return Operator{Operator::Assign, {}, Prec::Assign, 1};
  return std::nullopt;
}

// Turns what a chain has read so far into its exact tokens, for the links
// kept as tokens (`?`, `.await`, method calls, ranges). A chain that does so
// link after link (`x.f().g()?.h()`) would copy everything read since its
// start each time; instead the tokens of the verbatim made last, which sits
// at the bottom of the chain, are taken over and only the tokens read after
// it are copied.
class ChainTokens {
 public:
  explicit ChainTokens(Cursor start) : start_(start) {}

  Expr verbatim(Expr read, const Parser& input) {
    TokenStream tokens;
    // Before the first verbatim there is no known end to continue from, even if the bottom node is
    // a verbatim made elsewhere, such as a closure; the tokens are then copied from `start_`.
    ExprVerbatim* last = last_ ? bottom_verbatim(read) : nullptr;
    if (last) {
      // For `x.f().g()?` the first call stores `x.f()`, the second takes that stream over and adds
      // `.g()`, the third adds `?`. Nodes stacked on the verbatim in between, like the field in
      // `x.f().y?`, are dropped, since their tokens are in the added stretch.
      tokens = std::move(last->tokens);
      tokens.extend(last_->tokens_until(input.cursor()));
    } else {
      tokens = input.tokens_since(start_);
    }
    last_ = input.cursor();
    return Expr{ExprVerbatim{std::move(tokens)}};
  }

 private:
  static ExprVerbatim* bottom_verbatim(Expr& expr) {
    Expr* bottom = &expr;
    while (Box<Expr>* operand = leading_operand(*bottom)) bottom = operand->get();
    return bottom->as<ExprVerbatim>();
  }

  Cursor start_;
  // Where the verbatim made last ends.
  Optional<Cursor> last_;
};

// `min` is the weakest operator level the call may take. `allow_struct` is false where a brace
// after a path opens a block, as in `if x { }`. `enter_groups` is false to read an undelimited
// group's tokens as if the group were not there.
Result<Expr> parse_binary(Parser& input, Prec min, bool allow_struct);
Result<Expr> parse_unary(Parser& input, bool allow_struct);
Result<Expr> parse_atom(Parser& input, bool allow_struct, bool enter_groups);

// The tokens read since `start`, as the expression they make.
KAVRO_PARSE_NOINLINE Result<Expr> verbatim(const Parser& input, Cursor start) {
  return Expr{ExprVerbatim{input.tokens_since(start)}};
}

// The position in `keywords` of the keyword at the cursor, or -1.
KAVRO_PARSE_NOINLINE int peek_keyword_index(const Parser& input, std::initializer_list<std::string_view> keywords) {
  // parse_control_flow switches on this position, so the order of its keyword list has to match
  // its cases.
  int index = 0;
  for (auto k : keywords) {
    if (input.peek_keyword(k)) return index;
    ++index;
  }
  return -1;
}

// Whether an (optional) operand starts here: after `..`, `return`, `break`.
KAVRO_PARSE_NOINLINE bool can_begin_expr(const Parser& input, bool allow_struct) {
  if (input.is_empty()) return false;
  if (input.peek_literal() || input.peek_lifetime()) return true;
  if (input.peek_group(Delimiter::Parenthesis) || input.peek_group(Delimiter::Bracket) ||
      input.peek_group(Delimiter::None)) {
    return true;
  }
  // In `for i in 0.. { }` the brace is the loop's block, not the end of the range, which is why
  // heads pass false.
  if (input.peek_group(Delimiter::Brace)) return allow_struct;
  // These words belong to what surrounds the operand, so the operand is absent before them; other
  // identifiers and keywords count as a start.
  if (input.peek_ident_any()) return peek_keyword_index(input, {"as", "else", "in", "where"}) < 0;
  for (std::string_view p : {"-", "!", "*", "&", "|", "<", "..", "::", "#"}) {
    // `-` and `!` would also match the start of `-=` and `!=`, which cannot begin an operand. The
    // prefix match is wanted for `&&x` and `||`, found through `&` and `|`.
    if (input.peek_punct(p) && !(p == "!" && input.peek_punct("!=")) && !(p == "-" && input.peek_punct("-="))) {
      return true;
    }
  }
  return false;
}

// Skips one token tree, or a whole multi-character operator.
void skip_operator_or_tree(Parser& input) {
  // Longer operators precede their prefixes. Taking them whole keeps skip_until from stopping
  // inside one: in `let 0..=9 = x` the `=` of `..=` is passed over and the lone one is found.
  static constexpr std::string_view kOps[] = {"..=", "...", "<<=", ">>=", "::", "->", "=>", "==", "!=", "<=",
                                              ">=", "&&", "||", "..", "<<", ">>"};
  for (auto op : kOps) {
    Cursor after;
    if (input.cursor().punct_chain(op, &after)) {
      input.advance_to(after);
      return;
    }
  }
  // A group is one tree, so its contents are passed over unseen.
  input.advance_to(input.cursor().skip());
}

enum class Stop { Keyword, Punct, ExactPunct };

// Skips tokens up to `stop` (not included), or fails at the end.
KAVRO_PARSE_NOINLINE Status skip_until(Parser& input, std::string_view stop, Stop how) {
  auto at_stop = [&] {
    switch (how) {
      case Stop::Keyword: return input.peek_keyword(stop);
      case Stop::Punct: return input.peek_punct(stop);
      case Stop::ExactPunct: break;
    }
    return input.peek_punct_exact(stop);
  };
  while (!at_stop()) {
    // The stop is tested first and the end second, so running out of tokens gives an error rather
    // than an endless loop.
    if (input.is_empty()) return input.error("expected `" + std::string(stop) + "`");
    skip_operator_or_tree(input);
  }
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status skip_block(Parser& input) {
  if (!input.peek_group(Delimiter::Brace)) return input.error("expected curly braces");
  // The statements inside stay unread, so an error among them is not reported here.
  KAVRO_TRY(input.parse_group(Delimiter::Brace));
  return ok_status();
}

// An operand parsed for its extent only.
KAVRO_PARSE_NOINLINE Status skip_binary(Parser& input, Prec min, bool allow_struct) {
  // Parses in full and drops the tree, so the extent is the same as for an operand that is kept.
  Result<Expr> operand = parse_binary(input, min, allow_struct);
  if (!operand.ok()) return std::move(operand).error();
  return ok_status();
}

// ---- Atoms ----

enum class Atom {
  Group, Literal, Bool, Paren, Bracket, Brace, Closure, Range, Label, Prefixed, ControlFlow, Jump, Let, Underscore,
  Path, Other,
};

// Closures and blocks with a prefix keyword: `move || x`, `async { }`,
// `unsafe { }`, `const { }`, `try { }`.
KAVRO_PARSE_NOINLINE Optional<Cursor> after_block_prefixes(const Parser& input) {
  Cursor c = input.cursor();
  size_t prefixes = 0;
  while (at_keyword(c, "static") || at_keyword(c, "async") || at_keyword(c, "move") || at_keyword(c, "unsafe") ||
         at_keyword(c, "const") || at_keyword(c, "try")) {
    c = c.next_token();
    ++prefixes;
  }
  // `async move { }` counts two prefixes and returns the cursor at the brace; `unsafe` or `const`
  // followed by something else returns nothing and is classified as another atom. The parser
  // itself does not move.
  if (prefixes > 0 && (at_punct(c, "|") || at_group(c, Delimiter::Brace))) return c;
  return std::nullopt;
}

KAVRO_PARSE_NOINLINE Atom classify_atom(const Parser& input, bool enter_groups) {
  // After a group proved not to hold one expression, parse_group_atom comes back with false;
  // without the flag the same group would be classified as Group again, without end.
  if (enter_groups && input.peek_group(Delimiter::None)) return Atom::Group;
  if (input.peek_literal()) return Atom::Literal;
  if (input.peek_keyword("true") || input.peek_keyword("false")) return Atom::Bool;
  if (input.peek_group(Delimiter::Parenthesis)) return Atom::Paren;
  if (input.peek_group(Delimiter::Bracket)) return Atom::Bracket;
  if (input.peek_group(Delimiter::Brace)) return Atom::Brace;
  if (input.peek_punct("|")) return Atom::Closure;
  if (input.peek_punct("..")) return Atom::Range;
  if (input.peek_lifetime()) return Atom::Label;
  if (input.peek_ident_any()) {
    if (after_block_prefixes(input)) return Atom::Prefixed;
    if (peek_keyword_index(input, {"if", "while", "for", "loop", "match"}) >= 0) return Atom::ControlFlow;
    if (peek_keyword_index(input, {"return", "break", "continue", "yield", "become"}) >= 0) return Atom::Jump;
    if (input.peek_keyword("let")) return Atom::Let;
    if (input.peek_keyword("_")) return Atom::Underscore;
  }
  if (input.peek_punct("<") || input.peek_punct("::") || peek_path_segment(input)) return Atom::Path;
  return Atom::Other;
}

KAVRO_PARSE_NOINLINE Result<Expr> make_group(const GroupRef& group, Result<Expr> inner) {
  return Expr{ExprGroup{DelimSpan::of(group), Box<Expr>(std::move(inner).value())}};
}

// A `$e:expr` fragment is kept as its group when it holds exactly one
// expression; otherwise its tokens are read as if it were not there.
KAVRO_PARSE_NOINLINE Result<Expr> parse_group_atom(Parser& input, bool allow_struct) {
  Cursor inside;
  GroupRef g = *input.cursor().group(Delimiter::None, &inside);
  // Groups that failed once are remembered across parsers that share the depth state. When groups
  // nest at the front of one another and each fails, its contents are read twice, so without the
  // memo the work would double with each level.
  GroupSet& not_one_expr = input.depth().not_one_expr;
  if (not_one_expr.contains(g)) return parse_atom(input, allow_struct, false);
  Parser content(inside, g.close_span, input.depth());
  Result<Expr> inner = parse_expr(content);
  // `1 + 2` uses up its group and is kept; `a b` leaves `b` over. `input` has not moved, as the
  // attempt ran on its own Parser.
  if (!inner.ok() || !content.is_empty()) {
    not_one_expr.insert(g);
    return parse_atom(input, allow_struct, false);
  }
  input.advance_to(input.cursor().skip());
  return make_group(g, std::move(inner));
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_literal_atom(Parser& input) {
  return Expr{ExprLit{KAVRO_TRY(input.parse_literal())}};
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_bool_atom(Parser& input) {
  Ident id = KAVRO_TRY(input.parse_ident_any());
  // Callers have checked for one of the two words, so what is not `true` is `false`.
  return Expr{ExprLit{LitBool{id.text == "true", id.span}}};
}

using ExprList = Punctuated<Expr, token::Comma>;

KAVRO_PARSE_NOINLINE Status push_comma(Parser& content, ExprList* list) {
  token::Comma comma = KAVRO_TRY(content.parse_punct<",">());
  if (list) list->push_punct(comma);
  return ok_status();
}

// The elements of a call, a tuple or an array, separated by commas, into
// `list`, or only checked for their extent when there is no list.
Status parse_comma_list(Parser& content, ExprList* list) {
  while (!content.is_empty()) {
    Result<Expr> element = parse_expr(content);
    if (!element.ok()) return std::move(element).error();
    if (list) list->push_value(std::move(element).value());
    // A comma may be missing or present after the last element; with `a, b,` the loop condition
    // ends the list.
    if (content.is_empty()) break;
    if (Status comma = push_comma(content, list); !comma.ok()) return comma;
  }
  return ok_status();
}

// `, b, c` after the first element of a tuple or an array.
KAVRO_PARSE_NOINLINE Status skip_rest_of_list(Parser& content) {
  if (Status comma = push_comma(content, nullptr); !comma.ok()) return comma;
  return parse_comma_list(content, nullptr);
}

KAVRO_PARSE_NOINLINE Result<Expr> make_paren(DelimSpan span, Result<Expr> inner) {
  return Expr{ExprParen{token::Paren{span}, Box<Expr>(std::move(inner).value())}};
}

// `(a, b)` after its first element, kept as tokens.
KAVRO_PARSE_NOINLINE Result<Expr> parse_tuple_rest(Parser& input, Cursor start, Parser& content) {
  KAVRO_TRY(skip_rest_of_list(content));
  return verbatim(input, start);
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_paren_atom(Parser& input) {
  Cursor start = input.cursor();
  Result<GroupContents> group = input.parse_group(Delimiter::Parenthesis);
  if (!group.ok()) return std::move(group).error();
  Parser& content = group->content;
  // `()` and tuples become verbatim, `(a)` a parenthesis node. The comma decides: `(a,)` is a
  // tuple of one and goes to parse_tuple_rest.
  if (content.is_empty()) return verbatim(input, start);
  Result<Expr> first = parse_expr(content);
  if (!first.ok()) return first;
  if (content.is_empty()) return make_paren(group->span, std::move(first));
  return parse_tuple_rest(input, start, content);
}

// `; N` after the element of an array `[x; N]`.
KAVRO_PARSE_NOINLINE Status skip_array_length(Parser& content) {
  KAVRO_TRY(content.parse_punct<";">());
  KAVRO_TRY(parse_expr(content));
  return expect_end(content);
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_bracket_atom(Parser& input) {
  Cursor start = input.cursor();
  Result<GroupContents> group = input.parse_group(Delimiter::Bracket);
  if (!group.ok()) return std::move(group).error();
  Parser& content = group->content;
  if (content.is_empty()) return verbatim(input, start);
  // Struct literals are allowed again inside brackets, even in the head of an `if`, because the
  // closing bracket marks where the element ends.
  if (Status first = skip_binary(content, Prec::Any, true); !first.ok()) return std::move(first).error();
  Status rest = content.peek_punct(";") ? skip_array_length(content)
                : content.is_empty()     ? ok_status()
                                         : skip_rest_of_list(content);
  if (!rest.ok()) return std::move(rest).error();
  return verbatim(input, start);
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_brace_atom(Parser& input) {
  Cursor start = input.cursor();
  KAVRO_TRY(input.parse_group(Delimiter::Brace));
  return verbatim(input, start);
}

// `|a, b: u8|` or `||`, read for their extent.
KAVRO_PARSE_NOINLINE Status skip_closure_params(Parser& input) {
  if (input.peek_punct("||")) {
    KAVRO_TRY(input.parse_punct<"||">());
    return ok_status();
  }
  KAVRO_TRY(input.parse_punct<"|">());
  // Patterns and types are not parsed. A `|` inside parentheses is passed over with its group.
  KAVRO_TRY(skip_until(input, "|", Stop::Punct));
  KAVRO_TRY(input.parse_punct<"|">());
  return ok_status();
}

// `-> R { ... }`
KAVRO_PARSE_NOINLINE Status skip_closure_typed_body(Parser& input) {
  KAVRO_TRY(input.parse_punct<"->">());
  KAVRO_TRY(parse_type_no_plus(input));
  return skip_block(input);
}

// After an optional `move` or `async`: the parameters, then the body.
KAVRO_PARSE_NOINLINE Result<Expr> parse_closure(Parser& input, Cursor start, bool allow_struct) {
  if (Status params = skip_closure_params(input); !params.ok()) return std::move(params).error();
  // Without a written return type the body takes operators of each level: in `|x| x + 1` the sum
  // belongs to the closure.
  Status body = input.peek_punct("->") ? skip_closure_typed_body(input) : skip_binary(input, Prec::Any, allow_struct);
  if (!body.ok()) return std::move(body).error();
  return verbatim(input, start);
}

KAVRO_PARSE_NOINLINE Status skip_range_operator(Parser& input) {
  if (input.peek_punct("..=")) {
    KAVRO_TRY(input.parse_punct<"..=">());
  } else {
    KAVRO_TRY(input.parse_punct<"..">());
  }
  return ok_status();
}

// `..`, `..end`, `..=end`.
KAVRO_PARSE_NOINLINE Result<Expr> parse_range_atom(Parser& input, bool allow_struct) {
  Cursor start = input.cursor();
  if (Status op = skip_range_operator(input); !op.ok()) return std::move(op).error();
  if (can_begin_expr(input, allow_struct)) {
    // The end of a range stops before another range or an assignment, but takes `a || b` whole.
    if (Status end = skip_binary(input, Prec::Or, allow_struct); !end.ok()) return std::move(end).error();
  }
  return verbatim(input, start);
}

// The condition or scrutinee of `if`, `while` and `match`, or the iterator
// of `for`, then the block.
KAVRO_PARSE_NOINLINE Status skip_head_and_block(Parser& input) {
  // With struct literals off, the brace in `if x { }` opens the block instead of making `x { }` a
  // literal.
  if (Status head = skip_binary(input, Prec::Any, false); !head.ok()) return head;
  return skip_block(input);
}

KAVRO_PARSE_NOINLINE Status skip_if(Parser& input) {
  // An `else if` goes round the loop, so a long ladder costs no recursion.
  while (true) {
    KAVRO_TRY(input.parse_keyword<"if">());
    KAVRO_TRY(skip_head_and_block(input));
    if (!input.peek_keyword("else")) return ok_status();
    KAVRO_TRY(input.parse_keyword<"else">());
    if (!input.peek_keyword("if")) return skip_block(input);
  }
}

KAVRO_PARSE_NOINLINE Status skip_for_pattern(Parser& input) {
  KAVRO_TRY(input.parse_keyword<"for">());
  KAVRO_TRY(skip_until(input, "in", Stop::Keyword));
  KAVRO_TRY(input.parse_keyword<"in">());
  return ok_status();
}

// `if`, `while`, `for`, `loop`, `match`, or a block, after an optional label.
KAVRO_PARSE_NOINLINE Result<Expr> parse_control_flow(Parser& input, Cursor start) {
  Status read = ok_status();
  // The case numbers are positions in this list: 0 is `if`, 1 `while`, 2 `for`, 3 `loop`, 4
  // `match`. No keyword gives -1 and the default, a labeled block such as `'a: { }`.
  switch (peek_keyword_index(input, {"if", "while", "for", "loop", "match"})) {
    case 0:
      read = skip_if(input);
      break;
    case 2:
      read = skip_for_pattern(input);
      if (read.ok()) read = skip_head_and_block(input);
      break;
    case 1:
    case 4:
      input.advance_to(input.cursor().next_token());
      read = skip_head_and_block(input);
      break;
    case 3:
      input.advance_to(input.cursor().next_token());
      read = skip_block(input);
      break;
    default:
      read = skip_block(input);
      break;
  }
  if (!read.ok()) return std::move(read).error();
  return verbatim(input, start);
}

// A label: `'a: loop { ... }`.
KAVRO_PARSE_NOINLINE Result<Expr> parse_labeled_atom(Parser& input) {
  // Taken before the label, so the label is part of the tokens kept.
  Cursor start = input.cursor();
  KAVRO_TRY(parse_lifetime(input));
  KAVRO_TRY(input.parse_punct<":">());
  return parse_control_flow(input, start);
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_prefixed_atom(Parser& input, bool allow_struct) {
  Cursor start = input.cursor();
  Cursor c = *after_block_prefixes(input);
  input.advance_to(c);
  if (at_punct(c, "|")) return parse_closure(input, start, allow_struct);
  KAVRO_TRY(input.parse_group(Delimiter::Brace));
  return verbatim(input, start);
}

// `return`, `break 'a value`, `continue 'a`, `yield`, `become`.
KAVRO_PARSE_NOINLINE Result<Expr> parse_jump(Parser& input, bool allow_struct) {
  Cursor start = input.cursor();
  bool takes_value = !input.peek_keyword("continue");
  bool takes_label = input.peek_keyword("break") || input.peek_keyword("continue");
  input.advance_to(input.cursor().next_token());
  if (takes_label && input.peek_lifetime()) KAVRO_TRY(parse_lifetime(input));
  // A bare `return` before a comma or the end has no value.
  if (takes_value && can_begin_expr(input, allow_struct)) {
    if (Status value = skip_binary(input, Prec::Any, allow_struct); !value.ok()) return std::move(value).error();
  }
  return verbatim(input, start);
}

KAVRO_PARSE_NOINLINE Status skip_let_pattern(Parser& input) {
  KAVRO_TRY(input.parse_keyword<"let">());
  KAVRO_TRY(skip_until(input, "=", Stop::ExactPunct));
  KAVRO_TRY(input.parse_punct<"=">());
  return ok_status();
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_let(Parser& input) {
  Cursor start = input.cursor();
  if (Status pattern = skip_let_pattern(input); !pattern.ok()) return std::move(pattern).error();
  // Stops before `&&`, so in `if let Some(x) = a && b` the `&& b` is left to the parse_binary that
  // called for this operand.
  if (Status value = skip_binary(input, Prec::Compare, false); !value.ok()) return std::move(value).error();
  return verbatim(input, start);
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_underscore(Parser& input) {
  Cursor start = input.cursor();
  KAVRO_TRY(input.parse_ident_any());
  return verbatim(input, start);
}

// A path, or a macro invocation or struct literal that starts with one.
KAVRO_PARSE_NOINLINE Result<Expr> parse_path_atom(Parser& input, bool allow_struct) {
  Cursor start = input.cursor();
  Result<ExprPath> path = parse_expr_path(input);
  if (!path.ok()) return std::move(path).error();
  // The exact match leaves `a != b` to the operator loop.
  if (!path->qself && input.peek_punct_exact("!")) {
    KAVRO_TRY(parse_macro_after_path(input, std::move(path->path)));
    return verbatim(input, start);
  }
  if (!path->qself && allow_struct && input.peek_group(Delimiter::Brace)) {
    KAVRO_TRY(input.parse_group(Delimiter::Brace));
    return verbatim(input, start);
  }
  return Expr{std::move(path).value()};
}

Result<Expr> parse_atom(Parser& input, bool allow_struct, bool enter_groups) {
  switch (classify_atom(input, enter_groups)) {
    case Atom::Group: return parse_group_atom(input, allow_struct);
    case Atom::Literal: return parse_literal_atom(input);
    case Atom::Bool: return parse_bool_atom(input);
    case Atom::Paren: return parse_paren_atom(input);
    case Atom::Bracket: return parse_bracket_atom(input);
    case Atom::Brace: return parse_brace_atom(input);
    // No prefix has been read, so the closure starts here; parse_prefixed_atom passes an earlier
    // cursor to keep `move`.
    case Atom::Closure: return parse_closure(input, input.cursor(), allow_struct);
    case Atom::Range: return parse_range_atom(input, allow_struct);
    case Atom::Label: return parse_labeled_atom(input);
    case Atom::Prefixed: return parse_prefixed_atom(input, allow_struct);
    case Atom::ControlFlow: return parse_control_flow(input, input.cursor());
    case Atom::Jump: return parse_jump(input, allow_struct);
    case Atom::Let: return parse_let(input);
    case Atom::Underscore: return parse_underscore(input);
    case Atom::Path: return parse_path_atom(input, allow_struct);
    case Atom::Other: break;
  }
  return input.error("expected an expression");
}

// ---- Postfix links ----

bool is_digits(std::string_view text) {
  // Makes `1.` fail as a field, since nothing follows the point.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Result<uint32_t> member_index(const Parser& input, std::string_view digits) {
  uint64_t value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checked at each digit, so `value` stays below 2^32 before the next multiplication and the
    // 64-bit sum cannot wrap. 4294967295 passes, 4294967296 fails.
    if (value > UINT32_MAX) return input.error("invalid tuple index");
  }
  return static_cast<uint32_t>(value);
}

enum class Postfix { Try, Dot, Call, Index, None };

KAVRO_PARSE_NOINLINE Postfix classify_postfix(const Parser& input) {
  if (input.peek_punct_exact("?")) return Postfix::Try;
  // Exact, so the `..` of `a..b` is left to peek_operator.
  if (input.peek_punct_exact(".")) return Postfix::Dot;
  if (input.peek_group(Delimiter::Parenthesis)) return Postfix::Call;
  if (input.peek_group(Delimiter::Bracket)) return Postfix::Index;
  return Postfix::None;
}

// `.0`, or `.0.1` (which arrives as `.` and the literal `0.1`): one or two
// accesses, the second one's member and `.` at the literal's span.
KAVRO_PARSE_NOINLINE Status parse_tuple_field(Parser& input, token::Dot dot, Expr& expr) {
  Literal lit = KAVRO_TRY(input.parse_literal());
  std::string_view text = lit.stored;
  size_t point = text.find('.');
  std::string_view first = text.substr(0, point);
  // For `0.1` the point is at 1 and the parts are `0` and `1`; for `0` there is no point and the
  // first part is the whole text. A letter, as in `0x1` or `1e3`, is refused.
  if (!is_digits(first) || (point != std::string_view::npos && !is_digits(text.substr(point + 1)))) {
    return Error(lit.span, "expected a field name or a tuple index");
  }
  Member member{std::pair<uint32_t, Span>{KAVRO_TRY(member_index(input, first)), lit.span}};
  // The right side is built first: the old expression moves into the box, then the new node takes
  // its place. The other links wrap the same way.
  expr = Expr{ExprField{Box<Expr>(std::move(expr)), dot, std::move(member)}};
  if (point != std::string_view::npos) {
    Member second{std::pair<uint32_t, Span>{KAVRO_TRY(member_index(input, text.substr(point + 1))), lit.span}};
    // `.0` is now the operand of `.1`, as in `(x.0).1`.
    expr = Expr{ExprField{Box<Expr>(std::move(expr)), token::Dot::at(lit.span), std::move(second)}};
  }
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status skip_turbofish(Parser& input) {
  if (input.peek_punct("::")) KAVRO_TRY(parse_angle_bracketed(input));
  return ok_status();
}

// `.name::<T>(args)` or `.name(args)`, after the `.`: kept as tokens.
KAVRO_PARSE_NOINLINE Status parse_method_call(Parser& input, Expr& expr, ChainTokens& chain) {
  input.advance_to(input.cursor().next_token());
  if (Status turbofish = skip_turbofish(input); !turbofish.ok()) return turbofish;
  Result<GroupContents> args = input.parse_group(Delimiter::Parenthesis);
  if (!args.ok()) return std::move(args).error();
  // Arguments are parsed for their errors and then dropped; the tokens come from the chain.
  if (Status list = parse_comma_list(args->content, nullptr); !list.ok()) return list;
  expr = chain.verbatim(std::move(expr), input);
  return ok_status();
}

KAVRO_PARSE_NOINLINE bool peek_method_call(const Parser& input) {
  if (!input.peek_ident()) return false;
  Cursor after = input.ahead(1);
  // `x.f(1)` and `x.f::<T>(1)` are calls; in `x.f[0]` the name is a field.
  return at_punct(after, "::") || at_group(after, Delimiter::Parenthesis);
}

KAVRO_PARSE_NOINLINE Status parse_await(Parser& input, Expr& expr, ChainTokens& chain) {
  input.advance_to(input.cursor().next_token());
  expr = chain.verbatim(std::move(expr), input);
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_named_field(Parser& input, token::Dot dot, Expr& expr) {
  Ident name = KAVRO_TRY(input.parse_ident());
  expr = Expr{ExprField{Box<Expr>(std::move(expr)), dot, Member{std::move(name)}}};
  return ok_status();
}

// `.name`, `.0`, `.await` or a method call.
KAVRO_PARSE_NOINLINE Status parse_dot_link(Parser& input, Expr& expr, ChainTokens& chain) {
  Result<token::Dot> dot = input.parse_punct<".">();
  if (!dot.ok()) return std::move(dot).error();
  // The order matters: `await` and a method name would otherwise reach parse_named_field.
  if (input.peek_keyword("await")) return parse_await(input, expr, chain);
  if (input.peek_literal()) return parse_tuple_field(input, *dot, expr);
  if (peek_method_call(input)) return parse_method_call(input, expr, chain);
  return parse_named_field(input, *dot, expr);
}

KAVRO_PARSE_NOINLINE ExprList& wrap_in_call(Expr& expr, DelimSpan span) {
  expr = Expr{ExprCall{Box<Expr>(std::move(expr)), token::Paren{span}, {}}};
  return expr.as<ExprCall>()->args;
}

KAVRO_PARSE_NOINLINE Status parse_call_link(Parser& input, Expr& expr) {
  Result<GroupContents> group = input.parse_group(Delimiter::Parenthesis);
  if (!group.ok()) return std::move(group).error();
  // The call node is in place before its arguments are read, and they are pushed straight into it.
  // The reference holds as long as `expr` is not reassigned.
  return parse_comma_list(group->content, &wrap_in_call(expr, group->span));
}

KAVRO_PARSE_NOINLINE Status wrap_in_index(Expr& expr, DelimSpan span, Result<Expr> index) {
  expr = Expr{ExprIndex{Box<Expr>(std::move(expr)), token::Bracket{span}, Box<Expr>(std::move(index).value())}};
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_index_link(Parser& input, Expr& expr) {
  Result<GroupContents> group = input.parse_group(Delimiter::Bracket);
  if (!group.ok()) return std::move(group).error();
  Result<Expr> index = parse_expr(group->content);
  if (!index.ok()) return std::move(index).error();
  // `a[1, 2]` fails here, `a[]` already in parse_expr.
  if (Status end = expect_end(group->content); !end.ok()) return end;
  return wrap_in_index(expr, group->span, std::move(index));
}

KAVRO_PARSE_NOINLINE Status parse_postfix_link(Parser& input, Postfix link, Expr& expr, ChainTokens& chain) {
  switch (link) {
    case Postfix::Try:
      input.advance_to(input.cursor().next_token());
      expr = chain.verbatim(std::move(expr), input);
      return ok_status();
    case Postfix::Dot: return parse_dot_link(input, expr, chain);
    case Postfix::Call: return parse_call_link(input, expr);
    case Postfix::Index: return parse_index_link(input, expr);
    case Postfix::None: break;
  }
  return ok_status();
}

// Postfix links in a loop: a chain of them costs no recursion budget.
Result<Expr> parse_postfix(Parser& input, bool allow_struct) {
  ChainTokens chain(input.cursor());
  Result<Expr> expr = parse_atom(input, allow_struct, true);
  if (!expr.ok()) return expr;
  // Each link makes what was read so far its operand: `f(x)[0]` becomes a call, then an index of
  // that call.
  for (Postfix link; (link = classify_postfix(input)) != Postfix::None;) {
    Status linked = parse_postfix_link(input, link, *expr, chain);
    if (!linked.ok()) return std::move(linked).error();
  }
  return expr;
}

// ---- Prefix operators ----

enum class Prefix { Neg, Not, Deref, Ref, None };

KAVRO_PARSE_NOINLINE Prefix classify_prefix(const Parser& input) {
  // `-=` and `*=` are left alone. `&` matches the start of `&&` too, so `&&x` is read as a
  // reference to a reference.
  if (input.peek_punct("-") && !input.peek_punct("-=")) return Prefix::Neg;
  if (input.peek_punct_exact("!")) return Prefix::Not;
  if (input.peek_punct("*") && !input.peek_punct("*=")) return Prefix::Deref;
  if (input.peek_punct("&")) return Prefix::Ref;
  return Prefix::None;
}

// A prefix operator nests its operand: one level of the budget each.
KAVRO_PARSE_NOINLINE Result<Expr> parse_prefix_operator(Parser& input, UnOpKind op, bool allow_struct) {
  // The guard lives until return, so the level is held while the operand is parsed.
  Result<DepthGuard> guard = input.descend();
  if (!guard.ok()) return std::move(guard).error();
  Span span = KAVRO_TRY(input.parse_punct_char()).span;
  // Postfix links bind tighter than the prefix, casts and binary operators looser: `-a.b` negates
  // the field, `-a + b` negates `a`.
  Result<Expr> operand = parse_unary(input, allow_struct);
  if (!operand.ok()) return operand;
  return Expr{ExprUnary{UnOp{op, span}, Box<Expr>(std::move(operand).value())}};
}

// `&x`, `&mut x`, `&raw const x`, kept as tokens.
KAVRO_PARSE_NOINLINE Status skip_reference_prefix(Parser& input) {
  KAVRO_TRY(input.parse_punct<"&">());
  Cursor c = input.cursor();
  // `raw` is also an ordinary name: in `&raw` alone it is the operand, so `const` or `mut` has to
  // follow.
  if (at_keyword(c, "raw") && (at_keyword(c.next_token(), "const") || at_keyword(c.next_token(), "mut"))) {
    input.advance_to(c.next_token().next_token());
  } else if (input.peek_keyword("mut")) {
    input.advance_to(c.next_token());
  }
  return ok_status();
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_reference(Parser& input, bool allow_struct) {
  Result<DepthGuard> guard = input.descend();
  if (!guard.ok()) return std::move(guard).error();
  Cursor start = input.cursor();
  if (Status prefix = skip_reference_prefix(input); !prefix.ok()) return std::move(prefix).error();
  Result<Expr> operand = parse_unary(input, allow_struct);
  if (!operand.ok()) return operand;
  return verbatim(input, start);
}

Result<Expr> parse_unary(Parser& input, bool allow_struct) {
  // A `$e:expr` fragment is an operand of its own, whatever it starts with.
  if (input.peek_group(Delimiter::None)) return parse_postfix(input, allow_struct);
  switch (classify_prefix(input)) {
    case Prefix::Neg: return parse_prefix_operator(input, UnOpKind::Neg, allow_struct);
    case Prefix::Not: return parse_prefix_operator(input, UnOpKind::Not, allow_struct);
    case Prefix::Deref: return parse_prefix_operator(input, UnOpKind::Deref, allow_struct);
    case Prefix::Ref: return parse_reference(input, allow_struct);
    case Prefix::None: break;
  }
  return parse_postfix(input, allow_struct);
}

// ---- Binary operators ----

KAVRO_PARSE_NOINLINE Status parse_cast(Parser& input, Expr& lhs) {
  token::As as_token = KAVRO_TRY(input.parse_keyword<"as">());
  // Without the plus, `a as u8 + b` leaves the `+ b` to the operator loop instead of reading it as
  // a type bound.
  Result<Type> ty = parse_type_no_plus(input);
  if (!ty.ok()) return std::move(ty).error();
  lhs = Expr{ExprCast{Box<Expr>(std::move(lhs)), as_token, Box<Type>(std::move(ty).value())}};
  return ok_status();
}

// A range (`a..b`) or an assignment (`a = b`), kept as tokens.
KAVRO_PARSE_NOINLINE Status parse_verbatim_operator(Parser& input, const Operator& op, Expr& lhs, ChainTokens& chain,
                                                    bool allow_struct) {
  for (size_t i = 0; i < op.length; ++i) KAVRO_TRY(input.parse_punct_char());
  // `a = b = c` takes `b = c` as its right side, while in `a..b || c` the end is `b || c`. A range
  // may also end at its operator, as `a..` does.
  if (op.kind == Operator::Assign || can_begin_expr(input, allow_struct)) {
    Prec rhs_min = op.kind == Operator::Assign ? Prec::Assign : Prec::Or;
    KAVRO_TRY(skip_binary(input, rhs_min, allow_struct));
  }
  lhs = chain.verbatim(std::move(lhs), input);
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_binary_operator(Parser& input, const Operator& op, Expr& lhs, bool allow_struct) {
  BinOp bin{op.bin, {}};
  for (size_t i = 0; i < op.length; ++i) bin.spans[i] = KAVRO_TRY(input.parse_punct_char()).span;
  // Assignments group to the right, every other operator to the left.
  Prec rhs_min = op.prec == Prec::Assign ? Prec::Assign : next(op.prec);
  // In `a + b * c` the minimum is Product, so the right side is `b * c`; in `a - b - c` it is `b`
  // and the second minus returns to the caller's loop.
  Result<Expr> rhs = parse_binary(input, rhs_min, allow_struct);
  if (!rhs.ok()) return std::move(rhs).error();
  lhs = Expr{ExprBinary{Box<Expr>(std::move(lhs)), bin, Box<Expr>(std::move(rhs).value())}};
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_operator(Parser& input, const Operator& op, Expr& lhs, ChainTokens& chain,
                                           bool allow_struct) {
  switch (op.kind) {
    case Operator::Cast: return parse_cast(input, lhs);
    case Operator::Range:
    case Operator::Assign: return parse_verbatim_operator(input, op, lhs, chain, allow_struct);
    case Operator::Binary: break;
  }
  return parse_binary_operator(input, op, lhs, allow_struct);
}

// Each call is one level of the budget: the right-hand sides it parses
// nest, the operators it takes in its loop do not.
Result<Expr> parse_binary(Parser& input, Prec min, bool allow_struct) {
  Result<DepthGuard> guard = input.descend();
  if (!guard.ok()) return std::move(guard).error();
  ChainTokens chain(input.cursor());
  Result<Expr> lhs = parse_unary(input, allow_struct);
  if (!lhs.ok()) return lhs;
  // An operator weaker than `min` is left unread for an outer call: in `a * b + c` the call
  // reading `b` returns at `+`.
  for (Optional<Operator> op; (op = peek_operator(input)) && op->prec >= min;) {
    Status linked = parse_operator(input, *op, *lhs, chain, allow_struct);
    if (!linked.ok()) return std::move(linked).error();
  }
  return lhs;
}

}  // namespace

// Stops at the first token that cannot continue the expression; what may follow is the caller's
// concern.
Result<Expr> parse_expr(Parser& input) { return parse_binary(input, Prec::Any, true); }

namespace {

KAVRO_PARSE_NOINLINE Result<Expr> parse_negative_literal(Parser& input) {
  Span minus = KAVRO_TRY(input.parse_punct_char()).span;
  Expr lit{ExprLit{KAVRO_TRY(input.parse_literal())}};
  return Expr{ExprUnary{UnOp{UnOpKind::Neg, minus}, Box<Expr>(std::move(lit))}};
}

KAVRO_PARSE_NOINLINE Result<Expr> parse_const_path(Parser& input) { return Expr{KAVRO_TRY(parse_expr_path(input))}; }

}  // namespace

Result<Expr> parse_const_argument(Parser& input) {
  // A const argument is not read with parse_expr, because the `>` that closes the generic list
  // would be taken for a comparison. Larger expressions need braces, as `{ N + 1 }`.
  if (input.peek_group(Delimiter::None)) return parse_atom(input, true, true);
  if (input.peek_literal()) return parse_literal_atom(input);
  if (input.peek_keyword("true") || input.peek_keyword("false")) return parse_bool_atom(input);
  // A minus is accepted before a literal alone; the result is a unary node over it, with the minus
  // keeping its span.
  if (input.peek_punct("-") && at_literal(input.ahead(1))) return parse_negative_literal(input);
  if (input.peek_group(Delimiter::Brace)) return parse_brace_atom(input);
  if (input.peek_punct("<") || input.peek_punct("::") || peek_path_segment(input)) return parse_const_path(input);
  return input.error("expected a const argument");
}

Result<ExprPath> parse_expr_path(Parser& input) {
  ExprPath path;
  path.path = KAVRO_TRY(parse_qualified_path(input, PathStyle::Expr, path.qself));
  return path;
}

}  // namespace syntax
