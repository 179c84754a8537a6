// The attribute value readers, run the way a key callback runs them: over
// the argument list of one `#[kavro(...)]`, written as source text so that
// every recorded or returned error is checked at its line:col span.
#include "internals/attr/value_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internals/attr/cells.h"
#include "internals/ctxt.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/lit_str.h"
#include "syntax/nested_meta.h"
#include "syntax/path.h"
#include "syntax/to_tokens.h"
#include "syntax/type.h"
#include "testing/parse_test_support.h"

namespace internals::attr {
namespace {


// Checks the readers by table: a row names a reader, the argument text, and what should come out
// as value, recorded errors and returned error. `run` lexes the text, calls the chosen reader from
// inside a nested-meta callback, and turns all three results into text. `expect_cases` compares
// all three for each row, so an unexpected extra error fails as surely as a missing one. Two tests
// call for more than a table: one takes its expected message from the parser itself, the other
// looks at the spans of the parsed tokens.
enum class Reader { Renames, MultipleRenames, Bounds, Borrow, Type, Path, ExprPath };

// The value a reader gave, as text: `-` for none, `[...]` for a present
// list (so a present empty list reads `[]`).
std::string show(const syntax::Optional<syntax::LitStr>& lit) { return lit ? lit->value() : "-"; }
std::string show(const syntax::Optional<syntax::WherePredicates>& predicates) {
  return predicates ? "[" + syntax::to_string(syntax::to_token_stream(*predicates)) + "]" : "-";
}
// Serves the readers that give a type or a path. The text is rebuilt from tokens, so `Vec<u8>` is
// expected as `Vec < u8 >`.
template <class Node>
std::string show_tokens(const syntax::Optional<Node>& node) {
  return node ? syntax::to_string(syntax::to_token_stream(*node)) : "-";
}

// Runs `reader` on the first item of `args` and gives what it produced.
struct Outcome {
  // Stays empty when the reader returns an error, because `KAVRO_TRY` leaves the callback before
  // the assignment; that is how "" differs from `-`, a reader that finished without a value.
  std::string value;
  std::vector<std::string> recorded;  // "message @ 1:3-1:7"
  std::string returned;               // the error given back, or ""
};

Outcome run(Reader reader, const std::string& args) {
  // The same source lexes the text and later turns spans into line and column, so it has to last
  // until both kinds of error are described.
  syntax::testing::Source source;
  syntax::TokenStream tokens = source.lex(args);
  ctxt::Ctxt cx;
  Outcome out;
  auto handler = [&](syntax::NestedMeta& meta) -> syntax::Status {
    // The key written in `args` is not looked at: the reader and its symbol come from the enum, so
    // a row must spell the matching key itself for its messages to make sense.
    switch (reader) {
      case Reader::Renames: {
        auto [ser, de] = KAVRO_TRY(get_renames(cx, symbol::RENAME, meta));
        out.value = "ser: " + show(ser) + " | de: " + show(de);
        break;
      }
      case Reader::MultipleRenames: {
        auto [ser, de] = KAVRO_TRY(get_multiple_renames(cx, meta));
        out.value = "ser: " + show(ser) + " | de:";
        // Each name brings its own leading space, so an empty list reads `de:` with nothing after
        // it, unlike the `de: -` of the other two-sided readers.
        for (auto name : de) out.value += " " + name.value();
        break;
      }
      case Reader::Bounds: {
        auto [ser, de] = KAVRO_TRY(get_where_predicates(cx, meta));
        out.value = "ser: " + show(ser) + " | de: " + show(de);
        break;
      }
      case Reader::Borrow: {
        auto lifetimes = KAVRO_TRY(parse_lit_into_lifetimes(cx, meta));
        // The set gives its lifetimes in order, so `'b + 'a` is shown as `'a 'b`.
        for (auto lifetime : lifetimes) out.value += (out.value.empty() ? "" : " ") + lifetime.to_string();
        break;
      }
      case Reader::Type:
        out.value = show_tokens(KAVRO_TRY(parse_lit_into_ty(cx, symbol::FROM, meta)));
        break;
      case Reader::Path:
        out.value = show_tokens(KAVRO_TRY(parse_lit_into_path(cx, symbol::REMOTE, meta)));
        break;
      case Reader::ExprPath:
        out.value = show_tokens(KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::WITH, meta)));
        break;
    }
    return syntax::ok_status();
  };
  // `call_site` is the span used when the text ends too early, since no token is left to point at;
  // this is why `rename =` is expected at `call_site-call_site`.
  syntax::Status status = syntax::parse_all(tokens, syntax::Span::call_site(), [&](syntax::Parser& input) {
    return syntax::parse_nested_meta(input, handler);
  });
  if (!status.ok()) out.returned = source.describe(status.error());
  // The context is checked whether or not parsing failed, so errors recorded before a returned one
  // are not lost. `check` consumes the context, so it has to come after all reading.
  syntax::Status checked = std::move(cx).check();
  if (!checked.ok()) {
    for (auto m : checked.error().messages()) {
      out.recorded.push_back(m.message + " @ " + source.map.describe(m.start) + "-" + source.map.describe_end(m.end));
    }
  }
  return out;
}

// The last three fields stand in the same order as those of `Outcome`; an empty `recorded` or
// `returned` asserts that there was no such error.
struct Case {
  Reader reader;
  std::string args;
  std::string value;
  std::vector<std::string> recorded;
  std::string returned;
};

// A mismatch does not stop the loop, and the trace names the arguments of the row that failed.
void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome out = run(c.reader, c.args);
    EXPECT_EQ(out.value, c.value);
    EXPECT_EQ(out.recorded, c.recorded);
    EXPECT_EQ(out.returned, c.returned);
  }
}

TEST(Readers, TwoSidedNames) {
  // Columns count from 1 and the end is exclusive: in `rename(serialize = "a", serialize = "b")`
  // the second `serialize` fills columns 25 to 33, hence `1:25-1:34`.
  const std::string dup = "duplicate kavro attribute `rename`";
  expect_cases({
      {Reader::Renames, R"(rename = "a")", "ser: a | de: a", {}, ""},
      {Reader::Renames, R"(rename(serialize = "a"))", "ser: a | de: -", {}, ""},
      {Reader::Renames, R"(rename(deserialize = "b", serialize = "a"))", "ser: a | de: b", {}, ""},
      {Reader::Renames, R"(rename(serialize = "a",))", "ser: a | de: -", {}, ""},
      // Inside the parentheses at least one item is expected.
      {Reader::Renames, R"(rename())", "", {}, "unexpected end of input, expected nested attribute @ 1:8-1:9"},
      // A side given twice is an error at its second inner key, and counts as not given.
      {Reader::Renames, R"(rename(serialize = "a", serialize = "b"))", "ser: - | de: -", {dup + " @ 1:25-1:34"}, ""},
      {Reader::Renames, R"(rename(deserialize = "a", deserialize = "b"))", "ser: - | de: -",
       {dup + " @ 1:27-1:38"}, ""},
      {Reader::MultipleRenames, R"(rename(serialize = "a", serialize = "b"))", "ser: - | de:",
       {dup + " @ 1:25-1:34"}, ""},
      {Reader::MultipleRenames, R"(rename(deserialize = "a", deserialize = "b"))", "ser: - | de: a b", {}, ""},
      {Reader::MultipleRenames, R"(rename = "x")", "ser: x | de: x", {}, ""},
  });
}

// These rows expect an empty value and nothing recorded, because the error comes back through the
// callback instead. The span marks the token that did not fit: the comma in `rename, skip`, both
// brackets in `rename[]`.
TEST(Readers, MalformedTwoSidedFormsEndTheAttribute) {
  expect_cases({
      {Reader::Renames, R"(rename(other = "a"))", "", {},
       "malformed rename attribute, expected `rename(serialize = ..., deserialize = ...)` @ 1:8-1:13"},
      {Reader::Renames, "rename", "", {}, "unexpected end of input, expected `=` or parentheses @ call_site-call_site"},
      {Reader::Renames, "rename, skip", "", {}, "expected `=` or parentheses @ 1:7-1:8"},
      {Reader::Renames, "rename[]", "", {}, "expected `=` or parentheses @ 1:7-1:9"},
      // Errors of the inner list and of a side's value are given back too.
      {Reader::Renames, R"(rename(serialize "a"))", "", {}, "expected `=` @ 1:18-1:21"},
      {Reader::Renames, R"(rename(serialize = "a" deserialize = "b"))", "", {}, "expected `,` @ 1:24-1:35"},
      {Reader::Renames, R"(rename("a"))", "", {},
       "unexpected literal in nested attribute, expected ident @ 1:8-1:11"},
      {Reader::Renames, "rename =", "", {}, "unexpected end of input, expected an expression @ call_site-call_site"},
  });
}

TEST(Readers, StringValues) {
  // Fits the `key = value` form, where the item name is the key itself; the rows with an inner
  // `serialize` or `deserialize` spell out their own text.
  const std::string not_a_string = R"(expected kavro rename attribute to be a string: `rename = "..."`)";
  expect_cases({
      {Reader::Renames, "rename = 1", "ser: - | de: -", {not_a_string + " @ 1:10-1:11"}, ""},
      {Reader::Renames, "rename(serialize = 1)", "ser: - | de: -",
       {R"(expected kavro rename attribute to be a string: `serialize = "..."` @ 1:20-1:21)"}, ""},
      {Reader::Renames, "rename(deserialize = b\"x\")", "ser: - | de: -",
       {R"(expected kavro rename attribute to be a string: `deserialize = "..."` @ 1:22-1:26)"}, ""},
      // Parentheses are the user's writing; an invisible group from a macro is not.
      {Reader::Renames, R"(rename = ("a"))", "ser: - | de: -", {not_a_string + " @ 1:10-1:15"}, ""},
      {Reader::Renames, R"(rename = __g![__g!["a"]])", "ser: a | de: a", {}, ""},
      {Reader::Renames, "rename = a::b", "ser: - | de: -", {not_a_string + " @ 1:10-1:14"}, ""},
      // A suffix is reported, and the literal is still used.
      {Reader::Renames, R"(rename = "a"x)", "ser: a | de: a", {"unexpected suffix `x` on string literal @ 1:10-1:14"},
       ""},
      {Reader::Renames, R"(rename = r#"a"b"#)", "ser: a\"b | de: a\"b", {}, ""},
  });
}

// `-` and `[]` must stay apart here: a side that was not given, or was given twice, is `-`, while
// an empty string or a value of the wrong kind gives `[]`.
TEST(Readers, WherePredicates) {
  expect_cases({
      {Reader::Bounds, R"(bound = "")", "ser: [] | de: []", {}, ""},
      {Reader::Bounds, R"(bound = "T: Clone,")", "ser: [T : Clone ,] | de: [T : Clone ,]", {}, ""},
      {Reader::Bounds, R"(bound(deserialize = "T: Default, 'a: 'b"))", "ser: - | de: [T : Default , 'a : 'b]", {},
       ""},
      {Reader::Bounds, R"(bound(serialize = "T: Clone", serialize = "T: Copy"))", "ser: - | de: -",
       {"duplicate kavro attribute `bound` @ 1:31-1:40"}, ""},
      // A value of the wrong kind still counts as a bound: an empty one.
      {Reader::Bounds, "bound = 1", "ser: [] | de: []",
       {R"(expected kavro bound attribute to be a string: `bound = "..."` @ 1:9-1:10)"}, ""},
  });
}

TEST(Readers, MalformedWherePredicatesRecordTheParsersMessageAtTheLiteral) {
  for (std::string text : {"T", "T: Clone T: Copy", "T: Clone\" x"}) {
    SCOPED_TRACE(text);
    // The raw form keeps the quote in the third text inside the literal, so that text reaches the
    // where-predicate parser whole.
    std::string literal = "r#\"" + text + "\"#";
    Outcome out = run(Reader::Bounds, "bound = " + literal);
    // The text is the parser's own; this layer fixes only that it is
    // recorded once, at the literal, and that the list is then empty.
    syntax::testing::Source source;
    // The same literal is parsed directly to get the expected message. Its span is not compared,
    // because the literal lexed alone starts at column 1 and not at column 9.
    auto lit = syntax::LitStr::from(*source.lex(literal)[0].literal());
    ASSERT_TRUE(lit);
    auto parsed = lit->parse_where_predicates();
    ASSERT_FALSE(parsed.ok());
    // `bound = ` takes eight columns, so the literal starts at column 9. For the text `T` it is
    // `r#"T"#`, six characters long, and the end is 15.
    std::string end = "1:" + std::to_string(9 + literal.size());
    EXPECT_EQ(out.recorded, std::vector<std::string>{parsed.error().message() + " @ 1:9-" + end});
    // One failed literal gives the empty list to both sides, yet its error is recorded once, since
    // the `=` form reads the value a single time.
    EXPECT_EQ(out.value, "ser: [] | de: []");
  }
}

// The errors here mark the whole literal and not the lifetime at fault: `"'a + 'a"` is nine
// characters from column 10, so its end is 19. A duplicate alone keeps the value, while a failed
// parse or an empty text gives an empty one.
TEST(Readers, BorrowedLifetimes) {
  expect_cases({
      {Reader::Borrow, R"(borrow = "'a + 'b")", "'a 'b", {}, ""},
      {Reader::Borrow, R"(borrow = "'b + 'a")", "'a 'b", {}, ""},
      {Reader::Borrow, R"(borrow = "'a +")", "'a", {}, ""},
      {Reader::Borrow, R"(borrow = "'a + 'a")", "'a", {"duplicate borrowed lifetime `'a` @ 1:10-1:19"}, ""},
      {Reader::Borrow, R"(borrow = "")", "", {"at least one lifetime must be borrowed @ 1:10-1:12"}, ""},
      {Reader::Borrow, R"(borrow = "a")", "", {R"(failed to parse borrowed lifetimes: "a" @ 1:10-1:13)"}, ""},
      {Reader::Borrow, R"(borrow = "'a 'b")", "", {R"(failed to parse borrowed lifetimes: "'a 'b" @ 1:10-1:17)"},
       ""},
      {Reader::Borrow, R"(borrow = "+ 'a")", "", {R"(failed to parse borrowed lifetimes: "+ 'a" @ 1:10-1:16)"}, ""},
      // A repeat found before the text breaks stays reported.
      {Reader::Borrow, R"(borrow = "'a + 'a + b")", "",
       {"duplicate borrowed lifetime `'a` @ 1:10-1:23",
        R"(failed to parse borrowed lifetimes: "'a + 'a + b" @ 1:10-1:23)"},
       ""},
      // The suffix is refused by the reading and again by the content parse.
      {Reader::Borrow, R"(borrow = "'a"s)", "",
       {"unexpected suffix `s` on string literal @ 1:10-1:15",
        R"(failed to parse borrowed lifetimes: "'a" @ 1:10-1:15)"},
       ""},
  });
}

// A type failure repeats the key in its message and a path failure does not. The row with a quote
// and a newline checks that both are escaped in the message, and `f()` shows that a valid
// expression which is no path is refused.
TEST(Readers, ContentAsTypeOrPath) {
  expect_cases({
      {Reader::Type, R"(from = "Vec<u8>")", "Vec < u8 >", {}, ""},
      {Reader::Type, R"(from = "Vec<")", "-", {R"(failed to parse type: from = "Vec<" @ 1:8-1:14)"}, ""},
      {Reader::Type, R"(from = "u8 u8")", "-", {R"(failed to parse type: from = "u8 u8" @ 1:8-1:15)"}, ""},
      {Reader::Type, R"(from = "\"\n")", "-", {R"(failed to parse type: from = "\"\n" @ 1:8-1:14)"}, ""},
      {Reader::Type, "from = 1", "-",
       {R"(expected kavro from attribute to be a string: `from = "..."` @ 1:8-1:9)"}, ""},
      {Reader::Path, R"(remote = "a::B<T>")", "a :: B < T >", {}, ""},
      {Reader::Path, R"(remote = "a::")", "-", {R"(failed to parse path: "a::" @ 1:10-1:15)"}, ""},
      {Reader::Path, R"(remote = "<T as Tr>::X")", "-", {R"(failed to parse path: "<T as Tr>::X" @ 1:10-1:24)"}, ""},
      {Reader::ExprPath, R"(with = "a::f::<T>")", "a :: f :: < T >", {}, ""},
      {Reader::ExprPath, R"(with = "<T as Tr>::f")", "< T as Tr > :: f", {}, ""},
      {Reader::ExprPath, R"-(with = "f()")-", "-", {R"-(failed to parse path: "f()" @ 1:8-1:13)-"}, ""},
  });
}

TEST(Readers, ParsedContentCarriesTheLiteralsSpan) {
  syntax::testing::Source source;
  // The tuple is there so that the parsed type contains a parenthesised group, whose spans are
  // checked apart from those of plain tokens.
  syntax::TokenStream tokens = source.lex(R"(from = "Vec<(u8, u8)>")");
  ctxt::Ctxt cx;
  syntax::Optional<syntax::Type> ty;
  syntax::Status status = syntax::parse_all(tokens, syntax::Span::call_site(), [&](syntax::Parser& input) {
    return syntax::parse_nested_meta(input, [&](syntax::NestedMeta& meta) -> syntax::Status {
      ty = KAVRO_TRY(parse_lit_into_ty(cx, symbol::FROM, meta));
      return syntax::ok_status();
    });
  });
  ASSERT_TRUE(status.ok());
  // A bad string would leave `status` ok and show up in the context, so both are checked before
  // `ty` is used.
  ASSERT_TRUE(std::move(cx).check().ok());
  ASSERT_TRUE(ty);
  // The tokens are `from`, `=` and the literal, which makes the literal number 2.
  syntax::Span literal = tokens[2].span();
  for (const std::string& token : syntax::testing::token_spans(syntax::to_token_stream(*ty))) {
    // An `end` entry has no `@` part to compare.
    if (token == "end") continue;
    std::string at = std::to_string(literal.handle);
    if (token.starts_with("group")) {
      // A group lists three spans, and all of them must be the literal's, so that an error raised
      // later on any part of the type points at the string the user wrote.
      EXPECT_EQ(token, "group0@" + at + "/" + at + "/" + at);
    } else {
      EXPECT_TRUE(token.ends_with("@" + at)) << token;
    }
  }
}

}  // namespace
}  // namespace internals::attr
