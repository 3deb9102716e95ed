// Fuzz target for the XML reply reader: any bytes must give node trees or nothing, never a crash, and a
// selected node's texts must stay within what the reply held. The corpus in xml_reply_corpus/ is
// replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>

#include "share/kit/xpath_query.h"

namespace {

size_t countNodes(const quilt::XmlNode& node) {
  size_t count = 1;
  for (const auto& attribute : node.nodeAttributeArray)
    if (attribute.attributeContent) count += countNodes(*attribute.attributeContent);
  for (const auto& child : node.nodeChildArray) count += countNodes(child);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> reply(data, size);
  for (const char* xpath : {"//*", "//id", "/rsp/photos/photo", "//@*", "//text()", "//media:content"}) {
    const auto nodes = quilt::queryXMLData(reply, xpath);
    if (!nodes) continue;
    // Every node comes from at least one byte of the reply, so a bigger tree means a broken reader. Each
    // selected node is checked alone: "//*" selects nested elements, each with its own copy of the subtree
    // below it, so the selections together hold nodes once per element above them (at most the parser's
    // nesting limit of 256).
    for (const auto& node : *nodes)
      if (countNodes(node) > 4 * size + 16) __builtin_trap();
  }
  return 0;
}
