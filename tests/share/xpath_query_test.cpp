// Reading XML replies into node trees: trimmed and joined texts, attributes, children, lenient parsing
// of broken replies and what a failed query answers.
#include "share/kit/xpath_query.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/digest.h"

namespace {

using crypto::bytesOf;
using quilt::queryXMLData;
using quilt::XmlNode;

std::optional<std::vector<XmlNode>> query(const std::string& xml, const std::string& xpath) {
  return queryXMLData(bytesOf(xml), xpath);
}

TEST(XPathQuery, ElementTextIsTrimmedAndJoined) {
  const auto ids = query("<rsp><id>\n   123 \r\n</id></rsp>", "//id");
  ASSERT_TRUE(ids);
  ASSERT_EQ(ids->size(), 1u);
  EXPECT_EQ((*ids)[0].nodeName, "id");
  EXPECT_EQ((*ids)[0].nodeContent, "123");
  EXPECT_TRUE((*ids)[0].nodeChildArray.empty());

  const auto mixed = query("<p> Hello <b>bold</b> world </p>", "/p");
  ASSERT_TRUE(mixed);
  ASSERT_EQ(mixed->size(), 1u);
  const XmlNode& p = (*mixed)[0];
  EXPECT_EQ(p.nodeContent, "Helloworld");
  ASSERT_EQ(p.nodeChildArray.size(), 1u);
  EXPECT_EQ(p.nodeChildArray[0].nodeName, "b");
  EXPECT_EQ(p.nodeChildArray[0].nodeContent, "bold");
}

TEST(XPathQuery, AttributesAndChildren) {
  const auto photos = query(
      "<rsp stat=\"ok\"><photo id=\" 42 \" secret=\"abc\"/><photo id=\"43\"><title>T</title></photo></rsp>",
      "//photo");
  ASSERT_TRUE(photos);
  ASSERT_EQ(photos->size(), 2u);
  const XmlNode& first = (*photos)[0];
  EXPECT_FALSE(first.nodeContent);  // attributes but no text
  ASSERT_EQ(first.nodeAttributeArray.size(), 2u);
  EXPECT_EQ(first.nodeAttributeArray[0].attributeName, "id");
  EXPECT_EQ(first.nodeAttributeArray[0].nodeContent, "42");
  EXPECT_FALSE(first.nodeAttributeArray[0].attributeContent);
  EXPECT_EQ(first.nodeAttributeArray[1].nodeContent, "abc");
  ASSERT_EQ((*photos)[1].nodeChildArray.size(), 1u);
  EXPECT_EQ((*photos)[1].nodeChildArray[0].nodeContent, "T");

  // A selected text node is a node of its own, its content as it stands.
  const auto texts = query("<a> x </a>", "/a/text()");
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 1u);
  EXPECT_EQ((*texts)[0].nodeName, "text");
  EXPECT_EQ((*texts)[0].nodeContent, " x ");
}

TEST(XPathQuery, FieldsAreTheContentsInDocumentOrder) {
  const std::string reply =
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>one</string></value></param>"
      "<param><value><string>two &amp; three</string></value></param></params></methodResponse>";
  EXPECT_EQ(quilt::getFieldsFromXMLData(bytesOf(reply), "//string"),
            (std::vector<std::string>{"one", "two & three"}));
  EXPECT_TRUE(quilt::getFieldsFromXMLData(bytesOf(reply), "//int").empty());
}

TEST(XPathQuery, MalformedAndHostileReplies) {
  // Recover mode reads what it can of a broken reply.
  const auto broken = query("<rsp><id>7</id><unclosed><id>8</rsp>", "//id");
  ASSERT_TRUE(broken);
  EXPECT_GE(broken->size(), 1u);
  EXPECT_EQ((*broken)[0].nodeContent, "7");

  // Nothing to build a document from, and expressions that cannot be evaluated.
  EXPECT_FALSE(query("", "//id"));
  const auto prose = query("not xml at all", "//id");
  EXPECT_TRUE(!prose || prose->empty());
  EXPECT_FALSE(query("<a/>", "//["));
  // An expression whose result is not a node set.
  EXPECT_FALSE(query("<a/>", "count(//a)"));

  // Deep nesting is cut off by the parser rather than recursing without end.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<d>";
  const auto nested = query(deep, "/d");
  if (nested) {
    EXPECT_LE(nested->size(), 1u);
  }
}

TEST(XPathQuery, DocumentTypesAreRefused) {
  // One entity's text referenced many times: each reference would be copied out as the whole text.
  std::string amplified = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"" + std::string(10000, 'e') +
                          "\">]><methodResponse><params><param><value><string>";
  for (int i = 0; i < 2000; ++i) amplified += "&e;";
  amplified += "</string></value></param></params></methodResponse>";
  const struct {
    const char* name;
    std::string reply;
  } refused[] = {
      {"amplified entity", amplified},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r><v>&x;</v></r>"},
      {"nested entities",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"<x/><x/>\"><!ENTITY b \"&a;&a;\">]><r>&b;&b;</r>"},
      {"external subset", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/evil.dtd\"><r><v>1</v></r>"},
      {"no declarations at all", "<!DOCTYPE r><r><v>1</v></r>"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(query(c.reply, "//*"));
    EXPECT_TRUE(quilt::getFieldsFromXMLData(bytesOf(c.reply), "//v").empty());
  }
  // The words alone, in a text, are no declaration.
  EXPECT_EQ(quilt::getFieldsFromXMLData(bytesOf("<r><v>&lt;!DOCTYPE r&gt;</v></r>"), "//v"),
            std::vector<std::string>{"<!DOCTYPE r>"});
}

}  // namespace

namespace {

const char* const kAlbumFeed =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
    "xmlns:gphoto='http://schemas.google.com/photos/2007'>"
    "<title>feed</title>"
    "<entry><title>Holiday</title><gphoto:id>5001</gphoto:id><gphoto:numphotos>12</gphoto:numphotos>"
    "<media:group><media:content url='http://p.example/cover.jpg' medium='image'/></media:group></entry>"
    "<entry><title>Home</title><gphoto:id>5002</gphoto:id></entry></feed>";

TEST(XPathQuery, PrefixedNamesAreQualifiedAndSelectable) {
  EXPECT_EQ(quilt::getFieldsFromXMLData(bytesOf(kAlbumFeed), "//gphoto:id"),
            (std::vector<std::string>{"5001", "5002"}));
  // The Atom elements themselves stand in the default namespace; "atom:" names them.
  EXPECT_EQ(quilt::getFieldsFromXMLData(bytesOf(kAlbumFeed), "//atom:entry/atom:title"),
            (std::vector<std::string>{"Holiday", "Home"}));

  const auto contents = query(kAlbumFeed, "//media:content");
  ASSERT_TRUE(contents);
  ASSERT_EQ(contents->size(), 1u);
  EXPECT_EQ(contents->front().nodeName, "media:content");
  ASSERT_EQ(contents->front().nodeAttributeArray.size(), 2u);
  EXPECT_EQ(contents->front().nodeAttributeArray[0].attributeName, "url");
  EXPECT_EQ(contents->front().nodeAttributeArray[0].nodeContent, "http://p.example/cover.jpg");

  const auto entries = query(kAlbumFeed, "//atom:entry");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  std::vector<std::string> names;
  for (const XmlNode& child : entries->front().nodeChildArray) names.push_back(child.nodeName.value_or(""));
  EXPECT_EQ(names, (std::vector<std::string>{"title", "gphoto:id", "gphoto:numphotos", "media:group"}));

  // A qualified attribute keeps its prefix.
  const auto tagged = query("<r xmlns:x='urn:x'><e x:k='v'/></r>", "//e");
  ASSERT_TRUE(tagged);
  EXPECT_EQ(tagged->front().nodeAttributeArray.at(0).attributeName, "x:k");
}

TEST(XPathQuery, APrefixMeansWhatTheReplyDeclaresIt) {
  // The reply's own declaration wins over the usual meaning of the prefix.
  const std::string feed = "<f xmlns:gphoto='urn:other'><gphoto:id>7</gphoto:id></f>";
  EXPECT_EQ(quilt::getFieldsFromXMLData(bytesOf(feed), "//gphoto:id"), (std::vector<std::string>{"7"}));
  // A prefix the reply does not declare means its usual namespace, which the reply does not use.
  EXPECT_TRUE(quilt::getFieldsFromXMLData(bytesOf("<f><id>7</id></f>"), "//media:content").empty());
  // A prefix nobody declares cannot be evaluated.
  EXPECT_FALSE(query("<f/>", "//nobody:id"));
}

}  // namespace
