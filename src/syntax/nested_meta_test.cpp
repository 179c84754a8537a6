// The attribute-argument reader: which items reach the handler, and the
// exact message and span of every way an argument list can be malformed.
#include <gtest/gtest.h>

#include "syntax/ast.h"
#include "testing/parse_test_support.h"

namespace syntax {
namespace {

using testing::Source;

// A small reader in the style of the container attributes: `rename` takes
// `= value` or a nested list, `flag` takes nothing, `value` takes `= value`,
// `late = value` fails after reading its value; other keys are unknown.
struct Reader {
  std::string seen;

  Status read_value(NestedMeta& meta) {
    Parser* input = KAVRO_TRY(meta.value());
    Expr value = KAVRO_TRY(parse_expr(*input));
    const char* kind = value.as<ExprLit>() ? "lit" : value.as<ExprParen>() ? "paren" : value.as<ExprGroup>() ? "group" : "other";
    seen += path_text(meta.path) + "=" + kind + " ";
    return ok_status();
  }

  Status handle(NestedMeta& meta) {
    if (meta.path.is_ident("rename")) {
      Lookahead look(meta.input);
      if (look.peek_punct("=")) return read_value(meta);
      if (look.peek_group(Delimiter::Parenthesis)) {
        seen += "rename( ";
        KAVRO_TRY(meta.parse_nested_meta([this](NestedMeta& inner) { return handle(inner); }));
        seen += ") ";
        return ok_status();
      }
      return look.error();
    }
    if (meta.path.is_ident("flag") || meta.path.is_ident("a")) {
      seen += path_text(meta.path) + " ";
      return ok_status();
    }
    if (meta.path.is_ident("late")) {
      KAVRO_TRY(read_value(meta));
      return meta.error("late failure");
    }
    if (meta.path.is_ident("value") || meta.path.is_ident("crate") || meta.path.is_ident("r#type")) {
      return read_value(meta);
    }
    if (meta.path.segments.size() > 1) {
      seen += path_text(meta.path) + " ";
      return ok_status();
    }
    return meta.error("unknown key `" + path_text(meta.path) + "`");
  }
};

struct Outcome {
  std::string seen;
  std::string error;  // "message @ start-end", empty on success
};

Outcome read(const char* item) {
  Source source;
  DeriveInput input = parse_derive_input(source.lex(item)).value();
  Reader reader;
  Status status = parse_nested_meta(input.attrs[0], [&](NestedMeta& meta) { return reader.handle(meta); });
  return Outcome{reader.seen, status.ok() ? "" : source.describe(status.error())};
}

TEST(NestedMeta, MalformedListsGiveExactMessagesAndSpans) {
  const std::pair<const char*, const char*> cases[] = {
      {"#[kavro] struct S;", "expected attribute arguments in parentheses: #[kavro(...)] @ 1:3-1:8"},
      {"#[a::kavro] struct S;", "expected attribute arguments in parentheses: #[a::kavro(...)] @ 1:3-1:11"},
      {"#[kavro = 1] struct S;", "expected parentheses: #[kavro(...)] @ 1:9-1:10"},
      {"#[kavro(\"a\")] struct S;", "unexpected literal in nested attribute, expected ident @ 1:9-1:12"},
      {"#[kavro(-1)] struct S;", "unexpected literal in nested attribute, expected ident @ 1:9-1:10"},
      {"#[kavro(,)] struct S;", "unexpected token in nested attribute, expected ident @ 1:9-1:10"},
      {"#[kavro(flag,,)] struct S;", "unexpected token in nested attribute, expected ident @ 1:14-1:15"},
      {"#[kavro(a b)] struct S;", "expected `,` @ 1:11-1:12"},
      {"#[kavro(flag = true)] struct S;", "expected `,` @ 1:14-1:15"},
      {"#[kavro(rename)] struct S;", "unexpected end of input, expected `=` or parentheses @ 1:15-1:16"},
      {"#[kavro(rename, flag)] struct S;", "expected `=` or parentheses @ 1:15-1:16"},
      {"#[kavro(rename[x])] struct S;", "expected `=` or parentheses @ 1:15-1:18"},
      {"#[kavro(value)] struct S;", "unexpected end of input, expected `=` @ 1:14-1:15"},
      {"#[kavro(value, flag)] struct S;", "expected `=` @ 1:14-1:15"},
      {"#[kavro(value =)] struct S;", "unexpected end of input, expected an expression @ 1:16-1:17"},
      {"#[kavro(value = , flag)] struct S;", "expected an expression @ 1:17-1:18"},
      {"#[kavro(rename = \"a\" \"b\")] struct S;", "expected `,` @ 1:22-1:25"},
      {"#[kavro(rename())] struct S;", "unexpected end of input, expected nested attribute @ 1:16-1:17"},
      {"#[kavro(rename(flag \"x\"))] struct S;", "expected `,` @ 1:21-1:24"},
      {"#[kavro(unknown = 1)] struct S;", "unknown key `unknown` @ 1:9-1:16"},
      // An error for a key occurrence covers the key and what was read.
      {"#[kavro(late = \"x\")] struct S;", "late failure @ 1:9-1:19"},
  };
  for (const auto& [item, expected] : cases) {
    EXPECT_EQ(read(item).error, expected) << item;
  }
}

TEST(NestedMeta, ItemsReachTheHandlerInOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"#[kavro()] struct S;", ""},
      {"#[kavro(flag)] struct S;", "flag "},
      {"#[kavro(flag,)] struct S;", "flag "},
      {"#[kavro{flag}] struct S;", "flag "},
      {"#[kavro(rename = 1, rename = (\"a\"), rename = __g![\"a\"], flag,)] struct S;",
       "rename=lit rename=paren rename=group flag "},
      {"#[kavro(crate = \"x\", r#type = \"y\", a::b, rename(value = 2, flag),)] struct S;",
       "crate=lit r#type=lit a::b rename( value=lit flag ) "},
  };
  for (const auto& [item, expected] : cases) {
    Outcome outcome = read(item);
    if (std::string(item).find("kavro()") != std::string::npos) {
      // An empty list is the reader's own "expected nested attribute": the
      // container reader skips `#[kavro()]` before calling it.
      EXPECT_EQ(outcome.error, "unexpected end of input, expected nested attribute @ 1:9-1:10");
      continue;
    }
    EXPECT_EQ(outcome.error, "") << item;
    EXPECT_EQ(outcome.seen, expected) << item;
  }
}

// A list read whole by a grammar of the caller's own: one token tree at a
// time, as the `repr` reader does.
TEST(NestedMeta, AttributeArgsWithOwnGrammar) {
  Source source;
  DeriveInput input = parse_derive_input(source.lex("#[repr(C, packed(2))] #[repr] struct S;")).value();
  int trees = 0;
  auto count = [&](Parser& in) -> Status {
    while (!in.is_empty()) {
      KAVRO_TRY(in.parse_token_tree());
      ++trees;
    }
    return ok_status();
  };
  EXPECT_TRUE(parse_attribute_args(input.attrs[0], count).ok());
  EXPECT_EQ(trees, 4);
  Status bare = parse_attribute_args(input.attrs[1], count);
  ASSERT_FALSE(bare.ok());
  EXPECT_EQ(source.describe(bare.error()), "expected attribute arguments in parentheses: #[repr(...)] @ 1:25-1:29");
}

}  // namespace
}  // namespace syntax
