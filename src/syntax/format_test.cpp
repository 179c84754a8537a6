// Tests of the text formatter: placeholders and escapes, the rendering of each
// kind of argument, and run-time format texts that do not fit their arguments.
#include "syntax/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "syntax/panic.h"

namespace syntax {
namespace {

// Has neither a `format_arg` overload nor a conversion to a string, so `format_one` gets as far as
// its member `to_string` branch.
struct Named {
  std::string to_string() const { return "named"; }
};

// Prints only as tokens, as most syntax nodes do.
struct PathNode {
  void write_tokens(TokenStream& out) const {
    out.push(Ident::make("a"));
    // The joint first colon keeps the pair together when rendered, hence `a :: B` and not `a : :
    // B`.
    out.push(Punct{':', Spacing::Joint, Span{}});
    out.push(Punct{':', Spacing::Alone, Span{}});
    out.push(Ident::make("B"));
  }
};

TEST(Format, PlaceholdersAndEscapes) {
  EXPECT_EQ(format("invalid field {} of {}", "x", "S"), "invalid field x of S");
  EXPECT_EQ(format("{}{}", 1, 2), "12");
  // Escapes are taken in pairs from the left: `{{{}}}` reads as `{{`, `{}`, `}}` and gives `{5}`.
  EXPECT_EQ(format("{{}} {{{}}} }}{{", 5), "{} {5} }{");
  EXPECT_EQ(format("no placeholders"), "no placeholders");
  EXPECT_EQ(format(""), "");
}

TEST(Format, ArgumentKinds) {
  std::string owned = "owned";
  std::string_view view = "view";
  TokenStream tokens;
  tokens.push(Ident::make("x"));
  tokens.push(Punct{'=', Spacing::Joint, Span{}});
  tokens.push(Punct{'>', Spacing::Alone, Span{}});
  EXPECT_EQ(format("{} {} {} {}", owned, view, "literal", 'c'), "owned view literal c");
  EXPECT_EQ(format("{} {}", true, false), "true false");
  // A `uint8_t` must come out as the number 200, not as a character; only plain `char` is appended
  // as text.
  EXPECT_EQ(format("{} {} {} {}", 0, -17, uint8_t{200}, size_t{3}), "0 -17 200 3");
  // The minimum has no positive counterpart in its own type, so this row covers the negation done
  // in unsigned arithmetic.
  EXPECT_EQ(format("{} {}", std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max()),
            "-9223372036854775808 18446744073709551615");
  EXPECT_EQ(format("{} {}", Ident::make("r#type"), Ident::make("plain")), "r#type plain");
  EXPECT_EQ(format("{}", Literal::from_source("b\"\\x00\"")), "b\"\\x00\"");
  TokenStream hash;
  hash.push(Punct{'#', Spacing::Alone, Span{}});
  EXPECT_EQ(format("{} | {}", tokens, hash[0]), "x => | #");
  EXPECT_EQ(format("{} {}", Named{}, PathNode{}), "named a :: B");
}

TEST(Format, RuntimeTextsAreCheckedWhenUsed) {
  std::string text = "struct variant {}::{}";
  EXPECT_EQ(format(runtime_format(text), "E", "V"), "struct variant E::V");
  // Two arguments are passed each time. The first two texts count 1 and 3 placeholders and the
  // others count as -1, so none matches.
  for (const char* bad : {"{}", "{} {} {}", "{", "}", "{x}", "a } b", "{:?}"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)format(runtime_format(bad), 1, 2), Panic);
  }
}

}  // namespace
}  // namespace syntax
