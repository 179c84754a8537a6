// The lexer: one forward pass over the text, building groups with an explicit
// stack. Literals are scanned and checked by the literal codec, so the lexer
// and the decoders agree on every literal form.
#include "syntax/lexer.h"

#include <utility>
#include <vector>

#include "syntax/literal.h"
#include "syntax/optional.h"
#include "syntax/unicode.h"

namespace syntax {
namespace {

using unicode::is_ident_continue;
using unicode::is_ident_start;

bool is_punct_char(char c) {
  switch (c) {
    case '=': case '<': case '>': case '!': case '~': case '+': case '-': case '*': case '/': case '%':
    case '^': case '&': case '|': case '@': case '.': case ',': case ';': case ':': case '#': case '$':
    case '?': case '\'':
      return true;
    default:
      return false;
  }
}

// `None` belongs only to the bottom frame, and `run()` reports a frame only when others lie above
// that one, so `?` does not reach its message.
char open_char(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis: return '(';
    case Delimiter::Brace: return '{';
    case Delimiter::Bracket: return '[';
    case Delimiter::None: break;
  }
  return '?';
}

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Good for one run: `run()` moves the output away and does not reset the position. All positions
// are byte offsets into `text_`.
class Lexer {
 public:
  Lexer(std::string_view text, SpanSource& spans) : text_(text), spans_(spans) {}

  Result<TokenStream> run() {
    // Checked before anything else because the token functions step through the text by decoded
    // character lengths.
    if (size_t bad = unicode::find_invalid_utf8(text_); bad != std::string_view::npos) {
      return error(bad, bad + 1, "invalid UTF-8 in source text");
    }
    // Offsets still count the mark, so the first token after it has a span starting at 3.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte order mark is not a token
    // This bottom frame is never popped, since `close()` refuses when it is the only one left;
    // `stack_.back()` is therefore always valid.
    stack_.push_back(Frame{Delimiter::None, 0, Span::call_site(), 0});
    while (pos_ < text_.size()) {
      if (auto e = next_token()) return std::move(*e);
    }
    // The innermost open group is the one named: for `({` the message points at the `{`.
    if (stack_.size() > 1) {
      const Frame& open = stack_.back();
      return Error(open.open_span, std::string("unclosed delimiter: `") + open_char(open.delimiter) + "`");
    }
    return std::move(out_);
  }

 private:
  // What `close()` needs from the opening side: the delimiter to match, the offset where the whole
  // group's span starts, and the record that `open_group` returned.
  struct Frame {
    Delimiter delimiter;
    size_t open_begin;
    Span open_span;
    uint32_t open_record;
  };

  // Reads past the end give NUL, so lookahead of several bytes needs no bounds check at the call.
  char byte(size_t pos) const { return pos < text_.size() ? text_[pos] : '\0'; }
  unicode::Decoded at(size_t pos) const { return unicode::decode_utf8(text_, pos); }
  Span span(size_t begin, size_t end) {
    return spans_.span(static_cast<uint32_t>(begin), static_cast<uint32_t>(end));
  }
  Error error(size_t begin, size_t end, std::string message) { return Error(span(begin, end), std::move(message)); }
  TokenStream& out() { return out_; }

  // Returns `pos` itself when no identifier character is there; whether the first character may
  // start an identifier is for the caller to check.
  size_t ident_end(size_t pos) const {
    for (auto d = at(pos); d.length && is_ident_continue(d.code_point); d = at(pos)) pos += d.length;
    return pos;
  }

  // The whole word must match, so `$crates` stays a `$` followed by an identifier.
  bool is_dollar_crate(size_t pos) const {
    if (text_.substr(pos, 6) != "$crate") return false;
    auto after = at(pos + 6);
    return !(after.length && is_ident_continue(after.code_point));
  }

  // A punct is joint when the very next token is a punct too; a lifetime's
  // quote, a comment and `$crate` only look like one.
  Spacing spacing_before(size_t pos) const {
    char c = byte(pos);
    if (pos >= text_.size() || !is_punct_char(c) || c == '\'') return Spacing::Alone;
    // In `+//x` the `+` is alone, because the slash opens a comment and not a punct.
    if (c == '/' && (byte(pos + 1) == '/' || byte(pos + 1) == '*')) return Spacing::Alone;
    if (c == '$' && is_dollar_crate(pos)) return Spacing::Alone;
    return Spacing::Joint;
  }

  // Consumes one token, comment or whitespace character. An empty result means `pos_` has moved on
  // and the loop may continue; an error ends the run.
  Optional<Error> next_token() {
    char b = text_[pos_];
    auto c = at(pos_);
    if (b == ' ' || (b >= '\t' && b <= '\r') || (c.code_point >= 0x80 && unicode::is_pattern_white_space(c.code_point))) {
      pos_ += c.length;
      return std::nullopt;
    }
    switch (b) {
      case '(': return open(Delimiter::Parenthesis);
      case '[': return open(Delimiter::Bracket);
      case '{': return open(Delimiter::Brace);
      case ')': return close(Delimiter::Parenthesis, b);
      case ']': return close(Delimiter::Bracket, b);
      case '}': return close(Delimiter::Brace, b);
      case '\'': return lifetime_or_char();
      // `/` and `$` are also punct characters, so comments and `$crate` have to be recognized
      // here; otherwise the `break` leads to the general tests below.
      case '/':
        if (byte(pos_ + 1) == '/') return line_comment();
        if (byte(pos_ + 1) == '*') return block_comment();
        break;
      case '$':
        if (is_dollar_crate(pos_)) {
          out().push(Ident::make("$crate", span(pos_, pos_ + 6)));
          pos_ += 6;
          return std::nullopt;
        }
        break;
      default:
        break;
    }
    // Comes before the identifier test because literals such as `b"x"` begin with a letter that
    // could also start an identifier.
    if (literal_starts_at(text_, pos_)) return literal();
    if (is_ident_start(c.code_point)) return ident();
    if (is_punct_char(b)) {
      // `pos_` moves first so that `spacing_before` looks at the following character: in `+= ` the
      // `+` is joint and the `=` alone.
      size_t begin = pos_++;
      out().push(Punct{b, spacing_before(pos_), span(begin, pos_)});
      return std::nullopt;
    }
    return error(pos_, pos_ + c.length, "unknown start of token: " + char_for_message(c.code_point));
  }

  Optional<Error> open(Delimiter delimiter) {
    // The stack holds one frame more than there are open groups, so `>` allows exactly the
    // maximum: with a limit of 2, sizes 1 and 2 pass and size 3 fails.
    if (stack_.size() > kMaxDelimiterDepth) {
      return error(pos_, pos_ + 1,
                   "too many nested delimiters: at most " + std::to_string(kMaxDelimiterDepth) + " are supported");
    }
    Span open_span = span(pos_, pos_ + 1);
    stack_.push_back(Frame{delimiter, pos_, open_span, out_.open_group(delimiter, open_span, open_span)});
    ++pos_;
    return std::nullopt;
  }

  Optional<Error> close(Delimiter delimiter, char ch) {
    if (stack_.size() == 1) return error(pos_, pos_ + 1, std::string("unexpected closing delimiter: `") + ch + "`");
    if (stack_.back().delimiter != delimiter) {
      return error(pos_, pos_ + 1, std::string("mismatched closing delimiter: `") + ch + "`");
    }
    // Copied, not referenced, because the pop destroys the element.
    Frame frame = stack_.back();
    stack_.pop_back();
    // For `(a)` at offset 0 the closing span is 2..3 and the group's span 0..3.
    out_.close_group(frame.open_record, span(pos_, pos_ + 1), span(frame.open_begin, pos_ + 1));
    ++pos_;
    return std::nullopt;
  }

  // Also reached from `lifetime_or_char()`, with `pos_` still on the quote. The scan's offsets
  // count from the start of the text, so they serve as span ends unchanged.
  Optional<Error> literal() {
    LiteralScan scan = scan_literal(text_, pos_);
    if (scan.error) return error(scan.error->begin, scan.error->end, std::move(scan.error->message));
    out().push(Literal::from_source(std::string(text_.substr(pos_, scan.end - pos_)), span(pos_, scan.end)));
    pos_ = scan.end;
    return std::nullopt;
  }

  Optional<Error> ident() {
    size_t begin = pos_;
    if (byte(pos_) == 'r' && byte(pos_ + 1) == '#') {
      size_t end = ident_end(pos_ + 2);
      // The name leaves out the `r#` while the span covers it: `r#type` gives `type` with a span
      // of six bytes.
      std::string_view name = text_.substr(pos_ + 2, end - pos_ - 2);
      if (name == "_" || name == "crate" || name == "self" || name == "super" || name == "Self") {
        return error(begin, end, "`" + std::string(name) + "` cannot be a raw identifier");
      }
      out().push(Ident::make_raw(name, span(begin, end)));
      pos_ = end;
      return std::nullopt;
    }
    pos_ = ident_end(pos_);
    out().push(Ident::make(text_.substr(begin, pos_ - begin), span(begin, pos_)));
    return std::nullopt;
  }

  // `'a` is a lifetime, `'a'` a character: the compiler's rule is to read an
  // identifier after the quote and look for a closing quote behind it.
  Optional<Error> lifetime_or_char() {
    size_t quote = pos_;
    auto first = at(quote + 1);
    auto second = at(quote + 1 + first.length);
    // Digits are let through so that `'1a` gets the lifetime error below, while `'1'` is already
    // ruled out by its closing quote. An escape such as `'\n'` fails the start test and is read as
    // a literal.
    bool can_be_lifetime = first.length && !(second.length && second.code_point == '\'') &&
                           (is_ident_start(first.code_point) || is_digit(first.code_point));
    if (!can_be_lifetime) return literal();

    size_t name_begin = quote + 1;
    size_t name_end;
    // A raw lifetime, `'r#a`: the name starts three bytes after the quote, but the identifier
    // pushed below keeps its `r#`.
    if (first.code_point == 'r' && second.code_point == '#' && is_ident_start(at(quote + 3).code_point)) {
      name_end = ident_end(quote + 3);
    } else {
      name_end = ident_end(name_begin + first.length);
      if (byte(name_end) == '\'') return literal();  // `'ab'`: a character literal that is too long
      if (is_digit(first.code_point)) return error(quote, name_end, "lifetimes cannot start with a number");
    }
    // A lifetime becomes two tokens, a joint quote and an identifier: `'a` at offset 5 gives spans
    // 5..6 and 6..7.
    out().push(Punct{'\'', Spacing::Joint, span(quote, name_begin)});
    out().push(Ident::make(text_.substr(name_begin, name_end - name_begin), span(name_begin, name_end)));
    pos_ = name_end;
    return std::nullopt;
  }

  Optional<Error> line_comment() {
    size_t begin = pos_;
    size_t end = text_.find('\n', begin);
    if (end == std::string_view::npos) end = text_.size();
    // Stops on the newline, which the next step skips as whitespace.
    pos_ = end;
    // `///` is a doc comment, but four or more slashes make a plain one.
    bool outer = byte(begin + 2) == '/' && byte(begin + 3) != '/';
    bool inner = byte(begin + 2) == '!';
    if (!outer && !inner) return std::nullopt;
    // Without this, each doc comment in a file with CRLF line ends would fail the bare CR check
    // below.
    if (end > begin && text_[end - 1] == '\r') --end;  // the CR of a CRLF line end
    std::string_view content = text_.substr(begin + 3, end - begin - 3);
    if (size_t cr = content.find('\r'); cr != std::string_view::npos) {
      size_t at_cr = begin + 3 + cr;
      return error(at_cr, at_cr + 1, "bare CR not allowed in doc-comment");
    }
    push_doc(content, inner, span(begin, end));
    return std::nullopt;
  }

  Optional<Error> block_comment() {
    size_t begin = pos_;
    bool inner = byte(begin + 2) == '!';
    bool outer = byte(begin + 2) == '*' && byte(begin + 3) != '*' && byte(begin + 3) != '/';
    size_t pos = begin + 2;
    size_t depth = 1;
    while (pos < text_.size()) {
      if (text_[pos] == '/' && byte(pos + 1) == '*') {
        ++depth;
        pos += 2;
      } else if (text_[pos] == '*' && byte(pos + 1) == '/') {
        pos += 2;
        if (--depth == 0) break;
      } else {
        ++pos;
      }
    }
    if (depth != 0) {
      return error(begin, begin + 2, (inner || outer) ? "unterminated block doc-comment" : "unterminated block comment");
    }
    pos_ = pos;
    if (!inner && !outer) return std::nullopt;
    std::string_view content = text_.substr(begin + 3, pos - 2 - (begin + 3));
    for (size_t i = 0; i < content.size(); ++i) {
      if (content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n')) {
        return error(begin + 3 + i, begin + 4 + i, "bare CR not allowed in block doc-comment");
      }
    }
    // Declared outside the `if` because `content` may view it until `push_doc` is done. Every CR
    // left at this point precedes a newline, so dropping them all turns CRLF into LF.
    std::string normalized;
    if (content.find('\r') != std::string_view::npos) {
      for (char ch : content) {
        if (ch != '\r') normalized += ch;
      }
      content = normalized;
    }
    push_doc(content, inner, span(begin, pos));
    return std::nullopt;
  }

  // `#[doc = "..."]`, or `#![doc = "..."]` for an inner doc comment, every
  // token at the comment's span, as the compiler hands doc comments over.
  void push_doc(std::string_view content, bool inner, Span at) {
    out().push(Punct{'#', Spacing::Alone, at});
    if (inner) out().push(Punct{'!', Spacing::Alone, at});
    // Opened and closed directly on the output without a frame on `stack_`, so a doc comment does
    // not count towards the nesting limit.
    uint32_t open = out_.open_group(Delimiter::Bracket, at, at);
    out_.push(Ident::make("doc", at));
    out_.push(Punct{'=', Spacing::Alone, at});
    out_.push(Literal::string(content, at));
    out_.close_group(open, at);
  }

  std::string_view text_;
  SpanSource& spans_;
  size_t pos_ = 0;
  std::vector<Frame> stack_;  // stack_[0] is the top level
  TokenStream out_;
};

}  // namespace

Result<TokenStream> lex(std::string_view text, SpanSource& spans) { return Lexer(text, spans).run(); }

}  // namespace syntax
