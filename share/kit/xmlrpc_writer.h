// Writing XML-RPC requests (methodCall documents) for the blog services, on one line.
#pragma once

#include <optional>
#include <string>

#include "platform/core/value.h"

namespace quilt {

// "<?xml version=\"1.0\"?><methodCall><methodName>NAME</methodName><params>" then "<param>VALUE</param>"
// for each parameter, then "</params></methodCall>". The name is written as given. No parameters
// give "<params></params>"; a null parameter leaves its param empty.
std::string xmlrpcMethodCall(const std::optional<core::Array>& params, const std::string& methodName);

// One value: arrays and dictionaries (members in key order, names escaped) nest; booleans are "boolean"
// 1 or 0, reals "double", integers "i4", strings "string" (escaped), dates "dateTime.iso8601" in the
// local calendar, data "base64". A null value gives nothing.
std::optional<std::string> xmlrpcValue(const core::Value& value);

}  // namespace quilt
