// Quasi-quotation: generated code written as the Rust it produces.
//
//   static const syntax::Template impl_block(R"(
//       impl #impl_generics _kavro::Serialize for #ident #ty_generics #where_clause { #body })");
//   impl_block.expand_into(out, {{"impl_generics", impl_generics}, {"ident", ident}, ...});
//
// or, where a template is used once, `syntax::quote("...", {...})`.
//
// Template syntax, lexed by our lexer:
//   #name           interpolates the argument `name`: anything `write_tokens`
//                   prints, an Optional of it (nothing when empty), or,
//                   inside a repetition, a list of such values.
//   #( ... ) *      repeats the body once per element of the lists it names;
//   #( ... ) , *    the lists go in lockstep and must have equal lengths. A
//   #( ... ) => *   separator (one token, or one operator such as `=>`) goes
//                   between elements, never after the last; write it inside
//                   the body (`#(#f,)*`) for a trailing one. A plain value
//                   inside a repetition repeats; an Optional counts as a
//                   list of zero or one element, so `#(: #bound)*` prints
//                   `: bound` or nothing. Repetitions nest over lists of lists.
//   #               followed by anything else is a plain `#` (`#[doc(hidden)]`).
//
// Template tokens carry the call-site span, or in the spanned forms the given
// span; interpolated values always keep their own spans. Spacing of template
// punctuation is kept as the lexer gives it (`::`, `=>`, `>>` joint, `> >`
// not), except where a hole or the repetition's `*` made it joint by
// following it. An interpolated value ends a token: if its last token is a
// joint punct it is made alone, so a `>` left joint by the parser cannot glue
// onto a `=` that follows it in the template.
//
// Mistakes in a template are the generator's, not the user's: a template that
// does not lex, a hole without an argument, an argument given twice, a list
// used outside a repetition and lists of different lengths all throw
// syntax::Panic with a message that quotes the template. Arguments that the
// template does not name are ignored.
//
// Arguments refer to the caller's values without copying them, so build them
// inside the call (temporaries live until the call returns).
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "syntax/format.h"
#include "syntax/optional.h"
#include "syntax/span.h"
#include "syntax/to_tokens.h"
#include "syntax/token.h"

namespace syntax {

namespace quote_detail {

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<Optional<T>> = true;

// Lists of values: std::vector and std::array (kept to these two, which is
// all the generators pass, because a general range concept costs every file
// that quotes a noticeable share of its build).
template <class T>
struct ListOf {
  static constexpr bool is_list = false;
};
template <class T, class A>
struct ListOf<std::vector<T, A>> {
  static constexpr bool is_list = true;
  using Element = T;
};
template <class T, size_t N>
struct ListOf<std::array<T, N>> {
  static constexpr bool is_list = true;
  using Element = T;
};

template <class T>
consteval bool quotable() {
  if constexpr (WritesTokens<T>) {
    return true;
  } else if constexpr (is_optional<T>) {
    return quotable<typename T::value_type>();
  } else if constexpr (ListOf<T>::is_list) {
    return quotable<typename ListOf<T>::Element>();
  } else {
    return false;
  }
}

enum class Shape : uint8_t { Single, Optional, List };

struct ValueOps;

// A borrowed, type-erased argument value. It has no member initializers, so
// that the expander's lists of values are not cleared on every expansion.
struct Value {
  const void* object;
  const ValueOps* ops;
};

struct ValueOps {
  Shape shape;
  void (*write)(const void* object, TokenStream& out);  // Single
  size_t (*size)(const void* object);                   // Optional and List
  Value (*item)(const void* object, size_t index);      // Optional and List
  // Single, for a value handed over as an rvalue: writes it by taking its
  // tokens instead of copying them.
  void (*take)(void* object, TokenStream& out) = nullptr;
};

template <class T>
Value make_value(const T& object);

template <class T>
constexpr ValueOps make_ops() {
  if constexpr (WritesTokens<T>) {
    return ValueOps{Shape::Single, [](const void* p, TokenStream& out) { write_tokens(*static_cast<const T*>(p), out); },
                    nullptr, nullptr};
  } else if constexpr (is_optional<T>) {
    return ValueOps{Shape::Optional, nullptr,
                    [](const void* p) -> size_t { return static_cast<const T*>(p)->has_value() ? 1 : 0; },
                    [](const void* p, size_t) { return make_value(**static_cast<const T*>(p)); }};
  } else {
    return ValueOps{Shape::List, nullptr,
                    [](const void* p) -> size_t { return static_cast<const T*>(p)->size(); },
                    [](const void* p, size_t i) { return make_value((*static_cast<const T*>(p))[i]); }};
  }
}

template <class T>
inline constexpr ValueOps value_ops = make_ops<T>();

template <class T>
Value make_value(const T& object) {
  return Value{&object, &value_ops<T>};
}

// Values that can give their tokens away: streams, and nodes that say so
// with an rvalue `take_tokens(TokenStream&)`.
template <class T>
concept GivesTokens = std::is_same_v<T, TokenStream> || requires(T&& t, TokenStream& out) {
  std::move(t).take_tokens(out);
};

template <class T>
void take_into(void* object, TokenStream& out) {
  if constexpr (std::is_same_v<T, TokenStream>) {
    out.extend(std::move(*static_cast<T*>(object)));
  } else {
    std::move(*static_cast<T*>(object)).take_tokens(out);
  }
}

// What a template may take apart: a value that gives its tokens away, or a
// std::vector of such (nested to any depth), whose elements are then taken
// one by one as a repetition writes them.
template <class T>
inline constexpr bool takeable = GivesTokens<T>;
template <class T, class A>
inline constexpr bool takeable<std::vector<T, A>> = takeable<T>;

template <class T>
inline constexpr ValueOps taken_ops = [] {
  ValueOps ops = make_ops<T>();
  if constexpr (GivesTokens<T>) {
    ops.take = &take_into<T>;
  } else {
    // The caller handed the list over, so its elements are ours to take.
    using Element = typename ListOf<T>::Element;
    ops.item = [](const void* p, size_t i) {
      return Value{&(*static_cast<const T*>(p))[i], &taken_ops<Element>};
    };
  }
  return ops;
}();

}  // namespace quote_detail

// Anything that can fill a hole: printable values, an Optional of one,
// and lists (std::vector, std::array, ...) of either, nested to any depth.
template <class T>
concept Quotable = quote_detail::quotable<T>();

// An argument's name: a string literal, or another constant. A constant
// keeps its text at one address for good, so a template that sees again the
// names of a call it has bound knows them by their addresses alone.
class QuoteName {
 public:
  consteval QuoteName(const char* text) : text_(text) {}

  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// One named argument of a template: `{"ident", ident}`.
class QuoteArg {
 public:
  template <Quotable T>
  QuoteArg(QuoteName name, const T& value) : name_(name.text()), value_(quote_detail::make_value(value)) {}
  // A temporary stream or fragment (or one handed over with std::move), or a
  // list of them, is written by taking its tokens where a template names it
  // once: a list's elements are taken as the repetition that walks the list
  // writes them, each freed as soon as it is written.
  template <class T>
    requires(!std::is_lvalue_reference_v<T> && quote_detail::takeable<T> && Quotable<T>)
  QuoteArg(QuoteName name, T&& value) : name_(name.text()), value_{&value, &quote_detail::taken_ops<T>} {}

  std::string_view name() const { return name_; }
  const quote_detail::Value& value() const { return value_; }

 private:
  std::string_view name_;
  quote_detail::Value value_;
};

using QuoteArgs = std::initializer_list<QuoteArg>;

namespace quote_detail {
struct CompiledTemplate;  // defined with the quoter
struct TemplateNode;
}  // namespace quote_detail

// A lexed and checked template, reusable across calls; make it a
// function-local `static const` where it is expanded often.
class Template {
 public:
  // Panics when the text does not lex or a repetition is malformed.
  explicit Template(std::string_view text);
  ~Template();
  Template(Template&&) noexcept;
  Template& operator=(Template&&) noexcept;

  TokenStream expand(QuoteArgs args = {}) const;
  void expand_into(TokenStream& out, QuoteArgs args = {}) const;
  // Every template token at `span`; interpolated values keep their spans.
  TokenStream expand_spanned(Span span, QuoteArgs args = {}) const;
  void expand_spanned_into(TokenStream& out, Span span, QuoteArgs args = {}) const;

 private:
  // Owned; a plain pointer keeps <memory> out of every file that quotes.
  const quote_detail::CompiledTemplate* impl_;
};

// One-shot forms: lex the template, then expand it.
TokenStream quote(std::string_view text, QuoteArgs args = {});
void quote_into(TokenStream& out, std::string_view text, QuoteArgs args = {});
TokenStream quote_spanned(Span span, std::string_view text, QuoteArgs args = {});
void quote_spanned_into(TokenStream& out, Span span, std::string_view text, QuoteArgs args = {});

namespace quote_detail {

// A formatted text made into an identifier; panics when it is not one.
Ident make_formatted_ident(const std::string& text, Span span);

// In a made identifier an identifier argument gives its name without `r#`,
// so `format_ident("__{}", r#type)` is `__type`.
inline std::string_view ident_fragment(const Ident& ident) { return ident.text; }
template <class T>
const T& ident_fragment(const T& value) {
  return value;
}

template <class... Args>
Ident format_ident_at(Span span, std::string_view text, bool checked, const Args&... args) {
  // One expression, so that the fragments outlive the formatting.
  return make_formatted_ident(format_detail::format_values(text, checked, ident_fragment(args)...), span);
}

}  // namespace quote_detail

// An identifier made from a format, at the call site: `format_ident("__field{}", i)`.
template <class... Args>
Ident format_ident(FormatString<Args...> text, const Args&... args) {
  return quote_detail::format_ident_at(Span::call_site(), text.text(), text.checked(), args...);
}

// The same at a chosen span.
template <class... Args>
Ident format_ident_spanned(Span span, FormatString<Args...> text, const Args&... args) {
  return quote_detail::format_ident_at(span, text.text(), text.checked(), args...);
}

}  // namespace syntax
