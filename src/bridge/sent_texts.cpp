#include "bridge/sent_texts.h"

#include <bit>
#include <functional>

namespace bridge {

SentTexts::SentTexts(size_t capacity) : slots_(std::bit_ceil(2 * capacity + 1), kEmpty) { sent_.reserve(capacity); }

SentTexts::Sent* SentTexts::find_or_add(std::string_view text, uint32_t number, uint8_t* record) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = std::hash<std::string_view>()(text) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == kEmpty) {
      slots_[i] = uint32_t(sent_.size());
      sent_.push_back(Sent{text, number, record, nullptr});
      return nullptr;
    }
    if (sent_[slots_[i]].text == text) return &sent_[slots_[i]];
  }
}

}  // namespace bridge
