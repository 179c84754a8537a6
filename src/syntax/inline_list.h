// A list that keeps its first N elements in itself and goes to the heap only
// past them: for the short lists made on every expansion of a template (its
// holes' bindings, the groups open in the output), where a std::vector would
// cost an allocation each time. Only for trivially copyable elements, and
// never copied.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace syntax {

template <class T, size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T> && N > 0);

 public:
  InlineList() = default;
  InlineList(const InlineList&) = delete;
  InlineList& operator=(const InlineList&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& front() { return data_[0]; }
  T& back() { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void push_back(const T& value) {
    if (size_ == capacity_) grow(capacity_ * 2);
    data_[size_++] = value;
  }
  void pop_back() { --size_; }
  // Grows to `count` elements, the new ones value-initialized.
  void resize(size_t count) {
    if (count > capacity_) grow(count);
    for (size_t i = size_; i < count; ++i) data_[i] = T{};
    size_ = count;
  }

 private:
  void grow(size_t capacity) {
    auto grown = std::make_unique<T[]>(capacity);
    std::memcpy(grown.get(), data_, size_ * sizeof(T));
    heap_ = std::move(grown);
    data_ = heap_.get();
    capacity_ = capacity;
  }

  T inline_[N];
  std::unique_ptr<T[]> heap_;
  T* data_ = inline_;
  size_t size_ = 0;
  size_t capacity_ = N;
};

}  // namespace syntax
