// Reading XML replies: parse leniently (recover mode), select nodes with an XPath expression and get
// each as a tree of plain values. Element and attribute names are qualified as the reply writes them
// ("media:content", "gphoto:id"); an expression may name prefixed elements with the prefixes the reply
// declares, or with the usual ones of the services' feeds (atom, app, media, gphoto, gd, openSearch, exif,
// georss, gml) where the reply does not declare them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quilt {

struct XmlAttribute;

// One selected node. Absent parts are empty.
struct XmlNode {
  std::optional<std::string> nodeName;  // "text" for text nodes
  // An element: the trimmed texts of its text children, joined in order. Any other node: its content.
  std::optional<std::string> nodeContent;
  std::vector<XmlAttribute> nodeAttributeArray;
  std::vector<XmlNode> nodeChildArray;  // the children other than text nodes
};

struct XmlAttribute {
  std::string attributeName;
  std::optional<std::string> nodeContent;   // the value, trimmed
  std::optional<XmlNode> attributeContent;  // a child of the attribute that is not text
};

// Parses the reply (never loading anything from the network) and answers the nodes the expression
// selects, in document order; an expression that matches nothing gives an empty list. Nothing (and a
// log line) when no document can be built at all, the expression cannot be evaluated, or the reply
// declares a document type: no service reply has one, and its entities are how a small hostile reply
// grows into a tree of gigabytes or reads local files.
std::optional<std::vector<XmlNode>> queryXMLData(std::span<const uint8_t> data, const std::string& xpath);

// The content of every selected node that has one, in document order (none for a reply that does not
// parse).
std::vector<std::string> getFieldsFromXMLData(std::span<const uint8_t> data, const std::string& xpath);

}  // namespace quilt
