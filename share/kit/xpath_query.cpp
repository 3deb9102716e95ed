#include "share/kit/xpath_query.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/core/log.h"

namespace quilt {

namespace {

// libxml2 prints every complaint about a document to stderr; a reply may carry tokens, so the parser's
// own messages stay quiet and only our log lines (which name no content) are written.
// Sets up the library once for every thread, and silences it on the calling one (its error handler is
// per thread).
void prepareLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  const xmlStructuredErrorFunc ignore = [](void*, auto*) {};
  xmlSetStructuredErrorFunc(nullptr, ignore);
}

std::string text(const xmlChar* characters) {
  return characters ? std::string(reinterpret_cast<const char*>(characters)) : std::string();
}

std::string trimmed(const std::string& s) {
  const char* blank = " \t\n\r\v\f";
  const size_t first = s.find_first_not_of(blank);
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(blank) - first + 1);
}

void appendContent(std::optional<std::string>& content, const std::string& more) {
  if (content)
    *content += more;
  else
    content = more;
}

// The text of a text node goes to the parent's content (an element's or an attribute's) and no node
// comes back; every other node becomes a node of its own.
template <typename Parent>
std::optional<XmlNode> nodeFor(xmlNodePtr node, Parent* parent) {
  XmlNode result;
  if (node->name) result.nodeName = text(node->name);
  if (node->content && node->type != XML_DOCUMENT_TYPE_NODE) {
    const std::string content = text(node->content);
    if (result.nodeName == "text" && parent) {
      appendContent(parent->nodeContent, trimmed(content));
      return std::nullopt;
    }
    result.nodeContent = content;
  }
  // Attributes exist only on elements; other node kinds reuse the field for something else.
  if (node->type == XML_ELEMENT_NODE) {
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
      XmlAttribute entry;
      entry.attributeName = text(attribute->name);
      if (attribute->children) entry.attributeContent = nodeFor(attribute->children, &entry);
      result.nodeAttributeArray.push_back(std::move(entry));
    }
  }
  // An entity reference's children are the entity's own shared content; following them would expand
  // nested entities (exponentially, for a hostile reply), which the reader never does.
  if (node->type == XML_ENTITY_REF_NODE) return result;
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (auto childNode = nodeFor(child, &result)) result.nodeChildArray.push_back(std::move(*childNode));
  }
  return result;
}

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using Context = std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)>;
using Result = std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)>;

std::optional<std::vector<XmlNode>> xpathQuery(xmlDocPtr document, const std::string& xpath) {
  const Context context(xmlXPathNewContext(document), &xmlXPathFreeContext);
  if (!context) {
    core::log("Unable to create XPath context.");
    return std::nullopt;
  }
  const Result result(xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()),
                      &xmlXPathFreeObject);
  if (!result) {
    core::log("Unable to evaluate XPath.");
    return std::nullopt;
  }
  const xmlNodeSetPtr nodes = result->nodesetval;
  if (!nodes) {
    core::log("Nodes was nil.");
    return std::nullopt;
  }
  std::vector<XmlNode> found;
  for (int i = 0; i < nodes->nodeNr; ++i) {
    if (auto node = nodeFor<XmlNode>(nodes->nodeTab[i], nullptr)) found.push_back(std::move(*node));
  }
  return found;
}

}  // namespace

std::optional<std::vector<XmlNode>> queryXMLData(std::span<const uint8_t> data, const std::string& xpath) {
  prepareLibrary();
  if (data.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  const Document document(
      xmlReadMemory(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()), "", nullptr,
                    XML_PARSE_RECOVER | XML_PARSE_NONET),
      &xmlFreeDoc);
  if (!document) {
    core::log("Unable to parse.");
    return std::nullopt;
  }
  return xpathQuery(document.get(), xpath);
}

std::vector<std::string> getFieldsFromXMLData(std::span<const uint8_t> data, const std::string& xpath) {
  std::vector<std::string> fields;
  if (auto nodes = queryXMLData(data, xpath)) {
    for (XmlNode& node : *nodes)
      if (node.nodeContent) fields.push_back(std::move(*node.nodeContent));
  }
  return fields;
}

}  // namespace quilt
