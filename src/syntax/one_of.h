// OneOf<Ts...>: the tagged union behind the syntax tree's node kinds and
// token trees. It does what the tree asks of std::variant (hold one of the
// kinds, copy, move, look at a kind, visit) at a fraction of the cost to
// compile: every node type would otherwise instantiate the standard one's
// machinery of traits, converting-constructor overload sets and visit tables
// in each unit that copies or prints a node, and that was most of the
// engine's build time.
//
// Special members dispatch through a table of plain functions, one per
// kind. A value is always one of its kinds; a moved-from value holds its
// kind moved from, as with std::variant. Construction and assignment take a
// value of exactly one of the kinds: there is no conversion between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace syntax {

namespace one_of_detail {

// The position of T among Ts, or sizeof...(Ts) when it is not there.
template <class T, class... Ts>
constexpr size_t index_of() {
  constexpr bool found[] = {std::is_same_v<T, Ts>..., false};
  size_t i = 0;
  while (i < sizeof...(Ts) && !found[i]) ++i;
  return i;
}

template <class... Ts>
constexpr size_t max_of(size_t first, Ts... rest) {
  size_t result = first;
  ((result = rest > result ? rest : result), ...);
  return result;
}

template <class T>
void copy_one(void* to, const void* from) {
  ::new (to) T(*static_cast<const T*>(from));
}
template <class T>
void move_one(void* to, void* from) noexcept {
  ::new (to) T(std::move(*static_cast<T*>(from)));
}
template <class T>
void destroy_one(void* object) noexcept {
  static_cast<T*>(object)->~T();
}

// One table per operation, so that code which only destroys (or moves) a
// value does not make the compiler instantiate the copies of every kind.
template <class... Ts>
inline constexpr void (*copy_ops[])(void*, const void*) = {&copy_one<Ts>...};
template <class... Ts>
inline constexpr void (*move_ops[])(void*, void*) noexcept = {&move_one<Ts>...};
template <class... Ts>
inline constexpr void (*destroy_ops[])(void*) noexcept = {&destroy_one<Ts>...};

// Raised as a syntax::Panic: a kind was read that the value does not hold.
[[noreturn]] void wrong_kind();

template <class T, class...>
struct First {
  using type = T;
};

}  // namespace one_of_detail

template <class... Ts>
class OneOf {
  using First = typename one_of_detail::First<Ts...>::type;
  template <class T>
  static constexpr size_t index_of = one_of_detail::index_of<T, Ts...>();

 public:
  static_assert(sizeof...(Ts) > 0 && sizeof...(Ts) < 256);

  // Holds a default first kind, as std::variant does.
  OneOf() {
    ::new (storage_) First();
    index_ = 0;
  }
  template <class T, class Kind = std::remove_cvref_t<T>>
    requires(index_of<Kind> < sizeof...(Ts))
  OneOf(T&& value) {
    ::new (storage_) Kind(std::forward<T>(value));
    index_ = static_cast<uint8_t>(index_of<Kind>);
  }
  // Defined below the class, out of line: a header that names a kind list
  // declares them `extern template` (KAVRO_ONE_OF_EXTERN) so that only the
  // one file that instantiates them (KAVRO_ONE_OF_INSTANTIATE) compiles the
  // copies, moves and destructors of every kind.
  OneOf(const OneOf& other);
  OneOf(OneOf&& other) noexcept;
  OneOf& operator=(const OneOf& other);
  OneOf& operator=(OneOf&& other) noexcept;
  // Built aside first: the value may live inside this one.
  template <class T, class Kind = std::remove_cvref_t<T>>
    requires(index_of<Kind> < sizeof...(Ts))
  OneOf& operator=(T&& value) {
    return *this = OneOf(std::forward<T>(value));
  }
  ~OneOf();

  // Replaces the value by a T made from `args`, built aside first.
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    *this = OneOf(T(std::forward<Args>(args)...));
    return *get_if<T>();
  }

  size_t index() const { return index_; }
  template <class T>
  bool holds() const {
    return index_ == index_of<T>;
  }
  template <class T>
  T* get_if() {
    static_assert(index_of<T> < sizeof...(Ts), "not a kind of this variant");
    return index_ == index_of<T> ? std::launder(reinterpret_cast<T*>(storage_)) : nullptr;
  }
  template <class T>
  const T* get_if() const {
    return const_cast<OneOf*>(this)->template get_if<T>();
  }
  template <class T>
  T& get() {
    if (T* value = get_if<T>()) return *value;
    one_of_detail::wrong_kind();
  }
  template <class T>
  const T& get() const {
    return const_cast<OneOf*>(this)->template get<T>();
  }

  // Calls `f` with the kind held; every kind must give the same type.
  template <class F>
  decltype(auto) visit(F&& f) const {
    using R = decltype(f(std::declval<const First&>()));
    using Call = R (*)(F&, const void*);
    static constexpr Call calls[] = {&call<F, R, const Ts>...};
    return calls[index_](f, storage_);
  }
  template <class F>
  decltype(auto) visit(F&& f) {
    using R = decltype(f(std::declval<First&>()));
    using Call = R (*)(F&, const void*);
    static constexpr Call calls[] = {&call<F, R, Ts>...};
    return calls[index_](f, storage_);
  }

 private:
  template <class F, class R, class T>
  static R call(F& f, const void* object) {
    return f(*std::launder(reinterpret_cast<T*>(const_cast<void*>(object))));
  }
  void destroy() noexcept;

  alignas(Ts...) unsigned char storage_[one_of_detail::max_of(sizeof(Ts)...)];
  uint8_t index_ = 0;
};

template <class... Ts>
OneOf<Ts...>::OneOf(const OneOf& other) {
  one_of_detail::copy_ops<Ts...>[other.index_](storage_, other.storage_);
  index_ = other.index_;
}

template <class... Ts>
OneOf<Ts...>::OneOf(OneOf&& other) noexcept {
  one_of_detail::move_ops<Ts...>[other.index_](storage_, other.storage_);
  index_ = other.index_;
}

template <class... Ts>
OneOf<Ts...>& OneOf<Ts...>::operator=(const OneOf& other) {
  if (this != &other) *this = OneOf(other);
  return *this;
}

template <class... Ts>
OneOf<Ts...>& OneOf<Ts...>::operator=(OneOf&& other) noexcept {
  if (this != &other) {
    destroy();
    one_of_detail::move_ops<Ts...>[other.index_](storage_, other.storage_);
    index_ = other.index_;
  }
  return *this;
}

template <class... Ts>
OneOf<Ts...>::~OneOf() {
  destroy();
}

template <class... Ts>
void OneOf<Ts...>::destroy() noexcept {
  one_of_detail::destroy_ops<Ts...>[index_](storage_);
}

// The std::variant spellings, for code that reads better with them.
template <class T, class... Ts>
T* get_if(OneOf<Ts...>* v) {
  return v->template get_if<T>();
}
template <class T, class... Ts>
const T* get_if(const OneOf<Ts...>* v) {
  return v->template get_if<T>();
}
template <class T, class... Ts>
bool holds_alternative(const OneOf<Ts...>& v) {
  return v.template holds<T>();
}
template <class T, class... Ts>
T& get(OneOf<Ts...>& v) {
  return v.template get<T>();
}
template <class T, class... Ts>
const T& get(const OneOf<Ts...>& v) {
  return v.template get<T>();
}
template <class F, class... Ts>
decltype(auto) visit(F&& f, const OneOf<Ts...>& v) {
  return v.visit(std::forward<F>(f));
}
template <class F, class... Ts>
decltype(auto) visit(F&& f, OneOf<Ts...>& v) {
  return v.visit(std::forward<F>(f));
}

}  // namespace syntax

// In the header that declares a kind list, after its kinds are complete
// enough to name: the special members are compiled elsewhere.
#define KAVRO_ONE_OF_EXTERN(...) extern template class syntax::OneOf<__VA_ARGS__>
// In the one .cpp file that compiles them, where every kind is complete.
#define KAVRO_ONE_OF_INSTANTIATE(...) template class syntax::OneOf<__VA_ARGS__>
