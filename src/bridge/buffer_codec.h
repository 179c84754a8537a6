// Converts between token streams and the flat buffer of wire_format.h. Both
// directions are iterative, so nesting depth is bounded only by memory, and
// both validate everything: a malformed buffer or an impossible token is a
// syntax::Panic with a clear message, never undefined behaviour.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "syntax/error.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace bridge {

// The engine takes no item nested deeper than this, which no real item
// comes near; past it the item is answered with one compile error.
inline constexpr size_t kMaxGroupNesting = 1024;

struct DecodedBuffer {
  syntax::TokenStream tokens;
  // Valid span handles are below this.
  uint32_t span_count = 1;
  // Set when the item nests groups deeper than kMaxGroupNesting: the error
  // points at the first group past the limit, and `tokens` is incomplete.
  syntax::Optional<syntax::Error> too_deep;
};

DecodedBuffer decode_token_buffer(std::span<const uint8_t> bytes);

// A buffer in memory from malloc, which the compiler side frees through
// kavro_engine_free once it took it; freed here unless released to it.
class MallocBuffer {
 public:
  // Throws std::bad_alloc when there is no memory for it.
  explicit MallocBuffer(size_t len);
  static MallocBuffer copy_of(std::span<const uint8_t> bytes);
  MallocBuffer(MallocBuffer&& other) noexcept;
  MallocBuffer& operator=(MallocBuffer&&) = delete;
  ~MallocBuffer();

  uint8_t* data() const { return data_; }
  size_t size() const { return len_; }
  // Keeps the first `len` bytes (no more than it has) and gives the rest of
  // the memory back.
  void shrink_to(size_t len);
  // The memory, now the caller's to free.
  uint8_t* release() { return std::exchange(data_, nullptr); }

 private:
  uint8_t* data_;
  size_t len_;
};

// Every span handle in `tokens` must be below `span_count`: the compiler side
// can only resolve handles it handed out. Written straight into the memory
// the compiler side takes.
// Runs of call-site tokens go as text (bridge/text_runs.h), each text once
// however often the answer repeats it, unless `text_runs` is false, as for
// the rig that checks that they may.
MallocBuffer encode_for_compiler(const syntax::TokenStream& tokens, uint32_t span_count, bool text_runs = true);
// The same bytes, for tests.
std::vector<uint8_t> encode_token_buffer(const syntax::TokenStream& tokens, uint32_t span_count);

}  // namespace bridge
