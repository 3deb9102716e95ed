#include "share/kit/xml_escaping.h"

#include <gtest/gtest.h>

namespace {

using quilt::escapedString;
using quilt::unescapedString;

TEST(XmlEscaping, EscapesTheFiveCharacters) {
  EXPECT_EQ(escapedString(R"(Tom & "Jerry's" <b>)"), "Tom &amp; &quot;Jerry&#x27;s&quot; &lt;b&gt;");
  EXPECT_EQ(escapedString("caf\xc3\xa9 / 100%"), "caf\xc3\xa9 / 100%");
}

TEST(XmlEscaping, UnescapesEachEntityOnce) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Tom &amp; &quot;Jerry&#x27;s&quot; &lt;b&gt;", R"(Tom & "Jerry's" <b>)"},
      // Text escaped twice by its sender comes back escaped once, not decoded twice.
      {"&amp;lt;b&amp;gt; &amp;amp;", "&lt;b&gt; &amp;"},
      {"it&#x92;s&#x96;ok", "it's'ok"},
      {"Route &#x39;", "Route 9"},
      // Unknown or broken entities stay as they are.
      {"&copy; &amp &#x41; & ;", "&copy; &amp &#x41; & ;"},
      {"&", "&"},
  };
  for (const auto& [escaped, plain] : cases) EXPECT_EQ(unescapedString(escaped), plain) << escaped;
}

TEST(XmlEscaping, RoundTrips) {
  const std::string text = "a&b<c>d\"e'f &amp; \xe6\x97\xa5";
  EXPECT_EQ(unescapedString(escapedString(text)), text);
}

}  // namespace
