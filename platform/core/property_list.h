// Property lists (XML and binary) to and from core::Value.
//
// The reader treats its input as hostile: it refuses input over a size limit, and before the bytes reach
// the parser it checks the structure of a binary list (every offset, length and reference in range, no
// cycles) and the nesting of both formats, so that a crafted file can neither exhaust the stack nor
// blow up through shared references. Everything the caller gets back is a well-formed Value tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "platform/core/value.h"

namespace core {

enum class PropertyListFormat { Xml, Binary };

struct PropertyListLimits {
  size_t maxBytes = size_t{256} << 20;  // input size
  int maxDepth = 128;                   // arrays and dictionaries inside one another
  size_t maxNodes = 200'000;            // values in the tree, dictionary keys included
  // Entries of any one array. A binary list is refused on the count its array states, before any value
  // is built, so that one shared picture listed thousands of times costs nothing to refuse.
  size_t maxArrayEntries = std::numeric_limits<size_t>::max();
};

// Reads either format (binary lists start with "bplist00"). Rejects values a Value cannot hold (UIDs,
// sets, null objects), strings that are not UTF-8 or contain NUL, dates the writer could not write, and
// anything beyond the limits, with a message that says what was wrong. Whatever it reads, the writer
// writes in either format, and reading that gives an equal value (a NaN reads back as a NaN). Dates are
// read to the whole second.
[[nodiscard]] tl::expected<Value, std::string> parsePropertyList(std::span<const uint8_t> bytes,
                                                                 const PropertyListLimits& limits = {});

// Writes a Value as a property list. Fails for values a property list cannot hold: null, strings that are
// not UTF-8 or contain NUL, dates beyond the year 2069, nesting deeper than the reader accepts.
[[nodiscard]] tl::expected<std::vector<uint8_t>, std::string> serializePropertyList(
    const Value& value, PropertyListFormat format);

// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace core
