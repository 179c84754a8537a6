// The quasi-quoter: a template is lexed once into a small tree of template
// tokens, holes, groups and repetitions, which each expansion walks with the
// arguments bound to the holes.
#include "syntax/quote.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/panic.h"

namespace syntax {

// One piece of a compiled template.
struct quote_detail::TemplateNode {
  enum class Kind : uint8_t { Token, Hole, Group, Repeat };
  Kind kind = Kind::Token;
  TokenTree token = Punct{};  // Token: never a group
  uint32_t hole = 0;          // Hole: index into the template's hole names
  Delimiter delimiter = Delimiter::None;
  Span span, open_span, close_span;  // Group
  std::vector<TemplateNode> body;    // Group and Repeat
  std::vector<TokenTree> separator;  // Repeat
  std::vector<uint32_t> holes;       // Repeat: every hole of the body, nested ones too, once each
};

namespace {

using quote_detail::Shape;
using quote_detail::Value;
using Node = quote_detail::TemplateNode;

// The template text in messages: whitespace runs collapsed, long ones cut.
std::string snippet(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    bool is_space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (is_space) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
    if (out.size() >= 100) return out + " ...";
  }
  return out;
}

[[noreturn]] void template_panic(std::string_view text, const std::string& what) {
  panic("internal error: quote: " + what + " in template `" + snippet(text) + "`");
}

void add_unique(std::vector<uint32_t>& list, uint32_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// A punct is made alone where what follows it in the output does not follow
// it in any source: after a template punct the lexer saw a hole's `#` or a
// repetition's `*` (neither is written out), and at the end of an
// interpolated value.
void make_alone(TokenTree& tree) {
  if (auto p = tree.punct()) p->spacing = Spacing::Alone;
}

void make_last_alone(std::vector<Node>& nodes) {
  if (!nodes.empty() && nodes.back().kind == Node::Kind::Token) make_alone(nodes.back().token);
}

}  // namespace

struct quote_detail::CompiledTemplate {
  std::string text;
  std::vector<std::string> names;
  std::vector<Node> nodes;

  [[noreturn]] void fail(const std::string& what) const { template_panic(text, what); }
};

namespace {

using quote_detail::CompiledTemplate;

class Compiler {
 public:
  explicit Compiler(CompiledTemplate& impl) : impl_(impl) {}

  // `used` collects the holes of the enclosing repetition, if any.
  std::vector<Node> compile(const TokenStream& tokens, std::vector<uint32_t>* used) {
    std::vector<Node> nodes;
    nodes.reserve(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
      const TokenTree& tree = tokens[i];
      if (tree.is_punct('#') && i + 1 < tokens.size()) {
        const TokenTree& next = tokens[i + 1];
        if (auto ident = next.ident()) {
          make_last_alone(nodes);
          Node hole;
          hole.kind = Node::Kind::Hole;
          hole.hole = intern(ident->to_string());
          if (used) add_unique(*used, hole.hole);
          nodes.push_back(std::move(hole));
          ++i;
          continue;
        }
        if (auto group = next.group(); group && group->delimiter == Delimiter::Parenthesis) {
          make_last_alone(nodes);
          i = compile_repeat(tokens, i + 1, *group, nodes, used);
          continue;
        }
      }
      if (auto group = tree.group()) {
        Node node;
        node.kind = Node::Kind::Group;
        node.delimiter = group->delimiter;
        node.span = group->span;
        node.open_span = group->open_span;
        node.close_span = group->close_span;
        node.body = compile(group->stream, used);
        nodes.push_back(std::move(node));
      } else {
        Node node;
        node.token = tree;
        nodes.push_back(std::move(node));
      }
    }
    return nodes;
  }

 private:
  uint32_t intern(const std::string& name) {
    auto it = std::find(impl_.names.begin(), impl_.names.end(), name);
    if (it != impl_.names.end()) return static_cast<uint32_t>(it - impl_.names.begin());
    impl_.names.push_back(name);
    return static_cast<uint32_t>(impl_.names.size() - 1);
  }

  // `#( body ) SEPARATOR? *` with the group at `at`; returns the index of the `*`.
  size_t compile_repeat(const TokenStream& tokens, size_t at, const Group& group, std::vector<Node>& nodes,
                        std::vector<uint32_t>* used) {
    Node repeat;
    repeat.kind = Node::Kind::Repeat;
    repeat.body = compile(group.stream, &repeat.holes);
    if (repeat.holes.empty()) impl_.fail("repetition `#(" + to_string(group.stream) + ")` names no hole");
    if (used) {
      for (uint32_t h : repeat.holes) add_unique(*used, h);
    }

    size_t first = at + 1;
    size_t star = first;
    if (first < tokens.size() && !tokens[first].is_punct('*')) {
      // One token, or a run of joint punctuation forming one operator.
      size_t last = first;
      while (tokens[last].punct() && tokens[last].punct()->is_joint() && last + 1 < tokens.size() &&
             tokens[last + 1].punct() && !tokens[last + 1].is_punct('*')) {
        ++last;
      }
      star = last + 1;
      if (tokens[first].is_group()) star = tokens.size();  // a group is no separator
      for (size_t k = first; k <= last && star < tokens.size(); ++k) repeat.separator.push_back(tokens[k]);
    }
    if (star >= tokens.size() || !tokens[star].is_punct('*')) {
      impl_.fail("repetition `#(" + to_string(group.stream) + ")` is not followed by `*` or by a separator and `*`");
    }
    if (!repeat.separator.empty()) make_alone(repeat.separator.back());
    nodes.push_back(std::move(repeat));
    return star;
  }

  CompiledTemplate& impl_;
};

class Expander {
 public:
  Expander(const CompiledTemplate& impl, QuoteArgs args, const Span* span) : impl_(impl), span_(span) {
    bind(args);
  }

  void run(const std::vector<Node>& nodes, TokenStream& out) {
    for (const Node& node : nodes) {
      switch (node.kind) {
        case Node::Kind::Token:
          out.push(node.token);
          if (span_) out.back().set_span(*span_);
          break;
        case Node::Kind::Group: {
          TokenStream inner;
          run(node.body, inner);
          Group group{node.delimiter, std::move(inner), node.span, node.open_span, node.close_span};
          if (span_) group.set_span(*span_);
          out.push(std::move(group));
          break;
        }
        case Node::Kind::Hole:
          write(bindings_[node.hole], node.hole, out);
          break;
        case Node::Kind::Repeat:
          repeat(node, out);
          break;
      }
    }
  }

 private:
  void bind(QuoteArgs args) {
    for (auto a = args.begin(); a != args.end(); ++a) {
      for (auto b = args.begin(); b != a; ++b) {
        if (a->name() == b->name()) impl_.fail("argument `" + std::string(a->name()) + "` is given twice");
      }
    }
    // Arguments the template does not name are allowed, so that one argument
    // list can serve the variants of a template.
    bindings_.resize(impl_.names.size());
    for (size_t h = 0; h < impl_.names.size(); ++h) {
      auto it = std::find_if(args.begin(), args.end(), [&](const QuoteArg& a) { return a.name() == impl_.names[h]; });
      if (it == args.end()) impl_.fail("no argument for the hole `#" + impl_.names[h] + "`");
      bindings_[h] = it->value();
    }
  }

  void write(const Value& value, uint32_t hole, TokenStream& out) {
    switch (value.ops->shape) {
      case Shape::Single: {
        size_t before = out.size();
        value.ops->write(value.object, out);
        // The value is a complete piece: its last punct must not join what follows.
        if (out.size() > before) make_alone(out.back());
        break;
      }
      case Shape::Optional:
        if (value.ops->size(value.object) == 1) write(value.ops->item(value.object, 0), hole, out);
        break;
      case Shape::List:
        impl_.fail("the hole `#" + impl_.names[hole] + "` is a list, written outside a repetition `#( ... )*`");
    }
  }

  void repeat(const Node& node, TokenStream& out) {
    std::vector<uint32_t> lists;
    size_t count = 0;
    for (uint32_t h : node.holes) {
      const Value& value = bindings_[h];
      if (value.ops->shape == Shape::Single) continue;
      size_t size = value.ops->size(value.object);
      if (!lists.empty() && size != count) {
        impl_.fail("the lists `#" + impl_.names[lists.front()] + "` (" + std::to_string(count) + " elements) and `#" +
                   impl_.names[h] + "` (" + std::to_string(size) + " elements) of one repetition differ in length");
      }
      count = size;
      lists.push_back(h);
    }
    if (lists.empty()) impl_.fail("a repetition has no list among its holes");

    std::vector<Value> saved;
    saved.reserve(lists.size());
    for (uint32_t h : lists) saved.push_back(bindings_[h]);
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) {
        for (const TokenTree& tree : node.separator) {
          out.push(tree);
          if (span_) out.back().set_span(*span_);
        }
      }
      for (size_t k = 0; k < lists.size(); ++k) bindings_[lists[k]] = saved[k].ops->item(saved[k].object, i);
      run(node.body, out);
    }
    for (size_t k = 0; k < lists.size(); ++k) bindings_[lists[k]] = saved[k];
  }

  const CompiledTemplate& impl_;
  const Span* span_;
  std::vector<Value> bindings_;
};

}  // namespace

Template::Template(std::string_view text) {
  auto impl = std::make_unique<CompiledTemplate>();
  impl->text = std::string(text);
  auto tokens = lex(text, Span::call_site());
  if (!tokens.ok()) impl->fail("lexing failed (" + tokens.error().message() + ")");
  impl->nodes = Compiler(*impl).compile(*tokens, nullptr);
  impl_ = impl.release();
}

Template::~Template() { delete impl_; }
Template::Template(Template&& other) noexcept : impl_(std::exchange(other.impl_, nullptr)) {}
Template& Template::operator=(Template&& other) noexcept {
  std::swap(impl_, other.impl_);
  return *this;
}

void Template::expand_into(TokenStream& out, QuoteArgs args) const {
  Expander(*impl_, args, nullptr).run(impl_->nodes, out);
}

void Template::expand_spanned_into(TokenStream& out, Span span, QuoteArgs args) const {
  Expander(*impl_, args, &span).run(impl_->nodes, out);
}

TokenStream Template::expand(QuoteArgs args) const {
  TokenStream out;
  expand_into(out, args);
  return out;
}

TokenStream Template::expand_spanned(Span span, QuoteArgs args) const {
  TokenStream out;
  expand_spanned_into(out, span, args);
  return out;
}

TokenStream quote(std::string_view text, QuoteArgs args) { return Template(text).expand(args); }

void quote_into(TokenStream& out, std::string_view text, QuoteArgs args) { Template(text).expand_into(out, args); }

TokenStream quote_spanned(Span span, std::string_view text, QuoteArgs args) {
  return Template(text).expand_spanned(span, args);
}

void quote_spanned_into(TokenStream& out, Span span, std::string_view text, QuoteArgs args) {
  Template(text).expand_spanned_into(out, span, args);
}

namespace quote_detail {

Ident make_formatted_ident(const std::string& text, Span span) {
  auto tokens = lex(text, span);
  if (!tokens.ok() || tokens->size() != 1 || !(*tokens)[0].is_ident()) {
    panic("internal error: format_ident made `" + text + "`, which is not an identifier");
  }
  return *(*tokens)[0].ident();
}

}  // namespace quote_detail
}  // namespace syntax
