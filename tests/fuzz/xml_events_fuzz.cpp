// Fuzz target for the event reader of feeds: any bytes must give balanced events within the nesting
// limit, never more text than the input can hold (no entity is ever expanded), and an error or success,
// never a crash. The corpus in xml_events_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>

#include "share/kit/xml_events.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const quilt::XmlEventLimits limits{.maxBytes = size_t{1} << 20, .maxDepth = 64};
  int depth = 0;
  size_t reported = 0;
  quilt::XmlEventHandlers handlers;
  handlers.didStartElement = [&](const std::string& name, const quilt::XmlEventAttributes& attributes) {
    ++depth;
    fuzzCheck(depth <= limits.maxDepth, "nesting stays within the limit");
    reported += name.size();
    for (const auto& attribute : attributes) reported += attribute.name.size() + attribute.value.size();
  };
  handlers.foundCharacters = [&](std::string_view text) { reported += text.size(); };
  handlers.didEndElement = [&](const std::string& name) {
    fuzzCheck(depth > 0, "every end has its start");
    --depth;
    reported += name.size();
  };
  const auto result = quilt::parseXmlEvents(std::span<const uint8_t>(data, size), handlers, limits);
  // Names are counted at both ends of an element and a short reference can stand for up to four bytes;
  // anything beyond that would be an expansion.
  fuzzCheck(reported <= 4 * size + 16, "no more text than the input holds");
  if (result) fuzzCheck(depth == 0, "a document that reads whole closes every element");
  return 0;
}
