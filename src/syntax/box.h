// Box<T>: the owning, deep-copying pointer that recursive syntax nodes use
// (a type inside a reference type, an expression inside a cast). Copies are
// deep and keep every span, so a copied tree prints the same tokens.
//
// The pointee may be incomplete where a box is declared: copying and deleting
// go through `box_clone` / `box_delete`, declared next to the forward
// declaration of each boxed node (KAVRO_DECLARE_BOXED) and defined once in
// that node's .cpp file (KAVRO_DEFINE_BOXED). That is what lets path.h hold a
// boxed Type without including type.h.
#pragma once

#include <utility>

namespace syntax {

template <class T>
class Box {
 public:
  // An empty box exists only as a moved-from value; nodes never hold one.
  Box() = default;
  explicit Box(T value) : ptr_(new T(std::move(value))) {}
  Box(const Box& other) : ptr_(other.ptr_ ? box_clone(*other.ptr_) : nullptr) {}
  Box(Box&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  Box& operator=(const Box& other) {
    if (this != &other) {
      Box copy(other);
      std::swap(ptr_, copy.ptr_);
    }
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~Box() {
    if (ptr_) box_delete(ptr_);
  }

  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_; }
  const T* operator->() const { return ptr_; }
  T* get() { return ptr_; }
  const T* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace syntax

// In a header, at namespace scope in the node's own namespace (`syntax` for
// the syntax tree), where argument-dependent lookup finds them: forward-
// declares a node and the two functions a Box of it needs.
#define KAVRO_DECLARE_BOXED(T) \
  struct T;                    \
  T* box_clone(const T&);      \
  void box_delete(T*)

// In the node's .cpp file, inside the node's namespace, where T is complete.
#define KAVRO_DEFINE_BOXED(T)                          \
  T* box_clone(const T& value) { return new T(value); } \
  void box_delete(T* value) { delete value; }
