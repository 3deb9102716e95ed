#include "share/kit/xpath_query.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "share/kit/libxml_setup.h"

namespace quilt {

namespace {

std::string text(const xmlChar* characters) {
  return characters ? std::string(reinterpret_cast<const char*>(characters)) : std::string();
}

std::string trimmed(const std::string& s) {
  const char* blank = " \t\n\r\v\f";
  const size_t first = s.find_first_not_of(blank);
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(blank) - first + 1);
}

// An element's or attribute's name as the document writes it: with its namespace prefix, if any.
std::string qualifiedName(const xmlChar* name, xmlNsPtr ns) {
  if (!ns || !ns->prefix) return text(name);
  return text(ns->prefix) + ":" + text(name);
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
  if (node->name)
    result.nodeName = node->type == XML_ELEMENT_NODE ? qualifiedName(node->name, node->ns) : text(node->name);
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
      entry.attributeName = qualifiedName(attribute->name, attribute->ns);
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

// The prefixes the services' feeds use, for expressions such as "//gphoto:id" or "//atom:entry" (the
// feeds' own elements stand in the Atom namespace without a prefix).
constexpr std::pair<const char*, const char*> kUsualNamespaces[] = {
    {"atom", "http://www.w3.org/2005/Atom"},
    {"app", "http://www.w3.org/2007/app"},
    {"media", "http://search.yahoo.com/mrss/"},
    {"gphoto", "http://schemas.google.com/photos/2007"},
    {"gd", "http://schemas.google.com/g/2005"},
    {"openSearch", "http://a9.com/-/spec/opensearch/1.1/"},
    {"exif", "http://schemas.google.com/photos/exif/2007"},
    {"georss", "http://www.georss.org/georss"},
    {"gml", "http://www.opengis.net/gml"},
};

// Every prefix the document declares (the first declaration of a prefix wins), then the usual ones it
// does not declare, so that an expression names elements by the prefixes the reply itself writes.
void registerNamespaces(xmlXPathContextPtr context, xmlNodePtr node, int depth = 0) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
      if (ns->prefix && ns->href && !xmlXPathNsLookup(context, ns->prefix))
        xmlXPathRegisterNs(context, ns->prefix, ns->href);
    // The parser's nesting limit bounds the depth already; this one keeps the walk's stack small anyway.
    if (depth < 256) registerNamespaces(context, node->children, depth + 1);
  }
}

void registerUsualNamespaces(xmlXPathContextPtr context) {
  for (const auto& [prefix, uri] : kUsualNamespaces)
    if (!xmlXPathNsLookup(context, BAD_CAST prefix))
      xmlXPathRegisterNs(context, BAD_CAST prefix, BAD_CAST uri);
}

std::optional<std::vector<XmlNode>> xpathQuery(xmlDocPtr document, const std::string& xpath) {
  const Context context(xmlXPathNewContext(document), &xmlXPathFreeContext);
  if (!context) {
    core::log("Unable to create XPath context.");
    return std::nullopt;
  }
  registerNamespaces(context.get(), xmlDocGetRootElement(document));
  registerUsualNamespaces(context.get());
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

// A document type stops the parser before any of it is read: no service reply needs one, and its
// entities are how a small reply becomes a huge tree (each reference stands for the entity's whole text)
// or reads local files. The parser's context is the SAX handler's user data.
void refuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  *static_cast<bool*>(parser->_private) = true;
  xmlStopParser(parser);
}

using Parser = std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)>;

// The reply as a document, read leniently (recover mode) and never from the network; nothing (and a log
// line) when no document can be built or the reply declares a document type.
std::optional<Document> readReply(std::span<const uint8_t> data) {
  const Parser parser(
      xmlCreateMemoryParserCtxt(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size())),
      &xmlFreeParserCtxt);
  if (!parser) {
    core::log("Unable to parse.");
    return std::nullopt;
  }
  xmlCtxtUseOptions(parser.get(), XML_PARSE_RECOVER | XML_PARSE_NONET);
  bool documentType = false;
  parser->_private = &documentType;
  parser->sax->internalSubset = &refuseDocumentType;
  xmlParseDocument(parser.get());
  Document document(parser->myDoc, &xmlFreeDoc);
  parser->myDoc = nullptr;
  if (documentType) {
    core::log("XML reply refused: it declares a document type.");
    return std::nullopt;
  }
  if (!document) {
    core::log("Unable to parse.");
    return std::nullopt;
  }
  return document;
}

}  // namespace

std::optional<std::vector<XmlNode>> queryXMLData(std::span<const uint8_t> data, const std::string& xpath) {
  prepareXmlLibrary();
  if (data.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  const auto document = readReply(data);
  if (!document) return std::nullopt;
  return xpathQuery(document->get(), xpath);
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
