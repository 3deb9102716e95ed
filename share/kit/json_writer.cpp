/*
 * Writes a JsonValue tree as JSON text by a recursive walk that appends to one string:
 * stringWithObject accepts an array, an object or a non-null proxy at the top, and appendValue
 * dispatches on type. Containers and proxies pass through the base's enterContainer and
 * leaveContainer, which bound the nesting. Errors join the base's trace as the walk unwinds.
 */
#include "share/kit/json_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "share/kit/number_text.h"

namespace quilt {

namespace {

// A decimal with a whole value is written in plain notation; where that text would read back as an
// integer (it fits in 64 bits), ".0" keeps it a decimal, so that what is written reads back as it was.
void appendDecimal(const JsonDecimal& decimal, std::string& out) {
  // Example: 15 with exponent 1 writes "150.0" and 125 with exponent -1 writes "12.5"; 1 with
  // exponent 19 writes twenty digits, more than the largest 64-bit integer has, and gets no ".0".
  const std::string text = decimal.text();
  out += text;
  // A negative exponent always puts a point in the text, since the digits end in no zero.
  if (decimal.exponent() < 0) return;
  const std::string_view magnitude = std::string_view(text).substr(decimal.isNegative() ? 1 : 0);
  constexpr std::string_view kLargestInteger = "9223372036854775807";
  if (magnitude.size() < kLargestInteger.size() ||
      (magnitude.size() == kLargestInteger.size() && magnitude <= kLargestInteger))
    out += ".0";
}

}  // namespace

std::optional<std::string> SBJsonWriter::stringWithObject(const JsonValue& value) {
  // Every call starts with an empty trace; depth_ is reset only for a top-level array or object.
  clearErrorTrace();
  if (value.asArray() || value.asObject()) {
    depth_ = 0;
    std::string out;
    out.reserve(128);
    if (appendValue(value, out)) return out;
  }
  if (const auto* proxy = value.asProxy(); proxy && *proxy) {
    // A proxy standing for itself (or for another proxy without end) is cut off by the depth limit.
    if (!enterContainer()) return std::nullopt;
    auto text = stringWithObject((*proxy)->proxyForJson());
    leaveContainer();
    if (text) return text;
  }
  // A top-level array or object whose writing failed also falls through to here, so code 4 follows
  // its inner errors in the trace.
  addErrorWithCodeDescription(4, "Not valid type for JSON");
  return std::nullopt;
}

std::optional<std::string> SBJsonWriter::stringWithObjectError(const JsonValue& value, JsonError* error) {
  auto text = stringWithObject(value);
  if (!text && error && !errorTrace().empty()) *error = errorTrace().back();
  return text;
}

std::string SBJsonWriter::indent() const {
  // A newline and two spaces per level of depth_ as it stands at the call, so depth 2 gives four
  // spaces. Elements are indented before leaveContainer and closing brackets after it.
  std::string text(1 + static_cast<size_t>(depth_) * 2, ' ');
  text[0] = '\n';
  return text;
}

bool SBJsonWriter::appendValue(const JsonValue& value, std::string& out) {
  using Type = JsonValue::Type;
  switch (value.type()) {
    case Type::Object:
      return appendDictionary(*value.asObject(), out);
    case Type::Array:
      return appendArray(*value.asArray(), out);
    case Type::String:
      appendString(*value.asString(), out);
      return true;
    case Type::Bool:
      out += *value.asBool() ? "true" : "false";
      return true;
    case Type::Integer:
      out += std::to_string(*value.asInteger());
      return true;
    case Type::Decimal:
      appendDecimal(*value.asDecimal(), out);
      return true;
    case Type::Real: {
      const double number = *value.asReal();
      // NaN and the infinities have no JSON text, so the whole write fails.
      if (std::isnan(number)) {
        addErrorWithCodeDescription(1, "NaN is not a valid number in JSON");
        return false;
      }
      if (std::isinf(number)) {
        addErrorWithCodeDescription(1, "Infinity is not a valid number in JSON");
        return false;
      }
      out += shortestNumberText(number);
      return true;
    }
    case Type::Null:
      out += "null";
      return true;
    case Type::Proxy: {
      const auto& proxy = *value.asProxy();
      if (!proxy) {
        addErrorWithCodeDescription(1, "JSON serialisation not supported for a missing proxy");
        return false;
      }
      // A proxy counts as a nesting level, so one whose value leads back to itself stops at the
      // depth limit.
      if (!enterContainer()) return false;
      const bool ok = appendValue(proxy->proxyForJson(), out);
      leaveContainer();
      return ok;
    }
  }
  return false;
}

bool SBJsonWriter::appendArray(const JsonArray& array, std::string& out) {
  if (!enterContainer()) return false;
  out += '[';
  bool first = true;
  for (const JsonValue& element : array) {
    if (!first) out += ',';
    first = false;
    if (humanReadable_) out += indent();
    if (!appendValue(element, out)) return false;
  }
  leaveContainer();
  if (humanReadable_ && !array.empty()) out += indent();
  out += ']';
  return true;
}

bool SBJsonWriter::appendDictionary(const JsonObject& object, std::string& out) {
  if (!enterContainer()) return false;
  std::vector<const JsonObject::Member*> members;
  members.reserve(object.size());
  // Sorting pointers leaves the object's own order alone; keys compare by bytes, so "B" comes
  // before "a".
  for (const auto& member : object) members.push_back(&member);
  if (sortKeys_)
    std::sort(members.begin(), members.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
  out += '{';
  bool first = true;
  for (const auto* member : members) {
    if (!first) out += ',';
    first = false;
    if (humanReadable_) out += indent();
    appendString(member->first, out);
    out += humanReadable_ ? " : " : ":";
    if (!appendValue(member->second, out)) {
      // Each enclosing object adds its own entry as the failure unwinds, naming keys from the
      // innermost outwards.
      addErrorWithCodeDescription(1, "Unsupported value for key " + member->first + " in object");
      return false;
    }
  }
  leaveContainer();
  if (humanReadable_ && !object.empty()) out += indent();
  out += '}';
  return true;
}

void SBJsonWriter::appendString(const std::string& text, std::string& out) {
  out += '"';
  // Most strings need no escape and are copied whole; the byte-by-byte pass runs only when some
  // byte needs one.
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
  });
  if (plain) {
    out += text;
  } else {
    for (char c : text) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
          } else {
            out += c;
          }
      }
    }
  }
  out += '"';
}

std::optional<std::string> JSONRepresentation(const JsonValue& value) {
  SBJsonWriter writer;
  auto text = writer.stringWithObject(value);
  if (!text)
    core::log("-JSONRepresentation failed. Error trace is: %s",
              describeErrorTrace(writer.errorTrace()).c_str());
  return text;
}

}  // namespace quilt
