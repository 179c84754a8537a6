// A list of syntax nodes with the separators between them, as written: the
// printing keeps every separator with its span and knows whether the list
// ended with one (`<T, U,>`, a trailing comma in a where clause).
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "syntax/optional.h"
#include "syntax/to_tokens.h"

namespace syntax {

namespace detail {
// Unqualified on purpose: finds member printers and, through argument-
// dependent lookup, free ones declared after this header.
template <class V>
void write_item(const V& value, TokenStream& out) {
  write_tokens(value, out);
}
}  // namespace detail

template <class T, class P>
class Punctuated {
 public:
  struct Pair {
    T value;
    Optional<P> punct;
  };

  template <class PairIt, class V>
  class ValueIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;

    ValueIterator() = default;
    explicit ValueIterator(PairIt it) : it_(it) {}
    V& operator*() const { return it_->value; }
    V* operator->() const { return &it_->value; }
    ValueIterator& operator++() {
      ++it_;
      return *this;
    }
    ValueIterator operator++(int) {
      auto copy = *this;
      ++it_;
      return copy;
    }
    friend bool operator==(const ValueIterator& a, const ValueIterator& b) { return a.it_ == b.it_; }

   private:
    PairIt it_{};
  };
  using iterator = ValueIterator<typename std::vector<Pair>::iterator, T>;
  using const_iterator = ValueIterator<typename std::vector<Pair>::const_iterator, const T>;

  bool empty() const { return pairs_.empty(); }
  size_t size() const { return pairs_.size(); }
  T& operator[](size_t i) { return pairs_[i].value; }
  const T& operator[](size_t i) const { return pairs_[i].value; }
  T& front() { return pairs_.front().value; }
  const T& front() const { return pairs_.front().value; }
  T& back() { return pairs_.back().value; }
  const T& back() const { return pairs_.back().value; }

  iterator begin() { return iterator(pairs_.begin()); }
  iterator end() { return iterator(pairs_.end()); }
  const_iterator begin() const { return const_iterator(pairs_.begin()); }
  const_iterator end() const { return const_iterator(pairs_.end()); }

  std::vector<Pair>& pairs() { return pairs_; }
  const std::vector<Pair>& pairs() const { return pairs_; }

  // True when the last value is followed by a separator.
  bool trailing_punct() const { return !pairs_.empty() && pairs_.back().punct.has_value(); }
  // The list is empty or ends with a separator: a value may follow directly.
  bool empty_or_trailing() const { return pairs_.empty() || pairs_.back().punct.has_value(); }

  // Appends a value after a separator (or as the first value). The parser
  // uses this with push_punct to rebuild the list exactly as written.
  void push_value(T value) {
    // Built in place: moving a whole Pair through temporaries trips GCC's
    // maybe-uninitialized warning on the variants inside nodes.
    pairs_.emplace_back();
    pairs_.back().value = std::move(value);
  }
  // Gives the last value its separator.
  void push_punct(P punct) { pairs_.back().punct = std::move(punct); }
  // Appends a value, adding a default separator only where one is missing.
  void push(T value) {
    if (!empty_or_trailing()) pairs_.back().punct = P{};
    push_value(std::move(value));
  }
  // Inserts a value at `index`, separated from the value after it by a
  // default separator, and from the one before by a separator supplied
  // where missing (inserting at the end is `push`).
  void insert(size_t index, T value) {
    if (index >= pairs_.size()) {
      push(std::move(value));
      return;
    }
    if (index > 0 && !pairs_[index - 1].punct) pairs_[index - 1].punct = P{};
    pairs_.emplace(pairs_.begin() + static_cast<std::ptrdiff_t>(index));
    pairs_[index].value = std::move(value);
    pairs_[index].punct = P{};
  }
  // Removes a trailing separator, if there is one.
  void pop_punct() {
    if (!pairs_.empty()) pairs_.back().punct.reset();
  }
  void clear() { pairs_.clear(); }

  void write_tokens(TokenStream& out) const {
    for (const auto& pair : pairs_) {
      detail::write_item(pair.value, out);
      if (pair.punct) detail::write_item(*pair.punct, out);
    }
  }

 private:
  std::vector<Pair> pairs_;
};

}  // namespace syntax
