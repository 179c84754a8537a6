// The value readers of attribute keys. Messages that quote a rejected value
// use its debug rendering, so that quotes and control characters in it
// cannot be mistaken for the message's own punctuation.
#include "internals/attr/value_readers.h"

#include "internals/attr/cells.h"
#include "internals/ctxt.h"
#include "syntax/expr.h"
#include "syntax/format.h"
#include "syntax/lifetime.h"
#include "syntax/lit_str.h"
#include "syntax/literal.h"
#include "syntax/nested_meta.h"
#include "syntax/parse.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace internals::attr {

using syntax::LitStr;
using syntax::NestedMeta;
using syntax::Optional;
using syntax::Result;
using syntax::Status;

// Reads what follows an attribute key, with this function as the common base: it takes the
// expression after `=` and gives the string literal in it, or records an error and gives nullopt.
// The two-sided readers pass it, or a wrapper over it, to `get_ser_and_de`, which fills one cell
// per side; their callers then settle repeats with `at_most_one` or `get`. The content readers
// parse the string's text a second time and record a failure at the literal. An error returned
// through `KAVRO_TRY` skips all later steps, while a recorded one lets the caller carry on.
Result<Optional<LitStr>> get_lit_str2(const ctxt::Ctxt& cx, symbol::Symbol key, symbol::Symbol item_name,
                                      NestedMeta& meta) {
  syntax::Parser* input = KAVRO_TRY(meta.value());
  // The whole expression is consumed before its kind is checked, so after a wrong value such as
  // `a::b` the input already stands past it and the next key can be read.
  syntax::Expr expr = KAVRO_TRY(syntax::parse_expr(*input));
  // A value that came through a macro's `$e:expr` sits in invisible groups;
  // parentheses are the user's own writing and are not looked through.
  const syntax::Expr* value = &expr;
  while (const auto* group = value->as<syntax::ExprGroup>()) value = group->expr.get();
  // A literal of another kind, such as `1` or `b"x"`, falls out of these nested tests to the same
  // error as an expression that is no literal at all.
  if (const auto* lit = value->as<syntax::ExprLit>()) {
    if (const syntax::Literal* token = lit->literal()) {
      if (Optional<LitStr> string = LitStr::from(*token)) {
        // The literal is returned in spite of the recorded error, so `"a"x` still gives `a` and
        // the caller does not report a missing value on top.
        if (!string->suffix().empty()) {
          cx.error_spanned_by(*string, syntax::format("unexpected suffix `{}` on string literal", string->suffix()));
        }
        return string;
      }
    }
  }
  // The span is that of the whole expression, so `("a")` is marked with its parentheses. `key`
  // names the attribute and `item_name` what stood before the `=`: `rename(serialize = 1)` is told
  // to write `serialize = "..."`.
  cx.error_spanned_by(expr,
                      syntax::format("expected kavro {} attribute to be a string: `{} = \"...\"`", key, item_name));
  return Optional<LitStr>();
}

Result<Optional<LitStr>> get_lit_str(const ctxt::Ctxt& cx, symbol::Symbol key, NestedMeta& meta) {
  return get_lit_str2(cx, key, key, meta);
}

template <class T>
Result<SerAndDe<T>> get_ser_and_de(const ctxt::Ctxt& cx, symbol::Symbol key, SideReader<T> read_side,
                                   NestedMeta& meta) {
  // Both cells carry the outer key, so a repeated `serialize` inside `rename(...)` is reported as
  // a duplicate `rename`.
  SerAndDe<T> sides{VecAttr<T>::none(cx, key), VecAttr<T>::none(cx, key)};
  syntax::Lookahead lookahead(meta.input);
  if (lookahead.peek_punct("=")) {
    Optional<T> value = KAVRO_TRY(read_side(cx, key, key, meta));
    if (value) {
      // The first side gets a copy and the second the original; moving first would leave the other
      // side with a moved-from value.
      sides.first.insert(meta.path, *value);
      sides.second.insert(meta.path, std::move(*value));
    }
  } else if (lookahead.peek_group(syntax::Delimiter::Parenthesis)) {
    KAVRO_TRY(meta.parse_nested_meta([&](NestedMeta& inner) -> Status {
      VecAttr<T>* side = nullptr;
      symbol::Symbol item_name = symbol::SERIALIZE;
      if (inner.path == symbol::SERIALIZE) {
        side = &sides.first;
      } else if (inner.path == symbol::DESERIALIZE) {
        side = &sides.second;
        item_name = symbol::DESERIALIZE;
      } else {
        // An unknown inner key is returned rather than recorded, which ends the reading of the
        // list.
        return inner.error(
            syntax::format("malformed {} attribute, expected `{}(serialize = ..., deserialize = ...)`", key, key));
      }
      Optional<T> value = KAVRO_TRY(read_side(cx, key, item_name, inner));
      // A value that was refused leaves the cell untouched, so `serialize = 1, serialize = "b"`
      // records the wrong kind but no duplicate for a string key.
      if (value) side->insert(inner.path, std::move(*value));
      return syntax::ok_status();
    }));
  } else {
    // The lookahead remembers what was peeked for, which gives the message "expected `=` or
    // parentheses".
    return lookahead.error();
  }
  return sides;
}

// The template's body is in this source file, so a side value of a new type needs its own
// instantiation here to link from elsewhere.
template Result<SerAndDe<LitStr>> get_ser_and_de(const ctxt::Ctxt&, symbol::Symbol, SideReader<LitStr>, NestedMeta&);
template Result<SerAndDe<syntax::WherePredicates>> get_ser_and_de(const ctxt::Ctxt&, symbol::Symbol,
                                                                  SideReader<syntax::WherePredicates>, NestedMeta&);

Result<std::pair<Optional<LitStr>, Optional<LitStr>>> get_renames(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                                  NestedMeta& meta) {
  auto [ser, de] = KAVRO_TRY(get_ser_and_de<LitStr>(cx, key, &get_lit_str2, meta));
  // A side given twice records a duplicate and becomes nullopt, not its first or last value. The
  // serialize side is settled first, so its duplicates are recorded before those of the other
  // side.
  Optional<LitStr> ser_name = std::move(ser).at_most_one();
  Optional<LitStr> de_name = std::move(de).at_most_one();
  return std::pair(std::move(ser_name), std::move(de_name));
}

Result<std::pair<Optional<LitStr>, std::vector<LitStr>>> get_multiple_renames(const ctxt::Ctxt& cx, NestedMeta& meta) {
  auto [ser, de] = KAVRO_TRY(get_ser_and_de<LitStr>(cx, symbol::RENAME, &get_lit_str2, meta));
  Optional<LitStr> ser_name = std::move(ser).at_most_one();
  // `get` accepts repeats: `deserialize = "a", deserialize = "b"` gives both names, `rename = "x"`
  // gives a list of one, and an absent side gives an empty list.
  return std::pair(std::move(ser_name), std::move(de).get());
}

namespace {

// `parse_lit_into_where` in the shape of a side reader: it always has a
// value, the empty list standing for an unusable one.
Result<Optional<syntax::WherePredicates>> where_side(const ctxt::Ctxt& cx, symbol::Symbol key, symbol::Symbol item_name,
                                                     NestedMeta& meta) {
  syntax::WherePredicates predicates = KAVRO_TRY(parse_lit_into_where(cx, key, item_name, meta));
  // The value is present even when it was unusable, so the cell is filled: `bound = 1` ends as an
  // empty list on both sides, and a later repeat of a bad side counts as a duplicate.
  return Optional<syntax::WherePredicates>(std::move(predicates));
}

}  // namespace

Result<std::pair<Optional<syntax::WherePredicates>, Optional<syntax::WherePredicates>>> get_where_predicates(
    const ctxt::Ctxt& cx, NestedMeta& meta) {
  auto [ser, de] = KAVRO_TRY(get_ser_and_de<syntax::WherePredicates>(cx, symbol::BOUND, &where_side, meta));
  Optional<syntax::WherePredicates> ser_bound = std::move(ser).at_most_one();
  Optional<syntax::WherePredicates> de_bound = std::move(de).at_most_one();
  return std::pair(std::move(ser_bound), std::move(de_bound));
}

Result<syntax::WherePredicates> parse_lit_into_where(const ctxt::Ctxt& cx, symbol::Symbol key, symbol::Symbol item_name,
                                                     NestedMeta& meta) {
  Optional<LitStr> string = KAVRO_TRY(get_lit_str2(cx, key, item_name, meta));
  // `get_lit_str2` has already recorded why there is no string, so nothing is added here.
  if (!string) return syntax::WherePredicates();
  Result<syntax::WherePredicates> predicates = string->parse_where_predicates();
  if (!predicates.ok()) {
    cx.error_spanned_by(*string, predicates.error().message());
    return syntax::WherePredicates();
  }
  return std::move(predicates).value();
}

Result<Optional<syntax::Type>> parse_lit_into_ty(const ctxt::Ctxt& cx, symbol::Symbol key, NestedMeta& meta) {
  Optional<LitStr> string = KAVRO_TRY(get_lit_str(cx, key, meta));
  if (!string) return Optional<syntax::Type>();
  Result<syntax::Type> ty = string->parse_type();
  if (!ty.ok()) {
    cx.error_spanned_by(*string,
                        syntax::format("failed to parse type: {} = {}", key, syntax::debug_str(string->value())));
    return Optional<syntax::Type>();
  }
  return Optional<syntax::Type>(std::move(ty).value());
}

namespace {

// The string's content as a path in type or in expression position, as
// `parse` reads it; both report a failure alike.
template <class P>
Result<Optional<P>> parse_lit_into_any_path(const ctxt::Ctxt& cx, symbol::Symbol key, NestedMeta& meta,
                                            Result<P> (LitStr::*parse)() const) {
  Optional<LitStr> string = KAVRO_TRY(get_lit_str(cx, key, meta));
  if (!string) return Optional<P>();
  // `parse` is a member pointer called on the literal; `<T as Tr>::f` is accepted by
  // `parse_expr_path` and refused by `parse_path`.
  Result<P> path = ((*string).*parse)();
  if (!path.ok()) {
    cx.error_spanned_by(*string, syntax::format("failed to parse path: {}", syntax::debug_str(string->value())));
    return Optional<P>();
  }
  return Optional<P>(std::move(path).value());
}

}  // namespace

Result<Optional<syntax::Path>> parse_lit_into_path(const ctxt::Ctxt& cx, symbol::Symbol key, NestedMeta& meta) {
  return parse_lit_into_any_path(cx, key, meta, &LitStr::parse_path);
}

Result<Optional<syntax::ExprPath>> parse_lit_into_expr_path(const ctxt::Ctxt& cx, symbol::Symbol key,
                                                            NestedMeta& meta) {
  return parse_lit_into_any_path(cx, key, meta, &LitStr::parse_expr_path);
}

Result<std::set<syntax::Lifetime>> parse_lit_into_lifetimes(const ctxt::Ctxt& cx, NestedMeta& meta) {
  Optional<LitStr> string = KAVRO_TRY(get_lit_str(cx, symbol::BORROW, meta));
  if (!string) return std::set<syntax::Lifetime>();

  // `'a + 'b`, a trailing `+` allowed. A repeat is reported as it is met, so
  // it stays reported even if the text fails to parse further on.
  std::set<syntax::Lifetime> lifetimes;
  Status parsed = string->parse_with([&](syntax::Parser& input) -> Status {
    while (!input.is_empty()) {
      syntax::Lifetime lifetime = KAVRO_TRY(syntax::parse_lifetime(input));
      // `second` is false when the lifetime was already in the set, which then keeps the one
      // entry.
      if (!lifetimes.insert(lifetime).second) {
        cx.error_spanned_by(*string, syntax::format("duplicate borrowed lifetime `{}`", lifetime));
      }
      // Without this exit the last lifetime would need a `+` after it. For `'a +` the `+` is
      // consumed and the loop condition ends the reading; for `'a 'b` the missing `+` is a parse
      // error.
      if (input.is_empty()) break;
      KAVRO_TRY(input.parse_punct<"+">());
    }
    return syntax::ok_status();
  });
  // Lifetimes read before the failure are dropped. Returning here also keeps a text such as `a`,
  // which fails with the set still empty, from being reported a second time below.
  if (!parsed.ok()) {
    cx.error_spanned_by(*string,
                        syntax::format("failed to parse borrowed lifetimes: {}", syntax::debug_str(string->value())));
    return std::set<syntax::Lifetime>();
  }
  // An empty string runs the loop zero times and parses without error, so it has to be caught
  // here.
  if (lifetimes.empty()) {
    cx.error_spanned_by(*string, "at least one lifetime must be borrowed");
    return std::set<syntax::Lifetime>();
  }
  return lifetimes;
}

}  // namespace internals::attr
