#include "share/kit/xmlrpc_reply.h"

#include <algorithm>
#include <string_view>

#include "platform/core/property_list.h"

namespace quilt {

namespace {

using Entries = std::vector<std::string>;

// A node "has a text" when it holds some: the blank between the elements of an indented reply is
// trimmed to an empty text, which would shift every walk by one.
bool hasText(const std::optional<std::string>& text) {
  return text && !text->empty();
}

void addIfPresent(Entries& entries, const std::optional<std::string>& text) {
  if (hasText(text)) entries.push_back(*text);
}

// The walks read the matches from the last to the first, each adding what its rule takes of a node.
template <typename Take>
Entries walkBackwards(const std::vector<XmlNode>& nodes, Take take) {
  Entries entries;
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) take(entries, *node);
  return entries;
}

// For every position holding the marker, the entry that many places away, where there is one.
Entries entriesBesideMarker(const Entries& entries, std::string_view marker, std::ptrdiff_t offset) {
  Entries found;
  const auto count = static_cast<std::ptrdiff_t>(entries.size());
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    if (entries[static_cast<size_t>(i)] != marker) continue;
    const std::ptrdiff_t at = i + offset;
    if (at >= 0 && at < count) found.push_back(entries[static_cast<size_t>(at)]);
  }
  return found;
}

// Each node's name and text, then its first child's name and text.
Entries namesAndFirstChildren(const std::vector<XmlNode>& members) {
  return walkBackwards(members, [](Entries& entries, const XmlNode& node) {
    addIfPresent(entries, node.nodeName);
    addIfPresent(entries, node.nodeContent);
    if (node.nodeChildArray.empty()) return;
    addIfPresent(entries, node.nodeChildArray.front().nodeName);
    addIfPresent(entries, node.nodeChildArray.front().nodeContent);
  });
}

// The entry after the first one equal to the marker; empty when there is none.
std::string entryAfter(const Entries& entries, std::string_view marker) {
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    if (entries[i] == marker) return entries[i + 1];
  return std::string();
}

bool isUtf8(const std::optional<std::string>& text) {
  return !text || core::isValidUtf8(*text);
}

// Whether every name and text of the node and all below it is UTF-8.
bool isUtf8Throughout(const XmlNode& node) {
  if (!isUtf8(node.nodeName) || !isUtf8(node.nodeContent)) return false;
  for (const XmlAttribute& attribute : node.nodeAttributeArray) {
    if (!core::isValidUtf8(attribute.attributeName) || !isUtf8(attribute.nodeContent)) return false;
    if (attribute.attributeContent && !isUtf8Throughout(*attribute.attributeContent)) return false;
  }
  for (const XmlNode& child : node.nodeChildArray)
    if (!isUtf8Throughout(child)) return false;
  return true;
}

Entries textsOf(const std::vector<XmlNode>& nodes) {
  Entries texts;
  for (const XmlNode& node : nodes) addIfPresent(texts, node.nodeContent);
  return texts;
}

}  // namespace

std::vector<XmlNode> replyNodes(std::span<const uint8_t> reply, const char* xpath) {
  auto nodes = queryXMLData(reply, xpath);
  if (!nodes || nodes->empty()) return {};
  // The lenient parse hands bytes that are no UTF-8 on as they came; such a reply is refused whole, as
  // the JSON and feed readers refuse theirs, so that no broken text reaches a row or a label, and every
  // walk over one reply agrees on it.
  const auto document = queryXMLData(reply, "/*");
  if (!document) return {};
  for (const XmlNode& node : *document)
    if (!isUtf8Throughout(node)) return {};
  return std::move(*nodes);
}

bool isMethodResponse(std::span<const uint8_t> reply) {
  return !replyNodes(reply, "/methodResponse").empty();
}

bool isMethodResult(std::span<const uint8_t> reply) {
  return !replyNodes(reply, "/methodResponse/params").empty();
}

bool isFaultResponse(std::span<const uint8_t> reply) {
  return !replyNodes(reply, "/methodResponse/fault").empty();
}

std::vector<std::string> metaWeblogCategoryNames(const std::vector<XmlNode>& members) {
  // A member's name element ("name", "categoryName") follows the string of its value in the walk, two
  // places after it.
  return entriesBesideMarker(namesAndFirstChildren(members), "categoryName", -2);
}

std::vector<std::string> memberBeforeTitleCategoryNames(const std::vector<XmlNode>& members) {
  // "title", then the value, its string and the text of the member before it.
  return entriesBesideMarker(namesAndFirstChildren(members), "title", 3);
}

std::vector<std::string> titleValueCategoryNames(const std::vector<XmlNode>& members) {
  const Entries entries = walkBackwards(members, [](Entries& out, const XmlNode& node) {
    if (!node.nodeChildArray.empty()) {
      addIfPresent(out, node.nodeChildArray.front().nodeName);
      addIfPresent(out, node.nodeChildArray.front().nodeContent);
    } else if (node.nodeContent == "title" || node.nodeContent == "description") {
      out.push_back(*node.nodeContent);
    }
  });
  return entriesBesideMarker(entries, "title", -1);
}

std::vector<std::string> untypedCategoryNames(const std::vector<XmlNode>& members) {
  const Entries entries = walkBackwards(members, [](Entries& out, const XmlNode& node) {
    addIfPresent(out, node.nodeName);
    // A value written typed counts with the text inside it, so that it keeps the walk in step.
    if (hasText(node.nodeContent) || node.nodeChildArray.empty())
      addIfPresent(out, node.nodeContent);
    else
      addIfPresent(out, node.nodeChildArray.front().nodeContent);
  });
  return entriesBesideMarker(entries, "title", 2);
}

std::string categoryIdNamed(const std::vector<XmlNode>& members, const std::string& name) {
  const Entries entries = walkBackwards(members, [](Entries& out, const XmlNode& node) {
    if (!node.nodeChildArray.empty()) addIfPresent(out, node.nodeChildArray.front().nodeContent);
  });
  return entryAfter(entries, name);
}

std::string mediaObjectURL(const std::vector<XmlNode>& members) {
  // A node's entries: its text and its first child's. The address follows "url" among its own node's
  // entries or as the first of the next node's, never further: a url whose value is empty gives no entry,
  // and the next member's name is no address.
  const auto entriesOf = [](const XmlNode& node) {
    Entries entries;
    addIfPresent(entries, node.nodeContent);
    if (!node.nodeChildArray.empty()) addIfPresent(entries, node.nodeChildArray.front().nodeContent);
    return entries;
  };
  for (size_t i = 0; i < members.size(); ++i) {
    const Entries entries = entriesOf(members[i]);
    const auto url = std::find(entries.begin(), entries.end(), "url");
    if (url == entries.end()) continue;
    if (url + 1 != entries.end()) return *(url + 1);
    const Entries next = i + 1 < members.size() ? entriesOf(members[i + 1]) : Entries();
    return next.empty() ? std::string() : next.front();
  }
  return std::string();
}

std::optional<TypedText> firstTypedText(const std::vector<XmlNode>& values) {
  for (const XmlNode& value : values) {
    if (value.nodeChildArray.empty()) continue;
    const XmlNode& typed = value.nodeChildArray.front();
    if (hasText(typed.nodeContent)) return TypedText{typed.nodeName.value_or(""), *typed.nodeContent};
  }
  return std::nullopt;
}

std::string firstTypedValue(const std::vector<XmlNode>& values) {
  const auto typed = firstTypedText(values);
  return typed ? typed->text : std::string();
}

std::string postIdValue(const std::vector<XmlNode>& values) {
  const auto typed = firstTypedText(values);
  if (!typed || (typed->type != "string" && typed->type != "int" && typed->type != "i4"))
    return std::string();
  return typed->text;
}

std::string firstUntypedValue(const std::vector<XmlNode>& values) {
  for (const XmlNode& value : values)
    if (hasText(value.nodeContent)) return *value.nodeContent;
  return std::string();
}

std::string faultString(const std::vector<XmlNode>& contents) {
  const Entries texts = textsOf(contents);
  return texts.size() >= 2 ? texts[1] : std::string();
}

std::string faultTextHoldingError(const std::vector<XmlNode>& contents) {
  for (const std::string& text : textsOf(contents))
    if (text.find("Error") != std::string::npos) return text;
  return std::string();
}

std::string firstStringElementText(std::span<const uint8_t> reply) {
  const std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  // The reply is read as UTF-8 text: bytes that are none give no text at all.
  if (!core::isValidUtf8(text)) return std::string();
  // The first string element, whichever way it is written: "<string/>" is one with no text, not a reason
  // to take the next one's ("<strings>" is another element).
  constexpr std::string_view open = "<string", blank = " \t\r\n", endsName = "/> \t\r\n";
  size_t start = text.find(open);
  while (start != std::string_view::npos && start + open.size() < text.size() &&
         endsName.find(text[start + open.size()]) == std::string_view::npos)
    start = text.find(open, start + open.size());
  if (start == std::string_view::npos) return std::string();
  const size_t tagEnd = text.find('>', start);
  if (tagEnd == std::string_view::npos || text[tagEnd - 1] == '/') return std::string();
  const size_t end = text.find("</string>", tagEnd + 1);
  if (end == std::string_view::npos) return std::string();
  // An address is never blank: the blank around it is the reply's layout.
  const std::string_view inner = text.substr(tagEnd + 1, end - tagEnd - 1);
  const size_t first = inner.find_first_not_of(blank);
  if (first == std::string_view::npos) return std::string();
  return std::string(inner.substr(first, inner.find_last_not_of(blank) - first + 1));
}

}  // namespace quilt
