// The event reader of feeds: qualified names and attributes, text in order, and the documents it refuses
// (document types with their entities, deep nesting, oversized and broken input).
#include "share/kit/xml_events.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/digest.h"

namespace {

using crypto::bytesOf;
using quilt::XmlEventError;

// The events as one line each: "<name a=v>", "'text'", "</name>".
struct Recorded {
  // Each start tag, text run and end tag as one string, in the order the parser reported them.
  std::vector<std::string> events;
  // The parse outcome; events still holds whatever was reported before a failure.
  tl::expected<void, XmlEventError> result;
};

// Text pieces are gathered and written out only at the next tag or at the end, so a run split
// across several foundCharacters calls shows as one entry. For example, "caf&#233; <![CDATA[<not
// markup>]]> &quot;x&quot;" becomes 'café <not markup> "x"'.
Recorded record(const std::string& xml, quilt::XmlEventLimits limits = {}) {
  Recorded recorded;
  std::string text;
  // Empty runs add no entry, so adjacent tags yield no '' lines.
  auto flushText = [&] {
    if (!text.empty()) recorded.events.push_back("'" + text + "'");
    text.clear();
  };
  quilt::XmlEventHandlers handlers;
  handlers.didStartElement = [&](const std::string& name, const quilt::XmlEventAttributes& attributes) {
    flushText();
    std::string line = "<" + name;
    // Values are printed unquoted, in the order the parser lists the attributes.
    for (const auto& attribute : attributes) line += " " + attribute.name + "=" + attribute.value;
    recorded.events.push_back(line + ">");
  };
  handlers.foundCharacters = [&](std::string_view piece) { text += piece; };
  handlers.didEndElement = [&](const std::string& name) {
    flushText();
    recorded.events.push_back("</" + name + ">");
  };
  recorded.result = quilt::parseXmlEvents(bytesOf(xml), handlers, limits);
  // Text still pending when parsing stops, including after a fault, is recorded.
  flushText();
  return recorded;
}

TEST(XmlEvents, FeedElementsComeWithQualifiedNamesAndAttributes) {
  const auto recorded = record(
      "<?xml version='1.0' encoding='UTF-8'?>"
      "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
      "xmlns:gphoto='http://schemas.google.com/photos/2007'>"
      "<entry><gphoto:id>5001</gphoto:id><title type='text'>Tom &amp; Jerry</title>"
      "<media:group><media:content url='http://p.example/a.jpg?x=1&amp;y=2' type='image/jpeg'/>"
      "</media:group></entry></feed>");
  ASSERT_TRUE(recorded.result);
  // Namespace declarations arrive as ordinary attributes, prefixes stay in the names, and &amp; is
  // decoded in both text and attribute values.
  EXPECT_EQ(
      recorded.events,
      (std::vector<std::string>{
          "<feed xmlns=http://www.w3.org/2005/Atom xmlns:media=http://search.yahoo.com/mrss/ "
          "xmlns:gphoto=http://schemas.google.com/photos/2007>",
          "<entry>", "<gphoto:id>", "'5001'", "</gphoto:id>", "<title type=text>", "'Tom & Jerry'",
          "</title>", "<media:group>", "<media:content url=http://p.example/a.jpg?x=1&y=2 type=image/jpeg>",
          "</media:content>", "</media:group>", "</entry>", "</feed>"}));
}

TEST(XmlEvents, TextOfCharacterReferencesAndCdataIsReported) {
  const auto recorded = record(
      "<r a='&#x41;&lt;' b='&amp;#38;' c='&#38;&#x26;'>caf&#233; <![CDATA[<not markup>]]> &quot;x&quot;<p:e "
      "xmlns:p='u' p:k='v'/></r>");
  ASSERT_TRUE(recorded.result);
  // a: &#x41; and &lt; give "A<"; b: &amp;#38; is decoded once to "&#38;"; c: decimal and hex
  // references both give "&". The self-closing p:e is reported as a start followed by an end.
  EXPECT_EQ(recorded.events,
            (std::vector<std::string>{"<r a=A< b=&#38; c=&&>", "'caf\xC3\xA9 <not markup> \"x\"'",
                                      "<p:e xmlns:p=u p:k=v>", "</p:e>", "</r>"}));
}

TEST(XmlEvents, RefusedAndBrokenDocuments) {
  std::string deep;
  // With the default limits, 300 nested levels must end in TooDeep.
  for (int i = 0; i < 300; ++i) deep += "<d>";
  for (int i = 0; i < 300; ++i) deep += "</d>";
  const struct {
    const char* name;
    std::string xml;
    XmlEventError error;
  } cases[] = {
      {"empty", "", XmlEventError::Malformed},
      {"prose", "not xml at all", XmlEventError::Malformed},
      {"unclosed", "<feed><entry><id>1</id>", XmlEventError::Malformed},
      {"mismatched", "<a><b></a></b>", XmlEventError::Malformed},
      {"invalid UTF-8", "<a>\xC3\x28\xFF</a>", XmlEventError::Malformed},
      {"undeclared entity", "<a>&nope;</a>", XmlEventError::Malformed},
      {"entity bomb",
       "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>"
       "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'>]><r>&c;&c;&c;</r>",
       XmlEventError::DocumentType},
      {"external entity",
       "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><r>&x;</r>",
       XmlEventError::DocumentType},
      {"external subset", "<!DOCTYPE r SYSTEM 'http://127.0.0.1:1/evil.dtd'><r/>",
       XmlEventError::DocumentType},
      {"deep nesting", deep, XmlEventError::TooDeep},
  };
  // Every case must fail with its own error; on a mismatch the name of the actual error is
  // printed.
  for (const auto& c : cases) {
    const auto recorded = record(c.xml);
    ASSERT_FALSE(recorded.result) << c.name;
    EXPECT_EQ(recorded.result.error(), c.error)
        << c.name << ": " << quilt::xmlEventErrorName(recorded.result.error());
    for (const auto& event : recorded.events) EXPECT_EQ(event.find("root:"), std::string::npos) << c.name;
  }
  // Nothing of a refused document type's body is reported.
  EXPECT_TRUE(record("<!DOCTYPE r [<!ENTITY x 'y'>]><r>&x;</r>").events.empty());
  // What came before a fault has been reported.
  EXPECT_EQ(record("<feed><entry><id>1</id>").events,
            (std::vector<std::string>{"<feed>", "<entry>", "<id>", "'1'", "</id>"}));
}

TEST(XmlEvents, LimitsAreTheCallersToSet) {
  const std::string feed = "<a><b><c>text</c></b></a>";
  // maxDepth 3 admits exactly the three levels a, b and c, and maxBytes equal to the size is
  // accepted.
  EXPECT_TRUE(record(feed, {.maxBytes = feed.size(), .maxDepth = 3}).result);
  const auto tooDeep = record(feed, {.maxBytes = feed.size(), .maxDepth = 2});
  ASSERT_FALSE(tooDeep.result);
  EXPECT_EQ(tooDeep.result.error(), XmlEventError::TooDeep);
  // One byte under the size is refused as TooLarge before any event is reported.
  const auto tooLarge = record(feed, {.maxBytes = feed.size() - 1, .maxDepth = 3});
  ASSERT_FALSE(tooLarge.result);
  EXPECT_EQ(tooLarge.result.error(), XmlEventError::TooLarge);
  EXPECT_TRUE(tooLarge.events.empty());
}

TEST(XmlEvents, LatinOneDeclaredDocumentsAreReadAsUtf8) {
  // The declared Latin-1 byte E9 is reported as the UTF-8 pair C3 A9.
  const auto recorded = record("<?xml version='1.0' encoding='ISO-8859-1'?><t>caf\xE9</t>");
  ASSERT_TRUE(recorded.result);
  EXPECT_EQ(recorded.events, (std::vector<std::string>{"<t>", "'caf\xC3\xA9'", "</t>"}));
}

TEST(XmlEvents, AWholeDocumentIsOneThatReadsToItsEnd) {
  const auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  // A whole document has one root that is closed; a prolog, trailing newlines and CDATA are
  // allowed.
  for (const char* whole : {"<status><id>11</id></status>", "<?xml version=\"1.0\"?>\n<a/>\n",
                            "<rsp stat=\"ok\"><![CDATA[x]]></rsp>"})
    EXPECT_TRUE(quilt::isWholeXmlDocument(bytes(whole))) << whole;
  // Refused inputs: empty input, unclosed and truncated tags, mismatched tags, a document type,
  // plain text, and two roots.
  for (const char* broken : {"", "<status><id>11</id>", "<status><id>11</id></stat", "<a></b>",
                             "<!DOCTYPE html><html><body><id>1</id></body></html>", "<html><p>id</html>",
                             "id stat ok pid 201", "<a/><b/>"})
    EXPECT_FALSE(quilt::isWholeXmlDocument(bytes(broken))) << broken;
}

}  // namespace
