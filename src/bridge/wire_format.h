// The layout of the token buffer that crosses the C ABI in both directions.
// bridge/src/wire.rs holds the same constants for the Rust side; the two must
// change together, and the version must go up when they do.
//
// All integers are little-endian. A buffer is a header, then fixed-size
// records in token order (a group is its open record, its contents, its close
// record), then a string pool that the records point into:
//
//   header  magic "KVTB" | version u32 | span_count u32 | record_count u32 | pool_len u32
//   record  kind u8 | a u8 | b u8 | 0 u8 | x u32 | y u32 | span u32
//
//   kind        a            b              x            y            span
//   GroupOpen   delimiter    0              open span    close span   whole group
//   GroupClose  0            0              0            0            0
//   Ident       raw (0/1)    0              pool offset  pool length  span
//   Punct       character    spacing (0/1)  0            0            span
//   Literal     origin       integer suffix pool offset  pool length  span
//   Text        kept (0/1)   0              pool offset  pool length  0
//   TextAgain   last (0/1)   0              text number  0            0
//
// Span handles index the compiler side's span table, which has span_count
// entries (entry 0 is the call site). Texts are UTF-8, except the bytes of a
// byte-string literal. A literal's pool text is its source text (origin
// Source), its value (String, ByteString) or its decimal digits (Integer).
// A Text record, which only the engine writes, stands for the tokens that
// its pool text parses to, every one at the call site (bridge/text_runs.h
// says when the engine may write one). Text records are numbered from 0 in
// buffer order, and a TextAgain record stands for the same tokens as the
// Text record it numbers, which is then marked kept: the compiler side keeps
// what it parsed until the TextAgain marked last, after which no record
// names that text again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bridge::wire {

inline constexpr unsigned char kMagic[4] = {'K', 'V', 'T', 'B'};
inline constexpr uint32_t kVersion = 3;
inline constexpr size_t kHeaderSize = 20;
inline constexpr size_t kRecordSize = 16;

enum class RecordKind : uint8_t {
  GroupOpen = 1,
  GroupClose = 2,
  Ident = 3,
  Punct = 4,
  Literal = 5,
  Text = 6,
  TextAgain = 7,
};

// Delimiter, spacing and literal origin travel as the values of
// syntax::Delimiter, syntax::Spacing and syntax::LiteralOrigin.
enum class IntegerSuffix : uint8_t { None = 0, U32 = 1, U64 = 2, Usize = 3 };

}  // namespace bridge::wire
