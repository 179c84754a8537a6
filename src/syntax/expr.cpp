#include "syntax/expr.h"

#include <array>
#include <vector>

namespace syntax {

KAVRO_DEFINE_BOXED(Expr)

// ---- Printing ----

namespace {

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

void write_expr(const ExprBinary& e, TokenStream& out) {
  e.left->write_tokens(out);
  e.op.write_tokens(out);
  e.right->write_tokens(out);
}

void write_expr(const ExprCall& e, TokenStream& out) {
  e.func->write_tokens(out);
  TokenStream inner;
  e.args.write_tokens(inner);
  e.paren.surround(out, std::move(inner));
}

void write_expr(const ExprCast& e, TokenStream& out) {
  e.expr->write_tokens(out);
  e.as_token.write_tokens(out);
  e.ty->write_tokens(out);
}

void write_expr(const ExprField& e, TokenStream& out) {
  e.base->write_tokens(out);
  e.dot.write_tokens(out);
  e.member.write_tokens(out);
}

void write_expr(const ExprGroup& e, TokenStream& out) {
  TokenStream inner;
  e.expr->write_tokens(inner);
  out.push(Group{Delimiter::None, std::move(inner), e.group.span, e.group.open, e.group.close});
}

void write_expr(const ExprIndex& e, TokenStream& out) {
  e.expr->write_tokens(out);
  TokenStream inner;
  e.index->write_tokens(inner);
  e.bracket.surround(out, std::move(inner));
}

void write_expr(const ExprLit& e, TokenStream& out) {
  if (auto* lit = e.literal()) {
    out.push(*lit);
  } else {
    const LitBool& b = std::get<LitBool>(e.lit);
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

}  // namespace

std::string_view BinOp::text() const {
  for (const auto& op : kBinOps) {
    if (op.kind == kind) return op.text;
  }
  return "+";
}

void BinOp::write_tokens(TokenStream& out) const {
  std::string_view t = text();
  for (size_t i = 0; i < t.size(); ++i) {
    out.push(Punct{t[i], i + 1 < t.size() ? Spacing::Joint : Spacing::Alone, spans[i]});
  }
}

void Member::write_tokens(TokenStream& out) const {
  if (auto* id = named()) {
    out.push(*id);
  } else {
    const auto& [index, span] = std::get<std::pair<uint32_t, Span>>(kind);
    out.push(Literal::integer(index, "", span));
  }
}

void Expr::write_tokens(TokenStream& out) const {
  std::visit([&](const auto& e) { write_expr(e, out); }, kind);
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

namespace {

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
    default: return Prec::Assign;
  }
}

// What follows an operand: a binary operator, `=`, a range, or `as`.
struct Operator {
  enum Kind { Binary, Assign, Range, Cast } kind;
  BinOpKind bin = BinOpKind::Add;
  Prec prec = Prec::Any;
  size_t length = 0;
};

std::optional<Operator> peek_operator(const Parser& input) {
  if (input.peek_keyword("as")) return Operator{Operator::Cast, {}, Prec::Cast, 0};
  if (input.peek_punct("..=")) return Operator{Operator::Range, {}, Prec::Range, 3};
  if (input.peek_punct("...")) return Operator{Operator::Range, {}, Prec::Range, 3};
  if (input.peek_punct("..")) return Operator{Operator::Range, {}, Prec::Range, 2};
  for (const auto& op : kBinOps) {
    if (input.peek_punct(op.text)) return Operator{Operator::Binary, op.kind, precedence(op.kind), op.text.size()};
  }
  if (input.peek_punct_exact("=")) return Operator{Operator::Assign, {}, Prec::Assign, 1};
  return std::nullopt;
}

// Holds one level of the recursion budget per node a loop adds on top of
// the tree it builds (`a + b + c`, `x.a.b.c`), so that long chains, which
// do not recurse while parsing, still stay within what printing, copying
// and destroying the tree can recurse through.
class ChainDepth {
 public:
  explicit ChainDepth(const Parser& input) : input_(input) {}
  Status add() {
    guards_.push_back(KAVRO_TRY(input_.descend()));
    return ok_status();
  }

 private:
  const Parser& input_;
  std::vector<DepthGuard> guards_;
};

Result<Expr> parse_binary(Parser& input, Prec min, bool allow_struct);
Result<Expr> parse_unary(Parser& input, bool allow_struct);

Expr verbatim(const Parser& input, Cursor start) { return Expr{ExprVerbatim{input.tokens_since(start)}}; }

bool peek_keyword_any(const Parser& input, std::initializer_list<std::string_view> keywords) {
  for (auto k : keywords) {
    if (input.peek_keyword(k)) return true;
  }
  return false;
}

// Whether an (optional) operand starts here: after `..`, `return`, `break`.
bool can_begin_expr(const Parser& input, bool allow_struct) {
  if (input.is_empty()) return false;
  if (input.peek_literal() || input.peek_lifetime()) return true;
  if (input.peek_group(Delimiter::Parenthesis) || input.peek_group(Delimiter::Bracket) ||
      input.peek_group(Delimiter::None)) {
    return true;
  }
  if (input.peek_group(Delimiter::Brace)) return allow_struct;
  if (input.peek_ident_any()) {
    return !peek_keyword_any(input, {"as", "else", "in", "where"});
  }
  for (std::string_view p : {"-", "!", "*", "&", "|", "<", "..", "::", "#"}) {
    if (input.peek_punct(p) && !(p == "!" && input.peek_punct("!=")) && !(p == "-" && input.peek_punct("-="))) {
      return true;
    }
  }
  return false;
}

// Skips one token tree, or a whole multi-character operator.
void skip_operator_or_tree(Parser& input) {
  static constexpr std::string_view kOps[] = {"..=", "...", "<<=", ">>=", "::", "->", "=>", "==", "!=", "<=",
                                              ">=", "&&", "||", "..", "<<", ">>"};
  for (auto op : kOps) {
    Cursor after;
    if (input.cursor().punct_chain(op, &after)) {
      input.advance_to(after);
      return;
    }
  }
  input.advance_to(input.cursor().skip());
}

Result<GroupContents> parse_block(Parser& input) {
  if (!input.peek_group(Delimiter::Brace)) return input.error("expected curly braces");
  return input.parse_group(Delimiter::Brace);
}

// `|a, b: u8|` or `||`, then the body.
Result<Expr> parse_closure(Parser& input, Cursor start, bool allow_struct) {
  if (input.peek_punct("||")) {
    KAVRO_TRY(input.parse_punct<"||">());
  } else {
    KAVRO_TRY(input.parse_punct<"|">());
    while (!input.peek_punct("|")) {
      if (input.is_empty()) return input.error("expected `|`");
      skip_operator_or_tree(input);
    }
    KAVRO_TRY(input.parse_punct<"|">());
  }
  if (input.peek_punct("->")) {
    KAVRO_TRY(input.parse_punct<"->">());
    KAVRO_TRY(parse_type_no_plus(input));
    KAVRO_TRY(parse_block(input));
  } else {
    KAVRO_TRY(parse_binary(input, Prec::Any, allow_struct));
  }
  return verbatim(input, start);
}

// `if`, `while`, `for`, `loop`, `match`, after an optional label.
Result<Expr> parse_control_flow(Parser& input, Cursor start) {
  if (input.peek_keyword("if")) {
    while (true) {
      KAVRO_TRY(input.parse_keyword<"if">());
      KAVRO_TRY(parse_binary(input, Prec::Any, false));
      KAVRO_TRY(parse_block(input));
      if (!input.peek_keyword("else")) break;
      KAVRO_TRY(input.parse_keyword<"else">());
      if (!input.peek_keyword("if")) {
        KAVRO_TRY(parse_block(input));
        break;
      }
    }
  } else if (input.peek_keyword("while")) {
    KAVRO_TRY(input.parse_keyword<"while">());
    KAVRO_TRY(parse_binary(input, Prec::Any, false));
    KAVRO_TRY(parse_block(input));
  } else if (input.peek_keyword("for")) {
    KAVRO_TRY(input.parse_keyword<"for">());
    while (!input.peek_keyword("in")) {
      if (input.is_empty()) return input.error("expected `in`");
      skip_operator_or_tree(input);
    }
    KAVRO_TRY(input.parse_keyword<"in">());
    KAVRO_TRY(parse_binary(input, Prec::Any, false));
    KAVRO_TRY(parse_block(input));
  } else if (input.peek_keyword("loop")) {
    KAVRO_TRY(input.parse_keyword<"loop">());
    KAVRO_TRY(parse_block(input));
  } else if (input.peek_keyword("match")) {
    KAVRO_TRY(input.parse_keyword<"match">());
    KAVRO_TRY(parse_binary(input, Prec::Any, false));
    KAVRO_TRY(parse_block(input));
  } else {
    KAVRO_TRY(parse_block(input));
  }
  return verbatim(input, start);
}

// Elements of a tuple, array or call, checked for their extent.
Result<Punctuated<Expr, token::Comma>> parse_comma_list(Parser& content) {
  Punctuated<Expr, token::Comma> list;
  while (!content.is_empty()) {
    list.push_value(KAVRO_TRY(parse_expr(content)));
    if (content.is_empty()) break;
    list.push_punct(KAVRO_TRY(content.parse_punct<",">()));
  }
  return list;
}

bool is_digits(std::string_view text) {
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
    if (value > UINT32_MAX) return input.error("invalid tuple index");
  }
  return static_cast<uint32_t>(value);
}

Result<Expr> parse_atom(Parser& input, bool allow_struct) {
  Cursor start = input.cursor();
  Cursor inside;
  if (const Group* g = input.cursor().group(Delimiter::None, &inside)) {
    Parser content(inside, g->close_span, input.depth());
    auto inner = parse_expr(content);
    if (inner.ok() && content.is_empty()) {
      KAVRO_TRY(input.parse_group(Delimiter::None));
      return Expr{ExprGroup{DelimSpan::of(*g), Box<Expr>(std::move(inner).value())}};
    }
  }
  if (input.peek_literal()) return Expr{ExprLit{KAVRO_TRY(input.parse_literal())}};
  if (input.peek_keyword("true") || input.peek_keyword("false")) {
    Ident id = KAVRO_TRY(input.parse_ident_any());
    return Expr{ExprLit{LitBool{id.text == "true", id.span}}};
  }
  if (input.peek_group(Delimiter::Parenthesis)) {
    GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
    Parser& content = group.content;
    if (!content.is_empty()) {
      Expr first = KAVRO_TRY(parse_expr(content));
      if (content.is_empty()) return Expr{ExprParen{token::Paren{group.span}, Box<Expr>(std::move(first))}};
      KAVRO_TRY(content.parse_punct<",">());
      KAVRO_TRY(parse_comma_list(content));
    }
    return verbatim(input, start);
  }
  if (input.peek_group(Delimiter::Bracket)) {
    GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Bracket));
    Parser& content = group.content;
    if (!content.is_empty()) {
      KAVRO_TRY(parse_expr(content));
      if (content.peek_punct(";")) {
        KAVRO_TRY(content.parse_punct<";">());
        KAVRO_TRY(parse_expr(content));
        KAVRO_TRY(expect_end(content));
      } else if (!content.is_empty()) {
        KAVRO_TRY(content.parse_punct<",">());
        KAVRO_TRY(parse_comma_list(content));
      }
    }
    return verbatim(input, start);
  }
  if (input.peek_group(Delimiter::Brace)) {
    KAVRO_TRY(input.parse_group(Delimiter::Brace));
    return verbatim(input, start);
  }
  if (input.peek_punct("|")) return parse_closure(input, start, allow_struct);
  if (input.peek_punct("..")) {
    if (input.peek_punct("..=")) {
      KAVRO_TRY(input.parse_punct<"..=">());
    } else {
      KAVRO_TRY(input.parse_punct<"..">());
    }
    if (can_begin_expr(input, allow_struct)) KAVRO_TRY(parse_binary(input, Prec::Or, allow_struct));
    return verbatim(input, start);
  }
  if (input.peek_lifetime()) {
    // A label: `'a: loop { ... }`.
    KAVRO_TRY(parse_lifetime(input));
    KAVRO_TRY(input.parse_punct<":">());
    return parse_control_flow(input, start);
  }
  if (input.peek_ident_any()) {
    // Closures and blocks with a prefix keyword.
    Cursor c = input.cursor();
    size_t prefixes = 0;
    while (at_keyword(c, "static") || at_keyword(c, "async") || at_keyword(c, "move") || at_keyword(c, "unsafe") ||
           at_keyword(c, "const") || at_keyword(c, "try")) {
      c = c.next_token();
      ++prefixes;
    }
    if (prefixes > 0 && (at_punct(c, "|") || at_group(c, Delimiter::Brace))) {
      input.advance_to(c);
      if (at_punct(c, "|")) return parse_closure(input, start, allow_struct);
      KAVRO_TRY(input.parse_group(Delimiter::Brace));
      return verbatim(input, start);
    }
    if (peek_keyword_any(input, {"if", "while", "for", "loop", "match"})) return parse_control_flow(input, start);
    if (peek_keyword_any(input, {"return", "break", "continue", "yield", "become"})) {
      bool takes_value = !input.peek_keyword("continue");
      bool takes_label = input.peek_keyword("break") || input.peek_keyword("continue");
      KAVRO_TRY(input.parse_ident_any());
      if (takes_label && input.peek_lifetime()) KAVRO_TRY(parse_lifetime(input));
      if (takes_value && can_begin_expr(input, allow_struct)) KAVRO_TRY(parse_binary(input, Prec::Any, allow_struct));
      return verbatim(input, start);
    }
    if (input.peek_keyword("let")) {
      KAVRO_TRY(input.parse_keyword<"let">());
      while (!input.peek_punct_exact("=")) {
        if (input.is_empty()) return input.error("expected `=`");
        skip_operator_or_tree(input);
      }
      KAVRO_TRY(input.parse_punct<"=">());
      KAVRO_TRY(parse_binary(input, Prec::Compare, false));
      return verbatim(input, start);
    }
    if (input.peek_keyword("_")) {
      KAVRO_TRY(input.parse_ident_any());
      return verbatim(input, start);
    }
  }
  if (input.peek_punct("<") || input.peek_punct("::") || peek_path_segment(input)) {
    ExprPath path = KAVRO_TRY(parse_expr_path(input));
    if (!path.qself && input.peek_punct_exact("!")) {
      KAVRO_TRY(parse_macro_after_path(input, std::move(path.path)));
      return verbatim(input, start);
    }
    if (!path.qself && allow_struct && input.peek_group(Delimiter::Brace)) {
      KAVRO_TRY(input.parse_group(Delimiter::Brace));
      return verbatim(input, start);
    }
    return Expr{std::move(path)};
  }
  return input.error("expected an expression");
}

Result<Expr> parse_postfix(Parser& input, bool allow_struct) {
  Cursor start = input.cursor();
  Expr expr = KAVRO_TRY(parse_atom(input, allow_struct));
  ChainDepth chain(input);
  while (true) {
    if (input.peek_punct_exact("?")) {
      KAVRO_TRY(input.parse_punct<"?">());
      expr = verbatim(input, start);
    } else if (input.peek_punct_exact(".")) {
      token::Dot dot = KAVRO_TRY(input.parse_punct<".">());
      if (input.peek_keyword("await")) {
        KAVRO_TRY(input.parse_ident_any());
        expr = verbatim(input, start);
      } else if (input.peek_literal()) {
        Literal lit = KAVRO_TRY(input.parse_literal());
        std::string_view text = lit.text;
        size_t point = text.find('.');
        std::string_view first = text.substr(0, point);
        if (!is_digits(first) || (point != std::string_view::npos && !is_digits(text.substr(point + 1)))) {
          return Error(lit.span, "expected a field name or a tuple index");
        }
        Member member{std::pair<uint32_t, Span>{KAVRO_TRY(member_index(input, first)), lit.span}};
        expr = Expr{ExprField{Box<Expr>(std::move(expr)), dot, std::move(member)}};
        if (point != std::string_view::npos) {
          // `x.0.1` arrives as `x`, `.`, `0.1`: two accesses, both at the
          // literal's span.
          KAVRO_TRY(chain.add());
          Member second{std::pair<uint32_t, Span>{KAVRO_TRY(member_index(input, text.substr(point + 1))), lit.span}};
          expr = Expr{ExprField{Box<Expr>(std::move(expr)), token::Dot::at(lit.span), std::move(second)}};
        }
      } else {
        Ident name = KAVRO_TRY(input.parse_ident());
        bool turbofish = input.peek_punct("::");
        if (turbofish || input.peek_group(Delimiter::Parenthesis)) {
          if (turbofish) KAVRO_TRY(parse_angle_bracketed(input));
          GroupContents args = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
          KAVRO_TRY(parse_comma_list(args.content));
          expr = verbatim(input, start);
        } else {
          expr = Expr{ExprField{Box<Expr>(std::move(expr)), dot, Member{std::move(name)}}};
        }
      }
    } else if (input.peek_group(Delimiter::Parenthesis)) {
      GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
      Punctuated<Expr, token::Comma> args = KAVRO_TRY(parse_comma_list(group.content));
      expr = Expr{ExprCall{Box<Expr>(std::move(expr)), token::Paren{group.span}, std::move(args)}};
    } else if (input.peek_group(Delimiter::Bracket)) {
      GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Bracket));
      Expr index = KAVRO_TRY(parse_expr(group.content));
      KAVRO_TRY(expect_end(group.content));
      expr = Expr{ExprIndex{Box<Expr>(std::move(expr)), token::Bracket{group.span}, Box<Expr>(std::move(index))}};
    } else {
      break;
    }
    KAVRO_TRY(chain.add());
  }
  return expr;
}

Result<Expr> parse_unary(Parser& input, bool allow_struct) {
  auto guard = KAVRO_TRY(input.descend());
  Cursor start = input.cursor();
  // A `$e:expr` fragment is an operand of its own, whatever it starts with.
  if (input.peek_group(Delimiter::None)) return parse_postfix(input, allow_struct);
  std::optional<UnOpKind> op;
  if (input.peek_punct("-") && !input.peek_punct("-=")) op = UnOpKind::Neg;
  if (input.peek_punct_exact("!")) op = UnOpKind::Not;
  if (input.peek_punct("*") && !input.peek_punct("*=")) op = UnOpKind::Deref;
  if (op) {
    Span span = KAVRO_TRY(input.parse_punct_char()).span;
    Expr operand = KAVRO_TRY(parse_unary(input, allow_struct));
    return Expr{ExprUnary{UnOp{*op, span}, Box<Expr>(std::move(operand))}};
  }
  if (input.peek_punct("&")) {
    KAVRO_TRY(input.parse_punct<"&">());
    Cursor c = input.cursor();
    if (at_keyword(c, "raw") && (at_keyword(c.next_token(), "const") || at_keyword(c.next_token(), "mut"))) {
      KAVRO_TRY(input.parse_ident_any());
      KAVRO_TRY(input.parse_ident_any());
    } else if (input.peek_keyword("mut")) {
      KAVRO_TRY(input.parse_keyword<"mut">());
    }
    KAVRO_TRY(parse_unary(input, allow_struct));
    return verbatim(input, start);
  }
  return parse_postfix(input, allow_struct);
}

Result<Expr> parse_binary(Parser& input, Prec min, bool allow_struct) {
  auto guard = KAVRO_TRY(input.descend());
  Cursor start = input.cursor();
  Expr lhs = KAVRO_TRY(parse_unary(input, allow_struct));
  ChainDepth chain(input);
  while (true) {
    std::optional<Operator> op = peek_operator(input);
    if (!op || op->prec < min) break;
    if (op->kind == Operator::Cast) {
      token::As as_token = KAVRO_TRY(input.parse_keyword<"as">());
      Type ty = KAVRO_TRY(parse_type_no_plus(input));
      lhs = Expr{ExprCast{Box<Expr>(std::move(lhs)), as_token, Box<Type>(std::move(ty))}};
    } else if (op->kind == Operator::Range) {
      for (size_t i = 0; i < op->length; ++i) KAVRO_TRY(input.parse_punct_char());
      if (can_begin_expr(input, allow_struct)) KAVRO_TRY(parse_binary(input, Prec::Or, allow_struct));
      lhs = verbatim(input, start);
    } else if (op->kind == Operator::Assign) {
      KAVRO_TRY(input.parse_punct<"=">());
      KAVRO_TRY(parse_binary(input, Prec::Assign, allow_struct));
      lhs = verbatim(input, start);
    } else {
      BinOp bin{op->bin, {}};
      for (size_t i = 0; i < op->length; ++i) bin.spans[i] = KAVRO_TRY(input.parse_punct_char()).span;
      // Assignments group to the right, every other operator to the left.
      Prec rhs_min = op->prec == Prec::Assign ? Prec::Assign : next(op->prec);
      Expr rhs = KAVRO_TRY(parse_binary(input, rhs_min, allow_struct));
      lhs = Expr{ExprBinary{Box<Expr>(std::move(lhs)), bin, Box<Expr>(std::move(rhs))}};
    }
    KAVRO_TRY(chain.add());
  }
  return lhs;
}

}  // namespace

Result<Expr> parse_expr(Parser& input) { return parse_binary(input, Prec::Any, true); }

Result<Expr> parse_const_argument(Parser& input) {
  Cursor start = input.cursor();
  if (input.peek_group(Delimiter::None)) return parse_atom(input, true);
  if (input.peek_literal()) return Expr{ExprLit{KAVRO_TRY(input.parse_literal())}};
  if (input.peek_keyword("true") || input.peek_keyword("false")) {
    Ident id = KAVRO_TRY(input.parse_ident_any());
    return Expr{ExprLit{LitBool{id.text == "true", id.span}}};
  }
  if (input.peek_punct("-") && at_literal(input.ahead(1))) {
    Span minus = KAVRO_TRY(input.parse_punct_char()).span;
    Expr lit{ExprLit{KAVRO_TRY(input.parse_literal())}};
    return Expr{ExprUnary{UnOp{UnOpKind::Neg, minus}, Box<Expr>(std::move(lit))}};
  }
  if (input.peek_group(Delimiter::Brace)) {
    KAVRO_TRY(input.parse_group(Delimiter::Brace));
    return verbatim(input, start);
  }
  if (input.peek_punct("<") || input.peek_punct("::") || peek_path_segment(input)) {
    return Expr{KAVRO_TRY(parse_expr_path(input))};
  }
  return input.error("expected a const argument");
}

Result<ExprPath> parse_expr_path(Parser& input) {
  ExprPath path;
  path.path = KAVRO_TRY(parse_qualified_path(input, PathStyle::Expr, path.qself));
  return path;
}

}  // namespace syntax
