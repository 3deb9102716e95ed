/*
 * Streams a byte buffer through libxml2's push parser and forwards its SAX2 callbacks to the
 * caller's handlers. A Reading shared with every callback tracks element depth and the first
 * reason for stopping. A callback that finds the depth limit passed, or a document type, calls
 * stop(), which halts the parser. parseXmlEvents checks the size, builds the parser, feeds all the
 * bytes, then reports a stop reason ahead of any well-formedness failure.
 */
#include "share/kit/xml_events.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "share/kit/libxml_setup.h"

namespace quilt {

namespace {

// Per-parse state, reached from every callback through the parser's user-data pointer. It lives on
// parseXmlEvents' stack for the whole parse.
struct Reading {
  const XmlEventHandlers* handlers;
  XmlEventLimits limits;
  xmlParserCtxtPtr context = nullptr;
  int depth = 0;
  std::optional<XmlEventError> stopped;

  void stop(XmlEventError error) {
    // Only the first reason is kept, so a later stop cannot replace it.
    if (!stopped) stopped = error;
    xmlStopParser(context);
  }
};

Reading& readingOf(void* context) {
  return *static_cast<Reading*>(context);
}

std::string qualifiedName(const xmlChar* prefix, const xmlChar* localName) {
  std::string name;
  // A null prefix gives the local name alone; prefix "a" and name "b" give "a:b".
  if (prefix) (name = reinterpret_cast<const char*>(prefix)) += ':';
  return name + reinterpret_cast<const char*>(localName);
}

// Without entity substitution the library hands an attribute's "&" on as the reference "&#38;" (so that a
// writer could put it back); no other reference survives in a document without a document type.
std::string attributeValue(const char* begin, const char* end) {
  const std::string_view raw(begin, static_cast<size_t>(end - begin));
  constexpr std::string_view ampersand = "&#38;";
  std::string value;
  value.reserve(raw.size());
  // A raw "a&#38;b" becomes "a&b"; all other text is copied byte for byte.
  for (size_t at = 0; at < raw.size();) {
    if (raw.substr(at, ampersand.size()) == ampersand) {
      value += '&';
      at += ampersand.size();
    } else {
      value += raw[at++];
    }
  }
  return value;
}

XmlEventAttributes attributesOf(int namespaceCount, const xmlChar** namespaces, int attributeCount,
                                const xmlChar** attributes) {
  XmlEventAttributes result;
  // Namespace declarations come first, as "xmlns" or "xmlns:p" attributes, followed by the
  // element's own attributes.
  result.reserve(static_cast<size_t>(namespaceCount + attributeCount));
  // Pairs of prefix (null for the default namespace) and URI.
  for (int i = 0; i < namespaceCount; ++i) {
    const xmlChar* prefix = namespaces[2 * i];
    const xmlChar* uri = namespaces[2 * i + 1];
    result.push_back({prefix ? qualifiedName(BAD_CAST "xmlns", prefix) : std::string("xmlns"),
                      uri ? reinterpret_cast<const char*>(uri) : ""});
  }
  // Five pointers each: local name, prefix, URI, value start, value end.
  for (int i = 0; i < attributeCount; ++i) {
    const xmlChar** attribute = attributes + 5 * i;
    const auto* begin = reinterpret_cast<const char*>(attribute[3]);
    const auto* end = reinterpret_cast<const char*>(attribute[4]);
    result.push_back({qualifiedName(attribute[1], attribute[0]), attributeValue(begin, end)});
  }
  return result;
}

void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                  const xmlChar** attributes) {
  Reading& reading = readingOf(context);
  // Depth is counted before the check. With maxDepth 2 the root and its children pass, and a
  // grandchild stops the parse before its handler runs.
  if (++reading.depth > reading.limits.maxDepth) return reading.stop(XmlEventError::TooDeep);
  if (reading.handlers->didStartElement)
    reading.handlers->didStartElement(qualifiedName(prefix, localName),
                                      attributesOf(namespaceCount, namespaces, attributeCount, attributes));
}

void endElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*) {
  Reading& reading = readingOf(context);
  --reading.depth;
  if (reading.handlers->didEndElement) reading.handlers->didEndElement(qualifiedName(prefix, localName));
}

void characters(void* context, const xmlChar* text, int length) {
  Reading& reading = readingOf(context);
  if (reading.handlers->foundCharacters)
    reading.handlers->foundCharacters(
        std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
}

void documentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  readingOf(context).stop(XmlEventError::DocumentType);
}

xmlSAXHandler eventHandler() {
  xmlSAXHandler sax{};
  // Without this marker libxml2 does not use the namespace-aware startElementNs and endElementNs
  // callbacks.
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = &startElement;
  sax.endElementNs = &endElement;
  sax.characters = &characters;
  // CDATA sections reach foundCharacters like plain text, so handlers cannot tell the two apart.
  sax.cdataBlock = &characters;
  // Any DOCTYPE declaration triggers this and stops the parse with DocumentType.
  sax.internalSubset = &documentType;
  sax.serror = [](void*, auto*) {};  // the reply's content stays out of the log
  return sax;
}

using Context = std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)>;

}  // namespace

tl::expected<void, XmlEventError> parseXmlEvents(std::span<const uint8_t> data,
                                                 const XmlEventHandlers& handlers, XmlEventLimits limits) {
  // The INT_MAX check keeps the casts to int below lossless, since the parser takes chunk sizes as
  // int.
  if (data.size() > limits.maxBytes || data.size() > static_cast<size_t>(INT_MAX))
    return tl::unexpected(XmlEventError::TooLarge);
  prepareXmlLibrary();
  Reading reading{&handlers, limits, nullptr, 0, std::nullopt};
  xmlSAXHandler sax = eventHandler();
  // The first bytes go with the creation, so that the encoding is told from them.
  const auto* bytes = reinterpret_cast<const char*>(data.data());
  const int size = static_cast<int>(data.size());
  const int head = std::min(size, 4);
  const Context context(xmlCreatePushParserCtxt(&sax, &reading, bytes, head, nullptr), &xmlFreeParserCtxt);
  if (!context) return tl::unexpected(XmlEventError::Malformed);
  // stop() halts the parser through this pointer, so it must be set before xmlParseChunk runs the
  // callbacks.
  reading.context = context.get();
  // No network, no entity substitution, no DTD loading (the options left out), and no library limits
  // lifted: its own caps on text and name sizes stay in force.
  xmlCtxtUseOptions(context.get(), XML_PARSE_NONET);
  // The final flag of 1 parses the remaining bytes and ends the document in the same call.
  xmlParseChunk(context.get(), bytes + head, size - head, 1);
  // This is checked before wellFormed so that a stop reports its own reason rather than Malformed.
  if (reading.stopped) return tl::unexpected(*reading.stopped);
  if (!context->wellFormed) return tl::unexpected(XmlEventError::Malformed);
  return {};
}

bool isWholeXmlDocument(std::span<const uint8_t> data) {
  // Empty data is refused without parsing. No handlers are set and the default limits apply.
  return !data.empty() && parseXmlEvents(data, XmlEventHandlers{}).has_value();
}

const char* xmlEventErrorName(XmlEventError error) {
  switch (error) {
    case XmlEventError::Malformed:
      return "malformed";
    case XmlEventError::DocumentType:
      return "document type refused";
    case XmlEventError::TooDeep:
      return "nested too deeply";
    case XmlEventError::TooLarge:
      return "too large";
  }
  return "unknown";
}

}  // namespace quilt
