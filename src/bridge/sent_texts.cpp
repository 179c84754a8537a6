#include "bridge/sent_texts.h"

#include <bit>
#include <cstring>

namespace bridge {

namespace {

// The runs' texts are long (a hundred bytes or so), so they are hashed eight
// bytes at a time, the last eight (which may overlap the word before) for
// what is left. Multiplying carries every bit upwards, so the top bits of
// the hash depend on all of the text: they pick the slot.
uint64_t hash_text(std::string_view text) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const char* p = text.data();
  const size_t size = text.size();
  uint64_t word = 0;
  if (size < 8) {
    std::memcpy(&word, p, size);
    return (size ^ word) * kMultiplier;
  }
  uint64_t hash = size;
  for (const char* last = p + size - 8; p < last; p += 8) {
    std::memcpy(&word, p, 8);
    hash = (hash ^ word) * kMultiplier;
  }
  std::memcpy(&word, text.data() + size - 8, 8);
  return (hash ^ word) * kMultiplier;
}

}  // namespace

// Two slots at least, so that the shift that keeps a hash's top bits stays
// below 64.
SentTexts::SentTexts(size_t capacity)
    : slots_(std::bit_ceil(2 * capacity + 2), kEmpty), slot_shift_(64 - std::countr_zero(slots_.size())) {
  sent_.reserve(capacity);
}

SentTexts::Sent* SentTexts::find_or_add(std::string_view text, uint32_t number, uint8_t* record) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash_text(text) >> slot_shift_;; i = (i + 1) & mask) {
    if (slots_[i] == kEmpty) {
      slots_[i] = uint32_t(sent_.size());
      sent_.push_back(Sent{text, number, record, nullptr});
      return nullptr;
    }
    if (sent_[slots_[i]].text == text) return &sent_[slots_[i]];
  }
}

}  // namespace bridge
