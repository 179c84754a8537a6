// A small text formatter for messages and generated names, since this
// compiler has no <format>: `syntax::format("invalid field {} of {}", a, b)`.
// Only `{}` placeholders and the `{{` / `}}` escapes exist. A literal format
// text is checked while compiling, so a placeholder count that does not match
// the arguments fails the build; texts chosen at run time go through
// `runtime_format` and are checked when used.
#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "syntax/to_tokens.h"
#include "syntax/token.h"

namespace syntax {

// Appends an argument's text. Overloads for the token types; other types are
// handled by `format_one` below, or may add their own `format_arg` next to
// their declaration (found by argument-dependent lookup).
void format_arg(std::string& out, std::string_view text);
void format_arg(std::string& out, const Ident& ident);  // as written: `r#type`
void format_arg(std::string& out, const Literal& literal);
void format_arg(std::string& out, TokenTree tree);
void format_arg(std::string& out, const TokenStream& tokens);

namespace format_detail {

template <class T>
concept HasFormatArg = requires(std::string& out, const T& t) { format_arg(out, t); };
template <class T>
concept HasMemberToString = requires(const T& t) {
  { t.to_string() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasFreeToString = requires(const T& t) {
  { to_string(t) } -> std::convertible_to<std::string>;
};

template <class T>
void append_integer(std::string& out, T value) {
  if constexpr (std::is_signed_v<T>) {
    if (value < 0) {
      out += '-';
      // Through unsigned arithmetic so that the minimum value does not overflow.
      append_integer(out, static_cast<std::make_unsigned_t<T>>(0 - static_cast<std::make_unsigned_t<T>>(value)));
      return;
    }
    append_integer(out, static_cast<std::make_unsigned_t<T>>(value));
  } else {
    char digits[24];
    size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) out += digits[--n];
  }
}

// The one place that decides how a type is rendered. The order matters:
// strings before ranges, `char` and `bool` before integers, a type's own
// text before its tokens.
template <class T>
void format_one(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, char>) {
    out += value;
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    append_integer(out, value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else if constexpr (HasFormatArg<T>) {
    format_arg(out, value);
  } else if constexpr (HasMemberToString<T>) {
    out += value.to_string();
  } else if constexpr (HasFreeToString<T>) {
    out += to_string(value);
  } else if constexpr (WritesTokens<T>) {
    format_arg(out, to_token_stream(value));
  } else {
    static_assert(sizeof(T) == 0, "syntax::format: no rendering for this argument type");
  }
}

struct Arg {
  const void* value;
  void (*append)(std::string& out, const void* value);
};

template <class T>
Arg make_arg(const T& value) {
  return Arg{&value, [](std::string& out, const void* p) { format_one(out, *static_cast<const T*>(p)); }};
}

// The number of `{}` placeholders, or -1 when the text is malformed (a lone
// `{` or `}`, or anything but `}` after `{`).
constexpr int count_placeholders(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        ++i;
      } else if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        ++count;
      } else {
        return -1;
      }
    } else if (text[i] == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
      } else {
        return -1;
      }
    }
  }
  return count;
}

// Not constexpr on purpose: reaching it while checking a literal format text
// stops the compilation, and its name is the message.
void format_text_is_malformed_or_does_not_match_the_arguments();

std::string format(std::string_view text, std::span<const Arg> args, bool checked);

template <class... Ts>
std::string format_values(std::string_view text, bool checked, const Ts&... values) {
  // The extra element keeps the array from being empty.
  const Arg erased[] = {make_arg(values)..., Arg{nullptr, nullptr}};
  return format(text, std::span(erased, sizeof...(Ts)), checked);
}

}  // namespace format_detail

// A format text that is only known at run time; it is checked when used and a
// mismatch is a panic.
struct RuntimeFormat {
  std::string_view text;
};
inline RuntimeFormat runtime_format(std::string_view text) { return RuntimeFormat{text}; }

template <class... Args>
class BasicFormatString {
 public:
  template <class S>
    requires std::convertible_to<const S&, std::string_view>
  consteval BasicFormatString(const S& text) : text_(text) {
    if (format_detail::count_placeholders(text_) != static_cast<int>(sizeof...(Args))) {
      format_detail::format_text_is_malformed_or_does_not_match_the_arguments();
    }
  }
  BasicFormatString(RuntimeFormat runtime) : text_(runtime.text), checked_(false) {}

  std::string_view text() const { return text_; }
  bool checked() const { return checked_; }

 private:
  std::string_view text_;
  bool checked_ = true;
};

// The arguments' types are not deduced from the format text.
template <class... Args>
using FormatString = BasicFormatString<std::type_identity_t<Args>...>;

template <class... Args>
std::string format(FormatString<Args...> text, const Args&... args) {
  return format_detail::format_values(text.text(), text.checked(), args...);
}

}  // namespace syntax
