// Reading XML as a stream of events (element start with its attributes, text, element end), as the
// feed readers of the photo and blog services want it: names come qualified as the document writes them
// ("media:content", "gphoto:id"), never expanded to their namespace.
//
// Nothing is fetched from the network and no entity is expanded: a document that declares a document
// type is refused as a whole (a feed never needs one, and its entities are how a hostile reply grows
// without bound or reads local files). Deep nesting and oversized documents stop the reading cleanly.
// Usable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

namespace quilt {

struct XmlEventAttribute {
  std::string name;  // qualified: "url", "xml:lang", "xmlns:media"
  std::string value;
};
using XmlEventAttributes = std::vector<XmlEventAttribute>;

// Each handler may be empty. Text may come in several pieces for one element.
struct XmlEventHandlers {
  std::function<void(const std::string& name, const XmlEventAttributes& attributes)> didStartElement;
  std::function<void(std::string_view text)> foundCharacters;
  std::function<void(const std::string& name)> didEndElement;
};

struct XmlEventLimits {
  size_t maxBytes = size_t{32} << 20;
  int maxDepth = 128;  // below the library's own limit, so that this one decides
};

enum class XmlEventError {
  Malformed,     // not well-formed XML (events up to the fault have been reported)
  DocumentType,  // a document type declaration: refused before any entity is read
  TooDeep,       // elements nested beyond the limit
  TooLarge,      // more bytes than the limit; nothing is reported
};

// Reports the document's events in order. Attribute values are given with the predefined and character
// references resolved, as XML defines them; the namespace declarations of an element are among its
// attributes, as written.
tl::expected<void, XmlEventError> parseXmlEvents(std::span<const uint8_t> data,
                                                 const XmlEventHandlers& handlers,
                                                 XmlEventLimits limits = {});

const char* xmlEventErrorName(XmlEventError error);

// Whether the bytes are one whole well-formed document without a document type, as a service writes its
// XML replies. A reply cut short, an HTML page or an empty body is not, although a lenient reading
// (xpath_query.h) would still find elements in it: a reader that takes a reply for a success asks this first.
bool isWholeXmlDocument(std::span<const uint8_t> data);

}  // namespace quilt
