/*
 * Checks the exact text the XML-RPC writer produces, by comparing whole strings: each scalar kind
 * with its tag, escaping, base64 data, dates in the local time zone, structs and arrays nested
 * inside each other, and whole method calls. The date test changes the process's TZ and puts it
 * back, so it must not run alongside other time-zone-dependent tests.
 */
#include "share/kit/xmlrpc_writer.h"

#include <gtest/gtest.h>

#include "platform/core/date_format.h"

namespace {

using core::Value;
using quilt::xmlrpcMethodCall;
using quilt::xmlrpcValue;

TEST(XmlRpcWriter, WritesEachKindOfValue) {
  EXPECT_EQ(xmlrpcValue(Value(true)), "<value><boolean>1</boolean></value>");
  EXPECT_EQ(xmlrpcValue(Value(false)), "<value><boolean>0</boolean></value>");
  EXPECT_EQ(xmlrpcValue(Value(42)), "<value><i4>42</i4></value>");
  EXPECT_EQ(xmlrpcValue(Value(0.5)), "<value><double>0.5</double></value>");
  // The text escapes <, & and the apostrophe as entities, and a struct member's name is escaped
  // the same way.
  EXPECT_EQ(xmlrpcValue(Value("a<b & 'c'")), "<value><string>a&lt;b &amp; &#x27;c&#x27;</string></value>");
  // The data's length is its line length, so short data ends with a line break.
  EXPECT_EQ(xmlrpcValue(Value(core::Data{'f', 'o', 'o'})), "<value><base64>Zm9v\n</base64></value>");
  // A Value that holds nothing writes no text at all; the result tests false.
  EXPECT_FALSE(xmlrpcValue(Value()));
}

TEST(XmlRpcWriter, WritesDatesInTheLocalCalendar) {
  // TZ is saved first so it can be restored afterwards. It is copied into a std::string because a
  // later setenv may overwrite the text that getenv pointed to.
  const char* saved = getenv("TZ");
  const std::string previous = saved ? saved : "";
  setenv("TZ", "KST-9", 1);  // nine hours ahead of UTC
  // tzset makes the C library read TZ again; without it, local time could still use the old zone.
  tzset();
  // 1357128245 is 2013-01-02 12:04:05 UTC; adding nine hours gives 21:04:05 local, with no zone
  // suffix written.
  EXPECT_EQ(xmlrpcValue(Value(core::dateFromUnixTime(1357128245))),
            "<value><dateTime.iso8601>20130102T21:04:05</dateTime.iso8601></value>");
  // Restores the zone the process had, or removes TZ if it was unset, so that later tests see the
  // caller's zone.
  if (saved)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(XmlRpcWriter, NestsStructsAndArrays) {
  EXPECT_EQ(xmlrpcValue(Value(core::Dictionary{{"title", Value("Hi")}})),
            "<value><struct><member><name>title</name><value><string>Hi</string></value></member>"
            "</struct></value>");
  const Value post(core::Dictionary{
      {"a&b", Value(core::Array{Value(1), Value(core::Array{})})},
      {"description", Value("")},
  });
  // An empty array still writes its <data></data> pair, and an empty string still writes
  // <string></string>.
  EXPECT_EQ(xmlrpcValue(post),
            "<value><struct>"
            "<member><name>a&amp;b</name><value><array><data><value><i4>1</i4></value>"
            "<value><array><data></data></array></value></data></array></value></member>"
            "<member><name>description</name><value><string></string></value></member>"
            "</struct></value>");
}

TEST(XmlRpcWriter, WritesMethodCallsOnOneLine) {
  // No params and an empty array both write an empty <params></params>; no whitespace goes between
  // elements.
  EXPECT_EQ(xmlrpcMethodCall(std::nullopt, "blogger.getUsersBlogs"),
            "<?xml version=\"1.0\"?><methodCall><methodName>blogger.getUsersBlogs</methodName>"
            "<params></params></methodCall>");
  EXPECT_EQ(xmlrpcMethodCall(core::Array{}, "m"),
            "<?xml version=\"1.0\"?><methodCall><methodName>m</methodName><params></params></methodCall>");
  EXPECT_EQ(xmlrpcMethodCall(core::Array{Value("key"), Value(7)}, "metaWeblog.newPost"),
            "<?xml version=\"1.0\"?><methodCall><methodName>metaWeblog.newPost</methodName><params>"
            "<param><value><string>key</string></value></param>"
            "<param><value><i4>7</i4></value></param></params></methodCall>");
}

}  // namespace
