/*
 * Turns core values into XML-RPC value markup and wraps the parameters in one methodCall document
 * on a single line. xmlrpcValue recurses through arrays and dictionaries, and simpleValue wraps
 * each scalar's text in its type element. A null value yields nothing, so its container keeps an
 * empty slot.
 */
#include "share/kit/xmlrpc_writer.h"

#include "platform/core/date_format.h"
#include "share/kit/base64.h"
#include "share/kit/number_text.h"
#include "share/kit/xml_escaping.h"

namespace quilt {

namespace {

// The text goes in as given, so string callers escape it first.
std::string simpleValue(const char* type, const std::string& text) {
  std::string out = "<value><";
  out += type;
  out += ">";
  out += text;
  out += "</";
  out += type;
  out += "></value>";
  return out;
}

// The date is written in a fixed pattern with no zone.
std::string dateText(const core::Date& date) {
  return core::formatDate(date, "yyyyMMdd'T'HH:mm:ss");
}

}  // namespace

std::optional<std::string> xmlrpcValue(const core::Value& value) {
  using Type = core::Value::Type;
  switch (value.type()) {
    case Type::Null:
      return std::nullopt;
    case Type::Array: {
      std::string out = "<value><array><data>";
      // A null element adds nothing, so the array is one value shorter.
      for (const core::Value& element : *value.asArray()) out += xmlrpcValue(element).value_or("");
      return out + "</data></array></value>";
    }
    case Type::Dictionary: {
      std::string out = "<value><struct>";
      for (const auto& [key, member] : *value.asDictionary()) {
        out += "<member><name>" + escapedString(key) + "</name>";
        // A null member still writes its member and name elements, with no value between them.
        out += xmlrpcValue(member).value_or("");
        out += "</member>";
      }
      return out + "</struct></value>";
    }
    case Type::Bool:
      return simpleValue("boolean", *value.asBool() ? "1" : "0");
    case Type::Real:
      return simpleValue("double", shortestNumberText(*value.asReal()));
    case Type::Integer:
      return simpleValue("i4", std::to_string(*value.asInteger()));
    case Type::String:
      return simpleValue("string", escapedString(*value.asString()));
    case Type::Date:
      return simpleValue("dateTime.iso8601", dateText(*value.asDate()));
    case Type::Data: {
      const core::Data& data = *value.asData();
      return simpleValue("base64", base64StringFromData(data, data.size()));
    }
  }
  // Reached only for a type that none of the cases names.
  return std::nullopt;
}

std::string xmlrpcMethodCall(const std::optional<core::Array>& params, const std::string& methodName) {
  std::string out = "<?xml version=\"1.0\"?><methodCall>";
  out += "<methodName>" + methodName + "</methodName>";
  out += "<params>";
  if (params) {
    // A null parameter writes "<param></param>", which keeps the later parameters in their
    // positions.
    for (const core::Value& param : *params) out += "<param>" + xmlrpcValue(param).value_or("") + "</param>";
  }
  out += "</params>";
  out += "</methodCall>";
  return out;
}

}  // namespace quilt
