// The runs of text an answer has sent so far, found again by their text: the
// compiler side parses a run once and takes a copy of it wherever the answer
// repeats it, which costs it far less than parsing the text again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bridge {

class SentTexts {
 public:
  struct Sent {
    std::string_view text;
    // The number of its Text record among the buffer's Text records.
    uint32_t number;
    // Its Text record, and the last record that repeats it (null until one
    // does), which the encoder marks as it finds more repeats.
    uint8_t* record;
    uint8_t* last_repeat;
  };

  // Room for `capacity` texts, no more.
  explicit SentTexts(size_t capacity);

  // The text sent earlier with the same characters; or null, and `text` is
  // remembered as sent with `number` in `record`. The characters must stay
  // where they are while this table lives.
  Sent* find_or_add(std::string_view text, uint32_t number, uint8_t* record);

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  std::vector<Sent> sent_;
  // Open addressing over indexes into sent_, at most half full; a text's
  // first slot is the top bits of its hash.
  std::vector<uint32_t> slots_;
  int slot_shift_;
};

}  // namespace bridge
