/*
 * Parses JSON text into a document and words the pieces that error messages need. ParseJson feeds
 * the library's parser events to DomBuilder, which grows the tree and keeps a stack of the
 * containers still open. A handler that returns false stops the parse and leaves the reason in the
 * builder, from where ParseJson hands it to the caller.
 */
#include "engine/serialize/json_text.h"

#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// Builds the document from parser events so that errors come back as values, not exceptions.
class DomBuilder final : public json::json_sax_t {
 public:
  explicit DomBuilder(json& root) : _root(root) {}

  bool null() override { return Add(json(nullptr)); }
  bool boolean(bool v) override { return Add(json(v)); }
  bool number_integer(number_integer_t v) override { return Add(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Add(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Add(json(v)); }
  bool string(string_t& v) override { return Add(json(std::move(v))); }
  bool binary(binary_t& v) override { return Add(json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    // Checked before any value arrives, since top[_key] in Place would silently overwrite the
    // earlier one.
    if (_stack.back()->contains(k)) {
      _error = "duplicate key '" + k + "'";
      return false;
    }
    _key = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (!what.empty() && what[0] == '[') {
      if (size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    }
    _error = std::move(what);
    return false;
  }

  const std::string& Error() const { return _error; }

 private:
  // Stores v in the innermost open container, or as the root when none is open, and returns its
  // final address. Open keeps that address on the stack. It stays valid because a parent gains no
  // new element until its child is closed.
  json* Place(json&& v) {
    if (_stack.empty()) {
      _root = std::move(v);
      return &_root;
    }
    json& top = *_stack.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    // Uses up _key at once, so a nested object may overwrite it with its own keys.
    json& slot = top[_key];
    slot = std::move(v);
    return &slot;
  }
  bool Add(json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Open(json&& container) {
    // The 256th nested container is accepted and the 257th refused, which bounds the recursion of
    // code that later walks the tree.
    if (_stack.size() >= kMaxDepth) {
      _error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
      return false;
    }
    _stack.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    _stack.pop_back();
    return true;
  }

  static constexpr size_t kMaxDepth = 256;
  json& _root;
  std::vector<json*> _stack;
  std::string _key;
  std::string _error;
};

}  // namespace

bool ParseJson(std::string_view text, json& out, std::string* error) {
  out = nullptr;
  // Built apart from out, so a parse that fails halfway hands no partial tree to the caller.
  json doc;
  DomBuilder builder(doc);
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/true);
  if (!ok) {
    if (error) *error = builder.Error().empty() ? "malformed JSON" : builder.Error();
    return false;
  }
  out = std::move(doc);
  return true;
}

const char* JsonKindName(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "int";
    case json::value_t::number_float: return "float";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    case json::value_t::binary: return "binary";
    case json::value_t::discarded: return "nothing";
  }
  return "nothing";
}

std::string JsonPointerToken(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  // One pass over the input, so the "~" of an escape is not escaped again: "a/b~c" becomes
  // "a~1b~0c".
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine
