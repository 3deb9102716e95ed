// Reading an XML-RPC call back into values, as the blog the call was meant for would: the method name and
// the parameters as a value tree (int/i4 and boolean as integers and booleans, double as reals, string
// and untyped values as strings, dateTime.iso8601 as its text, base64 as data, struct and array nested).
// Strict: anything that is not a well-formed methodCall is refused, so a fault in the writer shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace share_fakes {

struct XmlRpcCall {
  std::string methodName;
  core::Array params;
};

// Nothing for text that is not one methodCall document: malformed XML, a document type declaration,
// unknown elements, a value with two types, numbers or base64 that do not parse, nesting deeper than 64.
std::optional<XmlRpcCall> decodeXmlRpcCall(std::string_view document);

// A methodResponse with one value (written by the fake's own replies).
std::string xmlRpcReply(const std::string& valueXml);
// A methodResponse with a fault of the code and text.
std::string xmlRpcFault(int code, const std::string& text);

}  // namespace share_fakes
