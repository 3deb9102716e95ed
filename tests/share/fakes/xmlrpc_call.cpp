/*
 * Decodes an XML-RPC methodCall strictly, and writes replies and faults. GMarkup callbacks build a
 * small element tree in a Builder, keeping the open elements as a stack. The decoder then checks
 * that tree shape by shape: methodCall, methodName, optional params, one value per param. typed
 * turns each value element into a core::Value, recursing through valueOf for struct members and
 * array items. Any unexpected element, attribute, stray text or badly formed scalar makes the
 * whole call decode to nothing.
 */
#include "tests/share/fakes/xmlrpc_call.h"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace share_fakes {

namespace {

// startElement refuses nesting deeper than this many open elements, which also bounds the
// recursion of valueOf and typed.
constexpr int kMaxDepth = 64;

struct Element {
  std::string name;
  // Collects every chunk of character data, including whitespace between children; the checks use
  // it to spot mixed content.
  std::string text;  // the character data directly inside
  std::vector<std::unique_ptr<Element>> children;
};

struct Builder {
  std::unique_ptr<Element> root;
  // Non-owning pointers from the root down to the innermost open element; root owns the whole
  // tree.
  std::vector<Element*> open;
};

void startElement(GMarkupParseContext*, const gchar* name, const gchar** attributeNames, const gchar**,
                  gpointer data, GError** error) {
  auto& builder = *static_cast<Builder*>(data);
  // Any attribute is refused; setting the error stops GMarkup from parsing further.
  if (attributeNames[0] != nullptr || static_cast<int>(builder.open.size()) >= kMaxDepth) {
    g_set_error_literal(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "refused");
    return;
  }
  auto element = std::make_unique<Element>();
  element->name = name;
  Element* raw = element.get();
  if (builder.open.empty()) {
    if (builder.root) {
      g_set_error_literal(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "second root");
      return;
    }
    builder.root = std::move(element);
  } else {
    builder.open.back()->children.push_back(std::move(element));
  }
  // The raw pointer stays valid after the move, since the heap Element itself never moves.
  builder.open.push_back(raw);
}

void endElement(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
  static_cast<Builder*>(data)->open.pop_back();
}

void text(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**) {
  auto& builder = *static_cast<Builder*>(data);
  // Character data outside any element is not kept.
  if (!builder.open.empty()) builder.open.back()->text.append(text, length);
}

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whitespace is dropped and only the Base64 alphabet is allowed; the length must then be a
// multiple of four.
std::optional<core::Data> strictBase64(const std::string& text) {
  std::string compact;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '+' || c == '/' || c == '=';
    if (!allowed) return std::nullopt;
    compact += c;
  }
  if (compact.size() % 4 != 0) return std::nullopt;
  // '=' may appear only as the last one or two characters: "QQ==" passes, "Q===" has three and
  // "QQ=A" has a letter after it, so both are refused.
  const size_t pad = compact.find('=');
  if (pad != std::string::npos &&
      (compact.size() - pad > 2 || compact.find_first_not_of('=', pad) != std::string::npos))
    return std::nullopt;
  gsize length = 0;
  guchar* bytes = g_base64_decode(compact.c_str(), &length);
  core::Data data(bytes, bytes + length);
  g_free(bytes);
  return data;
}

std::optional<core::Value> valueOf(const Element& value);

std::optional<core::Value> typed(const Element& e) {
  const std::string& type = e.name;
  // struct and array may hold only whitespace text, while every other type must have no child
  // elements; this is checked before the type is known.
  if (type == "struct" || type == "array") {
    if (!isBlank(e.text)) return std::nullopt;
  } else if (!e.children.empty()) {
    return std::nullopt;
  }
  // A string keeps its text untrimmed; the other scalars are trimmed.
  if (type == "string") return core::Value(e.text);
  if (type == "int" || type == "i4") {
    const std::string digits = trimmed(e.text);
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(digits.c_str(), &end, 10);
    // strtoll takes a sign, so "+5" passes, but "12x" and "2147483648" (beyond 32 bits) are
    // refused.
    if (*end != '\0' || errno != 0 || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return core::Value(static_cast<int64_t>(n));
  }
  if (type == "boolean") {
    const std::string flag = trimmed(e.text);
    // Only "0" or "1"; "true" is refused.
    if (flag != "0" && flag != "1") return std::nullopt;
    return core::Value(flag == "1");
  }
  if (type == "double") {
    const std::string number = trimmed(e.text);
    if (number.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(number.c_str(), &end);
    // Trailing characters such as "1.5x" are refused.
    if (*end != '\0') return std::nullopt;
    return core::Value(d);
  }
  // The date is kept as trimmed text, not parsed.
  if (type == "dateTime.iso8601") return core::Value(trimmed(e.text));
  if (type == "base64") {
    auto data = strictBase64(e.text);
    if (!data) return std::nullopt;
    return core::Value(std::move(*data));
  }
  if (type == "struct") {
    core::Dictionary members;
    for (const auto& member : e.children) {
      // Each member must be exactly a name then a value, and the name has no child elements; its
      // text is used untrimmed as the key.
      if (member->name != "member" || member->children.size() != 2 || !isBlank(member->text) ||
          member->children[0]->name != "name" || !member->children[0]->children.empty() ||
          member->children[1]->name != "value")
        return std::nullopt;
      auto v = valueOf(*member->children[1]);
      if (!v) return std::nullopt;
      members[member->children[0]->text] = std::move(*v);
    }
    return core::Value(std::move(members));
  }
  if (type == "array") {
    // An array holds exactly one data element, whose children must all be value elements.
    if (e.children.size() != 1 || e.children[0]->name != "data" || !isBlank(e.children[0]->text))
      return std::nullopt;
    core::Array items;
    for (const auto& item : e.children[0]->children) {
      if (item->name != "value") return std::nullopt;
      auto v = valueOf(*item);
      if (!v) return std::nullopt;
      items.push_back(std::move(*v));
    }
    return core::Value(std::move(items));
  }
  // Any other type name is refused.
  return std::nullopt;
}

std::optional<core::Value> valueOf(const Element& value) {
  if (value.name != "value") return std::nullopt;
  // The raw text, whitespace included, becomes the string: "<value> hi </value>" gives " hi ".
  if (value.children.empty()) return core::Value(value.text);  // no type: a string
  if (value.children.size() != 1 || !isBlank(value.text)) return std::nullopt;
  return typed(*value.children[0]);
}

std::string escaped(const std::string& text) {
  gchar* e = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(e);
  g_free(e);
  return out;
}

}  // namespace

std::optional<XmlRpcCall> decodeXmlRpcCall(std::string_view document) {
  // GMarkup knows no document type declarations, so no entity of the sender's is ever expanded.
  if (document.find("<!DOCTYPE") != std::string_view::npos ||
      document.find("<!ENTITY") != std::string_view::npos)
    return std::nullopt;
  // Invalid UTF-8 is refused before parsing.
  if (!g_utf8_validate(document.data(), static_cast<gssize>(document.size()), nullptr)) return std::nullopt;
  Builder builder;
  GMarkupParser parser{startElement, endElement, text, nullptr, nullptr};
  GMarkupParseContext* context =
      g_markup_parse_context_new(&parser, G_MARKUP_PREFIX_ERROR_POSITION, &builder, nullptr);
  const bool parsed =
      g_markup_parse_context_parse(context, document.data(), static_cast<gssize>(document.size()), nullptr) &&
      g_markup_parse_context_end_parse(context, nullptr);
  g_markup_parse_context_free(context);
  // The root must be methodCall, with only whitespace as its text.
  if (!parsed || !builder.root || builder.root->name != "methodCall" || !isBlank(builder.root->text))
    return std::nullopt;
  const auto& parts = builder.root->children;
  if (parts.empty() || parts.size() > 2 || parts[0]->name != "methodName" || !parts[0]->children.empty())
    return std::nullopt;
  XmlRpcCall call;
  // Surrounding whitespace is dropped, and a blank name is refused.
  call.methodName = trimmed(parts[0]->text);
  if (call.methodName.empty()) return std::nullopt;
  // params is optional; an empty params gives a call with no parameters.
  if (parts.size() == 2) {
    const Element& params = *parts[1];
    if (params.name != "params" || !isBlank(params.text)) return std::nullopt;
    for (const auto& param : params.children) {
      if (param->name != "param" || param->children.size() != 1 || !isBlank(param->text)) return std::nullopt;
      auto value = valueOf(*param->children[0]);
      if (!value) return std::nullopt;
      call.params.push_back(std::move(*value));
    }
  }
  return call;
}

std::string xmlRpcReply(const std::string& valueXml) {
  // valueXml is inserted as it stands, so the caller passes ready XML such as "<int>1</int>".
  return "<?xml version=\"1.0\"?>\n<methodResponse><params><param><value>" + valueXml +
         "</value></param></params></methodResponse>\n";
}

std::string xmlRpcFault(int code, const std::string& text) {
  // Only the fault text is escaped, so a '<' in the message becomes "&lt;".
  return "<?xml "
         "version=\"1.0\"?>\n<methodResponse><fault><value><struct><member><name>faultCode</"
         "name><value><int>" +
         std::to_string(code) + "</int></value></member><member><name>faultString</name><value><string>" +
         escaped(text) + "</string></value></member></struct></value></fault></methodResponse>\n";
}

}  // namespace share_fakes
