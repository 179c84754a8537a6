// The quasi-quoter: a template is lexed once into its tokens and a small
// program of runs of them, holes, group edges and repetitions, which each
// expansion walks with the arguments bound to the holes. A run of template
// tokens is appended as one copy of records.
#include "syntax/quote.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "syntax/inline_list.h"
#include "syntax/lexer.h"
#include "syntax/panic.h"

namespace syntax {

// One piece of a compiled template.
struct quote_detail::TemplateNode {
  enum class Kind : uint8_t { Tokens, Open, Close, Hole, Repeat };
  Kind kind = Kind::Tokens;
  // Tokens: the template's records [begin, end), whole groups among them,
  // and where their texts lie in the template's pool.
  // Open, Close: the group's record.
  uint32_t begin = 0;
  uint32_t end = 0;
  TokenStream::TextRange texts;
  uint32_t hole = 0;                 // Hole: index into the template's hole names
  std::vector<TemplateNode> body;    // Repeat
  uint32_t separator_begin = 0;      // Repeat: the separator's records
  uint32_t separator_end = 0;
  TokenStream::TextRange separator_texts;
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

}  // namespace

struct quote_detail::CompiledTemplate {
  // The argument names of a call that bound a template, and the argument each
  // hole took from them. Names are constants, so a call that gives the same
  // names at the same addresses (the same call site, nearly always) binds
  // without comparing a text: its names were checked when this was made.
  struct NamesSeen {
    std::vector<std::string_view> names;
    std::vector<uint32_t> arg_of_hole;

    bool same_as(QuoteArgs args) const {
      if (args.size() != names.size()) return false;
      const std::string_view* name = names.data();
      for (const QuoteArg& arg : args) {
        if (arg.name().data() != name->data() || arg.name().size() != name->size()) return false;
        ++name;
      }
      return true;
    }
  };

  ~CompiledTemplate() { delete names_seen.load(std::memory_order_relaxed); }

  std::string text;
  std::vector<std::string> names;
  // Per hole: named once in the whole template. A value handed over as an
  // rvalue may give its tokens away where such a hole writes it once: outside
  // any repetition, or for a list's element, in the repetition that walks
  // the list. Bytes, not bits: it is read for every value written.
  std::vector<uint8_t> named_once;
  // The template's own tokens, as lexed, with the spacing fixed where a
  // hole or a repetition's `*` made a punct look joint.
  TokenStream tokens;
  std::vector<Node> nodes;
  // Set once, by the first call that binds the template, and read by every
  // thread that expands it; a call with other names binds without it.
  mutable std::atomic<const NamesSeen*> names_seen{nullptr};

  [[noreturn]] void fail(const std::string& what) const { template_panic(text, what); }
};

namespace {

using quote_detail::CompiledTemplate;
using NamesSeen = CompiledTemplate::NamesSeen;

// The records of a template: `#name` and `#( ... )` start a hole or a
// repetition; a `#` before anything else is a plain `#`.
bool starts_hole(std::span<const TokenRecord> records, uint32_t i, uint32_t end) {
  if (records[i].kind != RecordKind::Punct || char(records[i].a) != '#' || i + 1 >= end) return false;
  const TokenRecord& next = records[i + 1];
  return next.kind == RecordKind::Ident ||
         (next.kind == RecordKind::Open && Delimiter(next.a) == Delimiter::Parenthesis);
}

class Compiler {
 public:
  explicit Compiler(CompiledTemplate& impl) : impl_(impl), records_(impl.tokens.records()) {}

  // The trees of records [begin, end); `used` collects the holes of the
  // enclosing repetition, if any.
  std::vector<Node> compile(uint32_t begin, uint32_t end, std::vector<uint32_t>* used) {
    std::vector<Node> nodes;
    uint32_t i = begin;
    while (i < end) {
      const TokenRecord& r = records_[i];
      if (starts_hole(records_, i, end)) {
        make_last_alone(nodes);
        const TokenRecord& next = records_[i + 1];
        if (next.kind == RecordKind::Ident) {
          Node hole;
          hole.kind = Node::Kind::Hole;
          hole.hole = intern(TokenTree(&impl_.tokens, i + 1).ident()->to_string());
          if (used) add_unique(*used, hole.hole);
          uses_.resize(impl_.names.size());
          ++uses_[hole.hole];
          nodes.push_back(std::move(hole));
          i += 2;
        } else {
          i = compile_repeat(i + 1, end, nodes, used);
        }
        continue;
      }
      if (r.kind == RecordKind::Open && holds_hole(i)) {
        Node open;
        open.kind = Node::Kind::Open;
        open.begin = i;
        nodes.push_back(open);
        uint32_t close = i + r.x;
        for (Node& inner : compile(i + 1, close, used)) nodes.push_back(std::move(inner));
        Node closing;
        closing.kind = Node::Kind::Close;
        closing.begin = close;
        nodes.push_back(closing);
        i = close + 1;
        continue;
      }
      // A token, or a whole group without holes: part of a run.
      uint32_t next = TokenTree(&impl_.tokens, i).end_record();
      if (!nodes.empty() && nodes.back().kind == Node::Kind::Tokens && nodes.back().end == i) {
        nodes.back().end = next;
      } else {
        Node run;
        run.begin = i;
        run.end = next;
        nodes.push_back(run);
      }
      i = next;
    }
    return nodes;
  }

 private:
  bool holds_hole(uint32_t open) const {
    uint32_t close = open + records_[open].x;
    for (uint32_t i = open + 1; i < close; ++i) {
      if (starts_hole(records_, i, close)) return true;
    }
    return false;
  }

  uint32_t intern(const std::string& name) {
    auto it = std::find(impl_.names.begin(), impl_.names.end(), name);
    if (it != impl_.names.end()) return static_cast<uint32_t>(it - impl_.names.begin());
    impl_.names.push_back(name);
    return static_cast<uint32_t>(impl_.names.size() - 1);
  }

  // A punct is made alone where what follows it in the output does not
  // follow it in any source: after a template punct the lexer saw a hole's
  // `#` or a repetition's `*` (neither is written out).
  void make_alone(uint32_t record) { impl_.tokens.make_alone(record); }
  void make_last_alone(const std::vector<Node>& nodes) {
    if (!nodes.empty() && nodes.back().kind == Node::Kind::Tokens) make_alone(nodes.back().end - 1);
  }

  // `#( body ) SEPARATOR? *` with the group at `open`; returns the record
  // after the `*`.
  uint32_t compile_repeat(uint32_t open, uint32_t end, std::vector<Node>& nodes, std::vector<uint32_t>* used) {
    Node repeat;
    repeat.kind = Node::Kind::Repeat;
    uint32_t close = open + records_[open].x;
    TokenView body(&impl_.tokens, open + 1, close);
    repeat.body = compile(open + 1, close, &repeat.holes);
    if (repeat.holes.empty()) impl_.fail("repetition `#(" + to_string(body) + ")` names no hole");
    if (used) {
      for (uint32_t h : repeat.holes) add_unique(*used, h);
    }

    uint32_t first = close + 1;
    uint32_t star = first;
    auto is_punct = [&](uint32_t i) { return i < end && records_[i].kind == RecordKind::Punct; };
    auto is_star = [&](uint32_t i) { return is_punct(i) && char(records_[i].a) == '*'; };
    if (first < end && !is_star(first)) {
      // One token, or a run of joint punctuation forming one operator.
      uint32_t last = first;
      while (is_punct(last) && Spacing(records_[last].b) == Spacing::Joint && is_punct(last + 1) &&
             !is_star(last + 1)) {
        ++last;
      }
      star = last + 1;
      // A group is no separator.
      if (records_[first].kind == RecordKind::Open || records_[first].kind == RecordKind::Close) star = end;
      repeat.separator_begin = first;
      repeat.separator_end = star < end ? last + 1 : first;
    }
    if (!is_star(star)) {
      impl_.fail("repetition `#(" + to_string(body) + ")` is not followed by `*` or by a separator and `*`");
    }
    if (repeat.separator_end > repeat.separator_begin) make_alone(repeat.separator_end - 1);
    nodes.push_back(std::move(repeat));
    return star + 1;
  }

  CompiledTemplate& impl_;
  std::span<const TokenRecord> records_;

 public:
  // Per hole: how many times the template names it.
  std::vector<int> uses_;
};

class Expander {
 public:
  Expander(const CompiledTemplate& impl, QuoteArgs args, const Span* span) : impl_(impl), span_(span) {
    bind(args);
  }

  // A new stream with room for the template's own tokens and a few for each
  // hole, so that most expansions grow it once or not at all; none where the
  // template starts with a value handed over, whose memory the stream takes.
  TokenStream run_into_new() {
    TokenStream out;
    if (!starts_with_taken_value()) {
      out.reserve(impl_.tokens.record_count() + 8 * impl_.names.size(),
                  impl_.tokens.pool().size() + 32 * impl_.names.size());
    }
    run(impl_.nodes, out);
    return out;
  }

  void run(const std::vector<Node>& nodes, TokenStream& out) {
    std::span<const TokenRecord> records = impl_.tokens.records();
    for (const Node& node : nodes) {
      switch (node.kind) {
        case Node::Kind::Tokens:
          append_template(node.begin, node.end, node.texts, out);
          break;
        case Node::Kind::Open: {
          const TokenRecord& r = records[node.begin];
          open_.push_back(out.open_group(Delimiter(r.a), span_ ? *span_ : r.span, span_ ? *span_ : Span{r.y}));
          break;
        }
        case Node::Kind::Close:
          out.close_group(open_.back(), span_ ? *span_ : Span{records[node.begin].y});
          open_.pop_back();
          break;
        case Node::Kind::Hole:
          write(node.hole, out);
          break;
        case Node::Kind::Repeat:
          repeat(node, out);
          break;
      }
    }
  }

 private:
  void append_template(uint32_t begin, uint32_t end, TokenStream::TextRange texts, TokenStream& out) {
    uint32_t first = out.record_count();
    out.extend(TokenView(&impl_.tokens, begin, end), texts);
    if (span_) out.set_spans_from(first, *span_);
  }

  bool starts_with_taken_value() const {
    if (impl_.nodes.empty() || impl_.nodes.front().kind != Node::Kind::Hole) return false;
    uint32_t hole = impl_.nodes.front().hole;
    const Value& value = bindings_[hole].value;
    return impl_.named_once[hole] && value.ops->shape == Shape::Single && value.ops->take;
  }

  void bind(QuoteArgs args) {
    const NamesSeen* seen = impl_.names_seen.load(std::memory_order_acquire);
    if (seen && seen->same_as(args)) {
      bind_holes(args, seen->arg_of_hole);
    } else {
      bind_by_name(args, seen == nullptr);
    }
  }

  // Out of line, so that the common case above keeps a small frame.
  [[gnu::noinline]] void bind_by_name(QuoteArgs args, bool first) {
    for (auto a = args.begin(); a != args.end(); ++a) {
      for (auto b = args.begin(); b != a; ++b) {
        if (a->name() == b->name()) impl_.fail("argument `" + std::string(a->name()) + "` is given twice");
      }
    }
    // Arguments the template does not name are allowed, so that one argument
    // list can serve the variants of a template.
    InlineList<uint32_t, 16> arg_of_hole;
    for (const std::string& name : impl_.names) {
      auto it = std::find_if(args.begin(), args.end(), [&](const QuoteArg& a) { return a.name() == name; });
      if (it == args.end()) impl_.fail("no argument for the hole `#" + name + "`");
      arg_of_hole.push_back(static_cast<uint32_t>(it - args.begin()));
    }
    bind_holes(args, arg_of_hole);
    if (first) remember(args, arg_of_hole);
  }

  void bind_holes(QuoteArgs args, std::span<const uint32_t> arg_of_hole) {
    for (uint32_t arg : arg_of_hole) bindings_.push_back(Binding{args.begin()[arg].value(), 0});
  }

  // The first call to publish its names keeps the place; another thread's
  // copy, if it came first, serves as well.
  void remember(QuoteArgs args, std::span<const uint32_t> arg_of_hole) {
    auto seen = std::make_unique<NamesSeen>();
    for (const QuoteArg& arg : args) seen->names.push_back(arg.name());
    seen->arg_of_hole.assign(arg_of_hole.begin(), arg_of_hole.end());
    const NamesSeen* none = nullptr;
    if (impl_.names_seen.compare_exchange_strong(none, seen.get(), std::memory_order_release,
                                                 std::memory_order_relaxed)) {
      seen.release();
    }
  }

  void write(uint32_t hole, TokenStream& out) {
    // Written once in all: the hole is named once, and no repetition inside
    // the one that bound the value repeats it.
    bool once = impl_.named_once[hole] && bindings_[hole].depth == depth_;
    write(bindings_[hole].value, hole, once, out);
  }

  void write(const Value& value, uint32_t hole, bool once, TokenStream& out) {
    switch (value.ops->shape) {
      case Shape::Single: {
        uint32_t before = out.record_count();
        if (value.ops->take && once) {
          // The caller handed the value over: `object` is its own temporary.
          value.ops->take(const_cast<void*>(value.object), out);
        } else {
          value.ops->write(value.object, out);
        }
        // An interpolated value ends a token: its last punct must not join
        // what follows.
        if (out.record_count() > before) out.make_alone(out.record_count() - 1);
        break;
      }
      case Shape::Optional:
        if (value.ops->size(value.object) == 1) write(value.ops->item(value.object, 0), hole, once, out);
        break;
      case Shape::List:
        impl_.fail("the hole `#" + impl_.names[hole] + "` is a list, written outside a repetition `#( ... )*`");
    }
  }

  void repeat(const Node& node, TokenStream& out) {
    InlineList<uint32_t, 8> lists;
    size_t count = 0;
    for (uint32_t h : node.holes) {
      const Value& value = bindings_[h].value;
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

    InlineList<Binding, 8> saved;
    for (uint32_t h : lists) saved.push_back(bindings_[h]);
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 && node.separator_end > node.separator_begin) {
        append_template(node.separator_begin, node.separator_end, node.separator_texts, out);
      }
      for (size_t k = 0; k < lists.size(); ++k) {
        const Value& list = saved[k].value;
        bindings_[lists[k]] = Binding{list.ops->item(list.object, i), depth_};
      }
      run(node.body, out);
    }
    --depth_;
    for (size_t k = 0; k < lists.size(); ++k) bindings_[lists[k]] = saved[k];
  }

  const CompiledTemplate& impl_;
  const Span* span_;
  // A hole's value, and how many repetitions deep it was bound (0: the
  // argument itself; a list's element: the repetition walking the list).
  // Like Value, without member initializers.
  struct Binding {
    Value value;
    uint32_t depth;
  };
  InlineList<Binding, 16> bindings_;
  // How many repetitions are being expanded.
  uint32_t depth_ = 0;
  // The groups opened and not yet closed, in the output.
  InlineList<uint32_t, 16> open_;
};

// Every run of template tokens, and every separator, knows its texts once,
// not on each expansion.
void set_text_ranges(const TokenStream& tokens, std::vector<Node>& nodes) {
  for (Node& node : nodes) {
    if (node.kind == Node::Kind::Tokens) node.texts = tokens.text_range(node.begin, node.end);
    if (node.kind == Node::Kind::Repeat) {
      node.separator_texts = tokens.text_range(node.separator_begin, node.separator_end);
      set_text_ranges(tokens, node.body);
    }
  }
}

CompiledTemplate* compile_template(std::string_view text) {
  auto impl = std::make_unique<CompiledTemplate>();
  impl->text = std::string(text);
  auto tokens = lex(text, Span::call_site());
  if (!tokens.ok()) impl->fail("lexing failed (" + tokens.error().message() + ")");
  impl->tokens = std::move(tokens).value();
  Compiler compiler(*impl);
  impl->nodes = compiler.compile(0, impl->tokens.record_count(), nullptr);
  set_text_ranges(impl->tokens, impl->nodes);
  compiler.uses_.resize(impl->names.size());
  for (int uses : compiler.uses_) impl->named_once.push_back(uses == 1);
  return impl.release();
}

// The one-shot forms compile each template text once per thread: the texts
// are the engine's own, so the cache holds no more than its templates.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

const CompiledTemplate& compiled(std::string_view text) {
  // Nearly every text is a string literal of the engine's, which keeps its
  // address: a small table by address finds it again without hashing it.
  // The text is still compared, so a text at a reused address is no trap.
  struct Recent {
    const char* data = nullptr;
    const CompiledTemplate* impl = nullptr;
  };
  thread_local std::array<Recent, 512> recent;
  Recent& slot = recent[(reinterpret_cast<uintptr_t>(text.data()) >> 3) % recent.size()];
  if (slot.impl && slot.data == text.data() && slot.impl->text == text) return *slot.impl;

  thread_local std::unordered_map<std::string, std::unique_ptr<CompiledTemplate>, TextHash, std::equal_to<>> cache;
  auto it = cache.find(text);
  if (it == cache.end()) {
    std::unique_ptr<CompiledTemplate> impl(compile_template(text));
    it = cache.emplace(std::string(text), std::move(impl)).first;
  }
  slot = Recent{text.data(), it->second.get()};
  return *it->second;
}

}  // namespace

Template::Template(std::string_view text) : impl_(compile_template(text)) {}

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

TokenStream Template::expand(QuoteArgs args) const { return Expander(*impl_, args, nullptr).run_into_new(); }

TokenStream Template::expand_spanned(Span span, QuoteArgs args) const {
  return Expander(*impl_, args, &span).run_into_new();
}

TokenStream quote(std::string_view text, QuoteArgs args) {
  return Expander(compiled(text), args, nullptr).run_into_new();
}

void quote_into(TokenStream& out, std::string_view text, QuoteArgs args) {
  const CompiledTemplate& impl = compiled(text);
  Expander(impl, args, nullptr).run(impl.nodes, out);
}

TokenStream quote_spanned(Span span, std::string_view text, QuoteArgs args) {
  return Expander(compiled(text), args, &span).run_into_new();
}

void quote_spanned_into(TokenStream& out, Span span, std::string_view text, QuoteArgs args) {
  const CompiledTemplate& impl = compiled(text);
  Expander(impl, args, &span).run(impl.nodes, out);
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
