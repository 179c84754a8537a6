// The token buffer codec: what goes in comes out, spans and all; malformed
// buffers and impossible tokens are panics with a message; nesting past the
// limit is a compile error at the first group too deep.
#include "bridge/buffer_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bridge/wire_format.h"
#include "syntax/lexer.h"
#include "syntax/panic.h"
#include "testing/token_description.h"

namespace bridge {
namespace {

using syntax::Delimiter;
using syntax::Group;
using syntax::Ident;
using syntax::Literal;
using syntax::Punct;
using syntax::Spacing;
using syntax::Span;
using syntax::TokenStream;
using ::testing::HasSubstr;

// Everything the codec must keep, a literal's stored form included.
std::string describe(syntax::TokenView tokens) {
  return syntax::testing::describe_tokens(tokens, syntax::testing::LiteralDetail::Form);
}

// Handles 1 to 15 are each used once, so a span that is dropped or swapped on the way shows up in
// the description. The tokens make 14 records, two for each group, and 45 bytes of text; tests
// below count on both numbers and on the order of the records.
TokenStream sample() {
  TokenStream inner;
  inner.push(Punct{'\'', Spacing::Joint, Span{5}});
  inner.push(Ident::make("a", Span{6}));
  inner.push(Literal::from_source("1.5e3f32", Span{7}));
  inner.push(Literal::string("q\"\n", Span{8}));
  // The length is given because the value ends in a zero byte, which a plain C string would lose.
  // The byte 0xff also makes the stream's pool as a whole invalid UTF-8, so the encoder has to
  // check each identifier and string by itself here.
  inner.push(Literal::byte_string(std::string("\xff\0", 2), Span{9}));
  // The largest u64: the decoder parses the digits into a uint64_t, so one more would be refused.
  inner.push(Literal::integer(18446744073709551615ull, "u64", Span{10}));
  inner.push(Literal::integer(0, "", Span{0}));
  // An empty group, whose close record follows its open record directly.
  inner.push(Group{Delimiter::None, {}, Span{11}, Span{12}, Span{13}});
  TokenStream top;
  // The prefix becomes the record's raw flag, and the text in the pool is just `type`.
  top.push(Ident::make("r#type", Span{1}));
  top.push(Ident::make("$crate", Span{2}));
  top.push(Group{Delimiter::Bracket, std::move(inner), Span{3}, Span{4}, Span{14}});
  top.push(Punct{'>', Spacing::Alone, Span{15}});
  return top;
}

TEST(BufferCodec, RoundTripKeepsEveryKindFlagOriginAndSpan) {
  TokenStream tokens = sample();
  // 16 is the smallest span count that admits handle 15.
  auto bytes = encode_token_buffer(tokens, 16);
  auto decoded = decode_token_buffer(bytes);
  EXPECT_EQ(decoded.span_count, 16u);
  EXPECT_FALSE(decoded.too_deep);
  EXPECT_EQ(describe(decoded.tokens), describe(tokens));
  // An empty stream encodes to a bare header. It still needs a span count of 1, since the decoder
  // refuses an empty span table.
  EXPECT_EQ(describe(decode_token_buffer(encode_token_buffer({}, 1)).tokens), "");
}

// Passes when `f` throws a syntax::Panic whose text contains `message`. Any other exception leaves
// this function and fails the test through gtest.
void expect_panic(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no panic, expected: " << message;
  } catch (const syntax::Panic& p) {
    EXPECT_THAT(p.what(), HasSubstr(message));
  }
}

// The same run of call-site tokens three times, a user's token between.
TokenStream repeated_run() {
  TokenStream run = std::move(syntax::lex("x :: y (1)")).value();
  TokenStream tokens;
  for (uint32_t i = 1; i <= 3; ++i) {
    tokens.extend(run);
    // The spans 1 and 2 keep each `z` out of the runs around it, and need a span count of 3 or
    // more.
    if (i < 3) tokens.push(Ident::make("z", Span{i}));
  }
  return tokens;
}

// Puts the value together byte by byte, so the test reads the little-endian fields the same way on
// any host.
uint32_t u32_at(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

TEST(BufferCodec, ARepeatedRunGoesAsTextOnceAndThenAsRepeatsOfIt) {
  TokenStream tokens = repeated_run();
  auto bytes = encode_token_buffer(tokens, 3);
  // kind, flag (kept or last) and x (text number) of each record.
  std::string records;
  // Offset 12 of the header holds the record count. Within a record, the kind is at byte 0, the
  // flag at byte 1 and x at byte 4.
  for (size_t i = 0; i < u32_at(bytes, 12); ++i) {
    size_t at = wire::kHeaderSize + i * wire::kRecordSize;
    records += std::to_string(bytes[at]) + "/" + std::to_string(bytes[at + 1]) + "/" +
               std::to_string(u32_at(bytes, at + 4)) + " ";
  }
  const auto text = std::to_string(int(wire::RecordKind::Text));
  const auto again = std::to_string(int(wire::RecordKind::TextAgain));
  const auto ident = std::to_string(int(wire::RecordKind::Ident));
  // The first run is marked as kept because later records repeat it. Each repeat is written with
  // flag 1, and the next one clears it, so the flag stays set on the last alone. For an identifier
  // x is a pool offset: the run's text takes bytes 0 to 9, so the two `z` lie at 10 and 11.
  EXPECT_EQ(records, text + "/1/0 " + ident + "/0/10 " + again + "/0/0 " + ident + "/0/11 " + again + "/1/0 ");
  // The pool holds the run's text once, beside the identifiers' texts.
  EXPECT_EQ(u32_at(bytes, 16), 2 + std::string("x :: y (1)").size());
  EXPECT_EQ(describe(decode_token_buffer(bytes).tokens), describe(tokens));
}

TEST(BufferCodec, DecodingRejectsRepeatsOfTextsNotKept) {
  const std::vector<uint8_t> good = encode_token_buffer(repeated_run(), 3);
  // Records 0, 2 and 4 are the text and its two repeats; 1 and 3 are the `z` identifiers.
  const size_t text = wire::kHeaderSize, again = text + 2 * wire::kRecordSize, last = again + 2 * wire::kRecordSize;
  auto patched = [&](size_t at, uint8_t byte) {
    auto b = good;
    b[at] = byte;
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // Clearing the flag of record 0 makes the first repeat fail. Setting it on record 2 ends the
  // text's use there, so record 4 fails instead. Text number 1 does not exist, as the buffer has
  // one text, numbered 0. Byte 8 belongs to y, which a repeat must leave zero.
  const Case cases[] = {
      {"never kept", patched(text + 1, 0), "record 2: repeats text 0, which is not kept"},
      {"after its last repeat", patched(again + 1, 1), "record 4: repeats text 0, which is not kept"},
      {"no such text", patched(last + 4, 1), "record 4: repeats text 1, which is not kept"},
      {"reserved", patched(again + 8, 1), "record 2: reserved field is not zero"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    expect_panic([&] { decode_token_buffer(c.bytes); }, std::string("malformed token buffer: ") + c.message);
  }
}

TEST(BufferCodec, EncodingRefusesTokensTheCompilerCannotTake) {
  // The lambda returned holds its own copy of the stream, because it runs later, inside
  // expect_panic. With 4 spans, handles 0 to 3 are valid.
  auto encode_one = [](const auto& token, uint32_t spans = 4) {
    TokenStream s;
    s.push(token);
    return [s, spans] { encode_token_buffer(s, spans); };
  };
  Literal bad_integer = Literal::integer(5);
  // Written over the stored digits directly, since the factory takes a number and could not
  // produce this text.
  bad_integer.stored = "5e3";
  Literal bad_suffix = Literal::integer(5);
  bad_suffix.suffix = syntax::IntegerSuffix(7);
  expect_panic(encode_one(Ident::make("x", Span{4})), "span handle 4 was not handed out");
  // Handle 9 sits in the group's close record, which the encoder checks when it reaches the open
  // one.
  expect_panic(encode_one(Group{Delimiter::Brace, {}, Span{1}, Span{2}, Span{9}}), "span handle 9 was not handed out");
  expect_panic(encode_one(Punct{'a', Spacing::Alone, {}}), "punctuation character 97");
  // Built without Ident::make, so that the prefix stays in the text instead of becoming the flag.
  expect_panic(encode_one(Ident{"r#x", false, {}}), "identifier 'r#x'");
  expect_panic(encode_one(Ident{"", false, {}}), "identifier ''");
  expect_panic(encode_one(bad_integer), "is not decimal");
  expect_panic(encode_one(bad_suffix), "integer suffix 7");
  expect_panic(encode_one(Literal::from_source("", {})), "empty or non-UTF-8 literal");
  expect_panic(encode_one(Literal::from_source("\"\xff\"", {})), "empty or non-UTF-8 literal");
}

TEST(BufferCodec, DecodingRejectsMalformedBuffers) {
  const std::vector<uint8_t> good = encode_token_buffer(sample(), 16);
  const size_t first = wire::kHeaderSize;  // record 0: the raw identifier `type`
  const size_t group = first + 2 * wire::kRecordSize;
  // Both helpers change a copy, so each case differs from the good buffer in one place.
  auto patched = [&](size_t at, uint8_t byte) {
    auto b = good;
    b[at] = byte;
    return b;
  };
  auto with_u32 = [&](size_t at, uint32_t v) {
    auto b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
  };
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> stray_close = encode_token_buffer({}, 1);
  // The count must match the record appended next, or the length check in the header would panic
  // before the record is read.
  stray_close[12] = 1;  // one record
  stray_close.insert(stray_close.end(), {uint8_t(wire::RecordKind::GroupClose), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The pool follows the 14 records and starts with record 0's text, `type`.
  const size_t pool = wire::kHeaderSize + 14 * wire::kRecordSize;
  // Turns `type` into `r#pe`, with the length unchanged.
  auto raw_prefix = patched(pool + 1, '#');
  raw_prefix[pool] = 'r';

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // The good length is 20 bytes of header, 14 records of 16 bytes and 45 of pool: 289. Lowering
  // the span count to 15 leaves just the final punct, record 13 with handle 15, out of range.
  const Case cases[] = {
      {"empty", {}, "shorter than its header"},
      {"truncated", truncated, "length 288 does not match its header (289)"},
      {"magic", patched(0, 'X'), "bad magic number"},
      {"version", with_u32(4, 1), "version 1, expected 3"},
      {"no span table", with_u32(8, 0), "span table is empty"},
      {"handle", with_u32(8, 15), "record 13: span handle 15 out of range (15 spans)"},
      {"kind", patched(first, 9), "record 0: unknown record kind 9"},
      {"reserved", patched(first + 3, 1), "record 0: reserved byte is not zero"},
      {"delimiter", patched(group + 1, 7), "record 2: unknown delimiter 7"},
      {"punct", patched(group + wire::kRecordSize + 1, 'a'), "record 3: unsupported punctuation character 97"},
      {"pool bounds", with_u32(first + 8, 1000), "record 0: text lies outside the string pool"},
      {"raw prefix", raw_prefix, "record 0: identifier text carries the raw prefix"},
      {"utf-8", patched(pool, 0xff), "record 0: identifier is not UTF-8"},
      {"stray close", stray_close, "record 0: group close without an open group"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    expect_panic([&] { decode_token_buffer(c.bytes); }, std::string("malformed token buffer: ") + c.message);
  }
}

TEST(BufferCodec, UnclosedGroupsAreMalformed) {
  TokenStream s;
  s.push(Group::make(Delimiter::Brace, {}));
  auto bytes = encode_token_buffer(s, 1);
  // Drop the close record and shrink the header's record count to match.
  bytes.erase(bytes.begin() + wire::kHeaderSize + wire::kRecordSize, bytes.begin() + wire::kHeaderSize + 2 * wire::kRecordSize);
  // With one record counted the length fits again, so decoding gets as far as the missing close.
  bytes[12] = 1;
  expect_panic([&] { decode_token_buffer(bytes); }, "group opened at record 0 is never closed");
}

TokenStream nested(size_t depth) {
  TokenStream s;
  s.push(Ident::make("x"));
  // Wraps from the inside out, so the outermost group gets handle 1 and the innermost handle
  // `depth`: a group's handle tells its level.
  for (size_t level = depth; level > 0; --level) {
    TokenStream outer;
    auto span = Span{uint32_t(level)};
    outer.push(Group{Delimiter::Parenthesis, std::move(s), span, span, span});
    s = std::move(outer);
  }
  return s;
}

TEST(BufferCodec, NestingPastTheLimitIsACompileErrorAtTheFirstGroupTooDeep) {
  auto at_limit = decode_token_buffer(encode_token_buffer(nested(kMaxGroupNesting), kMaxGroupNesting + 2));
  // The limit itself is allowed: the decoder objects when a further group opens while 1024 are
  // open.
  EXPECT_FALSE(at_limit.too_deep);

  auto past = decode_token_buffer(encode_token_buffer(nested(kMaxGroupNesting + 2), kMaxGroupNesting + 3));
  ASSERT_TRUE(past.too_deep);
  // Two groups lie past the limit, 1025 and 1026, but the first one sets the error and the second
  // leaves it as it is.
  ASSERT_EQ(past.too_deep->messages().size(), 1u);
  EXPECT_EQ(past.too_deep->messages()[0].start, Span{uint32_t(kMaxGroupNesting + 1)});
  EXPECT_THAT(past.too_deep->message(), HasSubstr("item nested too deeply: more than 1024 levels"));
}

}  // namespace
}  // namespace bridge
