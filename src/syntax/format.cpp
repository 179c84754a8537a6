// The non-template half of the formatter: walking the format text, and the
// renderings of the token types.
#include "syntax/format.h"

#include "syntax/panic.h"

namespace syntax {

void format_arg(std::string& out, std::string_view text) { out += text; }
void format_arg(std::string& out, const Ident& ident) { out += ident.to_string(); }
void format_arg(std::string& out, const Literal& literal) { out += literal.text(); }
void format_arg(std::string& out, TokenTree tree) { out += to_string(tree); }
void format_arg(std::string& out, const TokenStream& tokens) { out += to_string(tokens); }

namespace format_detail {

void format_text_is_malformed_or_does_not_match_the_arguments() {}

std::string format(std::string_view text, std::span<const Arg> args, bool checked) {
  if (!checked && count_placeholders(text) != static_cast<int>(args.size())) {
    panic("internal error: format text `" + std::string(text) + "` is malformed or does not take " +
          std::to_string(args.size()) + " argument(s)");
  }
  std::string out;
  out.reserve(text.size() + 8 * args.size());
  size_t next_arg = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The text is well formed here, so a brace is always followed by its pair.
    if (c == '{' && text[i + 1] == '}') {
      args[next_arg].append(out, args[next_arg].value);
      ++next_arg;
      ++i;
    } else if (c == '{' || c == '}') {
      out += c;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace format_detail
}  // namespace syntax
