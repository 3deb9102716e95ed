// Request bodies read back by an independent reader: Python's email package and xml.etree, run as the
// system's /usr/bin/python3 over the bytes the fake service received (tests/share/readers/read_body.py).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "share/kit/json_value.h"

namespace share_test {

// The parts of a multipart body sent with that Content-Type: {"subtype", "boundary", "defects", "parts":
// [{"headers", "contentType", "name", "fileName", "size", "jpeg", "text", "atom"}]}.
std::optional<quilt::JsonValue> readMultipartWithPython(const std::string& contentType,
                                                        const std::vector<uint8_t>& body);
// An XML document as nested {"tag" ("{namespace}name"), "attributes", "text", "children"}.
std::optional<quilt::JsonValue> readAtomWithPython(const std::vector<uint8_t>& body);

// The first child element of that expanded tag, or null.
const quilt::JsonValue* childElement(const quilt::JsonValue& element, const std::string& tag);
std::string elementText(const quilt::JsonValue* element);
std::string attributeOf(const quilt::JsonValue* element, const std::string& name);
std::string textOf(const quilt::JsonValue& value, const std::string& key);

}  // namespace share_test
