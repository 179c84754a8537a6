// Optional<T>: a value or nothing, for the tokens a syntax node may lack,
// the attributes an item may not set and every lookup that may find
// nothing. It does what the engine asks of std::optional at a fraction of
// the cost to compile: the standard one instantiates, for each T in each
// unit, a stack of base classes and trait checks for its conditional
// special members and converting overloads, and that was the costliest
// template in the headers of a generator unit.
//
// "Nothing" is std::nullopt, which <optional> declares cheaply; only the
// class template is replaced. Reading the value of an empty one, through
// `value`, `*` or `->`, raises a syntax::Panic.
#pragma once

#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace syntax {

template <class T>
class Optional;

namespace optional_detail {

// Raised as a syntax::Panic: the value of an empty optional was read.
[[noreturn]] void empty_access();

// What an optional of T can be made from or set to besides another one:
// anything a T is made of, except nothing.
template <class U, class T>
concept Fills = !std::is_same_v<std::remove_cvref_t<U>, Optional<T>> &&
                !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> && std::is_constructible_v<T, U&&>;

// The value and whether it is there. For a trivially copyable T every
// special member stays trivial, so an optional span, pointer or integer
// copies as its bytes. (A specialization rather than constrained defaulted
// members: clang before 16 does not choose between those.)
template <class T, bool = std::is_trivially_copyable_v<T>>
struct Slot {
  Slot() noexcept {}

  union {
    T value;
  };
  bool engaged = false;
};

template <class T>
struct Slot<T, false> {
  Slot() noexcept {}
  Slot(const Slot& other) : engaged(other.engaged) {
    if (engaged) ::new (&value) T(other.value);
  }
  Slot(Slot&& other) noexcept : engaged(other.engaged) {
    if (engaged) ::new (&value) T(std::move(other.value));
  }
  Slot& operator=(const Slot& other) { return assign(other); }
  Slot& operator=(Slot&& other) noexcept { return assign(std::move(other)); }
  ~Slot() { clear(); }

  union {
    T value;
  };
  bool engaged = false;

 private:
  // A value already there is assigned to, as std::optional does, so that
  // it keeps what it owns (a vector's capacity) for the new value.
  template <class Other>
  Slot& assign(Other&& other) {
    if (engaged && other.engaged) {
      value = std::forward<Other>(other).value;
    } else if (other.engaged) {
      ::new (&value) T(std::forward<Other>(other).value);
      engaged = true;
    } else {
      clear();
    }
    return *this;
  }
  void clear() noexcept {
    if (engaged) {
      value.~T();
      engaged = false;
    }
  }
};

}  // namespace optional_detail

template <class T>
class Optional {
 public:
  using value_type = T;

  Optional() noexcept {}
  Optional(std::nullopt_t) noexcept {}
  Optional(const T& value) { construct(value); }
  Optional(T&& value) { construct(std::move(value)); }
  // From anything a T is made of (a std::string for an optional
  // std::string_view), explicit where the conversion to T is.
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && optional_detail::Fills<U, T>)
  explicit(!std::is_convertible_v<U&&, T>) Optional(U&& value) {
    construct(std::forward<U>(value));
  }
  template <class... Args>
  explicit Optional(std::in_place_t, Args&&... args) {
    construct(std::forward<Args>(args)...);
  }

  Optional& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  // Straight into the value, with no optional made on the way: through
  // one, g++ at -O3 loses track of whether the value is there and warns
  // that it may be used uninitialized.
  template <class U>
    requires(optional_detail::Fills<U, T> && std::is_assignable_v<T&, U&&>)
  Optional& operator=(U&& value) {
    if (slot_.engaged) {
      slot_.value = std::forward<U>(value);
    } else {
      construct(std::forward<U>(value));
    }
    return *this;
  }

  template <class... Args>
  T& emplace(Args&&... args) {
    reset();
    construct(std::forward<Args>(args)...);
    return slot_.value;
  }
  void reset() noexcept {
    if (slot_.engaged) {
      slot_.value.~T();
      slot_.engaged = false;
    }
  }

  bool has_value() const { return slot_.engaged; }
  explicit operator bool() const { return slot_.engaged; }

  T& value() & { return checked(); }
  const T& value() const& { return const_cast<Optional*>(this)->checked(); }
  T&& value() && { return std::move(checked()); }
  T& operator*() & { return checked(); }
  const T& operator*() const& { return const_cast<Optional*>(this)->checked(); }
  T&& operator*() && { return std::move(checked()); }
  T* operator->() { return &checked(); }
  const T* operator->() const { return &const_cast<Optional*>(this)->checked(); }

  template <class U>
  T value_or(U&& fallback) const& {
    return slot_.engaged ? slot_.value : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T value_or(U&& fallback) && {
    return slot_.engaged ? std::move(slot_.value) : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  template <class... Args>
  void construct(Args&&... args) {
    ::new (&slot_.value) T(std::forward<Args>(args)...);
    slot_.engaged = true;
  }
  T& checked() {
    if (!slot_.engaged) optional_detail::empty_access();
    return slot_.value;
  }

  optional_detail::Slot<T> slot_;
};

// As std::optional compares: an empty one equals nothing and no value, a
// full one equals what its value equals.
template <class T>
bool operator==(const Optional<T>& optional, std::nullopt_t) {
  return !optional;
}
template <class T, class U>
bool operator==(const Optional<T>& a, const Optional<U>& b) {
  return a ? b && *a == *b : !b;
}
template <class T, class U>
bool operator==(const Optional<T>& optional, const U& value) {
  return optional && *optional == value;
}

}  // namespace syntax
