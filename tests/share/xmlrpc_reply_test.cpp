// The blog replies' walks over small XML-RPC replies: category names in the reply's reverse order, the
// image address after "url", the post id, the fault texts, and what broken or hostile replies give.
#include "share/kit/xmlrpc_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/digest.h"

namespace {

using crypto::bytesOf;
using Strings = std::vector<std::string>;

std::string member(const std::string& name, const std::string& value) {
  return "<member><name>" + name + "</name><value>" + value + "</value></member>";
}
std::string string(const std::string& text) {
  return "<string>" + text + "</string>";
}
std::string structOf(const std::string& members) {
  return "<value><struct>" + members + "</struct></value>";
}
std::string arrayReply(const std::string& values) {
  return "<?xml version=\"1.0\"?><methodResponse><params><param><value><array><data>" + values +
         "</data></array></value></param></params></methodResponse>";
}
std::string structReply(const std::string& members) {
  return "<?xml version=\"1.0\"?><methodResponse><params><param>" + structOf(members) +
         "</param></params></methodResponse>";
}
std::string valueReply(const std::string& value) {
  return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
         "</value></param></params></methodResponse>";
}
std::string faultReply(const std::string& members) {
  return "<?xml version=\"1.0\"?><methodResponse><fault>" + structOf(members) + "</fault></methodResponse>";
}

std::vector<quilt::XmlNode> nodes(const std::string& reply, const char* xpath) {
  return quilt::replyNodes(bytesOf(reply), xpath);
}

// A category as a self-hosted blog describes it.
std::string category(const std::string& id, const std::string& name) {
  return structOf(member("categoryId", string(id)) + member("parentId", string("0")) +
                  member("description", string(name)) + member("categoryDescription", string("")) +
                  member("categoryName", string(name)) +
                  member("htmlUrl", string("http://b.example/c/" + id)) +
                  member("rssUrl", string("http://b.example/c/" + id + "/feed")));
}

TEST(XmlRpcReply, CategoryNamesComeLastFirst) {
  const std::string reply = arrayReply(category("1", "A") + category("2", "B &amp; C"));
  EXPECT_EQ(quilt::metaWeblogCategoryNames(nodes(reply, quilt::kCategoryMembersPath)),
            (Strings{"B & C", "A"}));

  // The same reply indented, as some servers write it.
  std::string indented = reply;
  for (const char* tag : {"<member>", "<name>", "<value>", "</member>", "<struct>"}) {
    for (size_t at = indented.find(tag); at != std::string::npos; at = indented.find(tag, at + 4)) {
      indented.insert(at, "\n  ");
    }
  }
  EXPECT_EQ(quilt::metaWeblogCategoryNames(nodes(indented, quilt::kCategoryMembersPath)),
            (Strings{"B & C", "A"}));

  // One category, none, and a reply that is no XML-RPC at all.
  EXPECT_EQ(
      quilt::metaWeblogCategoryNames(nodes(arrayReply(category("7", "Only")), quilt::kCategoryMembersPath)),
      (Strings{"Only"}));
  EXPECT_TRUE(quilt::metaWeblogCategoryNames(nodes(arrayReply(""), quilt::kCategoryMembersPath)).empty());
  EXPECT_TRUE(
      quilt::metaWeblogCategoryNames(nodes("<html>Not Found</html>", quilt::kCategoryMembersPath)).empty());
  // A "categoryName" with nothing before it in the walk gives no row.
  EXPECT_TRUE(
      quilt::metaWeblogCategoryNames(nodes(arrayReply(structOf("<member><name>categoryName</name></member>")),
                                           quilt::kCategoryMembersPath))
          .empty());
}

TEST(XmlRpcReply, TheOtherBlogsReadTheirCategoriesByTheTitleMember) {
  // A hosted blog: the member before "title" names the category.
  const auto hosted = [](const std::string& name) {
    return structOf(member("categoryId", string("1")) + member("categoryName", string(name)) +
                    member("title", string("t-" + name)));
  };
  EXPECT_EQ(quilt::memberBeforeTitleCategoryNames(
                nodes(arrayReply(hosted("A") + hosted("B")), quilt::kCategoryMembersPath)),
            (Strings{"B", "A"}));
  // A "title" among the last three entries of the walk gives no row.
  EXPECT_TRUE(quilt::memberBeforeTitleCategoryNames(
                  nodes(arrayReply(structOf(member("title", string("x")))), quilt::kCategoryMembersPath))
                  .empty());

  // The title member's own value names the category.
  const auto titled = [](const std::string& name) {
    return structOf(member("description", string("d-" + name)) + member("title", string(name)));
  };
  EXPECT_EQ(quilt::titleValueCategoryNames(
                nodes(arrayReply(titled("A") + titled("B")), quilt::kCategoryMembersPath)),
            (Strings{"B", "A"}));

  // Untyped values: the value of the member before "title".
  const auto untyped = [](const std::string& name) {
    return structOf(member("name", name) + member("title", "t-" + name));
  };
  EXPECT_EQ(quilt::untypedCategoryNames(
                nodes(arrayReply(untyped("A") + untyped("B")), quilt::kCategoryMembersPath)),
            (Strings{"B", "A"}));
  EXPECT_TRUE(quilt::untypedCategoryNames(
                  nodes(arrayReply(structOf(member("title", "only"))), quilt::kCategoryMembersPath))
                  .empty());
  // A typed value counts with its text.
  EXPECT_EQ(quilt::untypedCategoryNames(
                nodes(arrayReply(structOf(member("name", string("T")) + member("title", string("t-T")))),
                      quilt::kCategoryMembersPath)),
            (Strings{"T"}));
}

TEST(XmlRpcReply, CategoryIdIsTheTextAfterTheName) {
  const auto entry = [](const std::string& id, const std::string& name) {
    return structOf(member("categoryId", string(id)) + member("categoryName", string(name)));
  };
  const auto members = nodes(arrayReply(entry("11", "A") + entry("12", "B")), quilt::kCategoryMembersPath);
  const struct {
    const char* name;
    const char* id;
  } cases[] = {{"A", "11"}, {"B", "12"}, {"C", ""}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(quilt::categoryIdNamed(members, c.name), c.id) << c.name;
  // The name that ends the walk has nothing after it.
  const auto last =
      nodes(arrayReply(structOf(member("categoryName", string("Z")))), quilt::kCategoryMembersPath);
  EXPECT_EQ(quilt::categoryIdNamed(last, "Z"), "");
}

TEST(XmlRpcReply, MediaAddressFollowsUrl) {
  const struct {
    std::string reply;
    const char* url;
  } cases[] = {
      {structReply(member("id", string("31")) + member("file", string("quiltorama.jpg")) +
                   member("url", string("http://b.example/up/quiltorama.jpg")) +
                   member("type", string("image/jpeg"))),
       "http://b.example/up/quiltorama.jpg"},
      {structReply(member("file", string("x.jpg"))), ""},
      {structReply(member("url", string(""))), ""},
      // An empty address is none: the next member's name is not taken for it.
      {structReply(member("url", string("")) + member("type", string("image/jpeg"))), ""},
      {structReply(member("url", "<string/>") + member("type", string("image/jpeg"))), ""},
      {structReply(member("url", "") + member("type", string("image/jpeg"))), ""},
      {structReply(member("url", "http://b.example/untyped.jpg") + member("type", string("image/jpeg"))),
       "http://b.example/untyped.jpg"},
      {structReply(member("url", string("http://first")) + member("url", string("http://second"))),
       "http://first"},
      {faultReply(member("faultCode", "<int>403</int>") + member("faultString", string("Bad login"))), ""},
      {"garbage", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(quilt::mediaObjectURL(nodes(c.reply, quilt::kResultStructMembersPath)), c.url) << c.reply;
}

TEST(XmlRpcReply, PostIdAndFaultTexts) {
  const std::string fault =
      faultReply(member("faultCode", "<int>403</int>") + member("faultString", string("Incorrect username")));
  // The first typed value, and a post's id: a string or an integer, never another type.
  const struct {
    std::string reply;
    const char* typedId;
    const char* untypedId;
    const char* postId;
  } posts[] = {
      {valueReply(string("17")), "17", "", "17"},
      {valueReply("<int>18</int>"), "18", "", "18"},
      {valueReply("<i4>20</i4>"), "20", "", "20"},
      {valueReply("19"), "", "19", ""},
      {valueReply("<boolean>1</boolean>"), "1", "", ""},
      {valueReply("<dateTime.iso8601>20260101T00:00:00</dateTime.iso8601>"), "20260101T00:00:00", "", ""},
      {fault, "", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : posts) {
    const auto values = nodes(c.reply, quilt::kResultValuePath);
    EXPECT_EQ(quilt::firstTypedValue(values), c.typedId) << c.reply;
    EXPECT_EQ(quilt::firstUntypedValue(values), c.untypedId) << c.reply;
    EXPECT_EQ(quilt::postIdValue(values), c.postId) << c.reply;
  }
  const auto typed =
      quilt::firstTypedText(nodes(valueReply("<boolean>0</boolean>"), quilt::kResultValuePath));
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->type, "boolean");
  EXPECT_EQ(typed->text, "0");

  // A fault's first member value is its code; its string, the reason, follows: typed, or as a service
  // that writes its values untyped sends it.
  EXPECT_EQ(quilt::firstTypedValue(nodes(fault, quilt::kFaultMemberValuesPath)), "403");
  EXPECT_EQ(quilt::faultString(nodes(fault, quilt::kFaultMemberContentsPath)), "Incorrect username");
  const std::string untyped =
      faultReply(member("faultCode", "401") + member("faultString", "Invalid API key"));
  EXPECT_EQ(quilt::faultString(nodes(untyped, quilt::kFaultMemberValuesPath)), "Invalid API key");
  EXPECT_EQ(quilt::faultString(nodes(fault, quilt::kFaultMemberValuesPath)), "");
  // A fault with only one text gives none.
  const std::string lone = faultReply(member("faultString", string("Only one")));
  EXPECT_EQ(quilt::faultString(nodes(lone, quilt::kFaultMemberContentsPath)), "");
  EXPECT_EQ(quilt::faultString(nodes(valueReply(string("17")), quilt::kFaultMemberContentsPath)), "");

  // The first fault text that holds "Error".
  const std::string tistory =
      faultReply(member("faultCode", string("Error 1: ")) + member("faultString", string("Error 2")));
  EXPECT_EQ(quilt::faultTextHoldingError(nodes(tistory, quilt::kFaultMemberContentsPath)), "Error 1:");
  EXPECT_EQ(quilt::faultTextHoldingError(nodes(fault, quilt::kFaultMemberContentsPath)), "");
}

TEST(XmlRpcReply, FirstStringElementReadAsText) {
  const struct {
    std::string reply;
    const char* text;
  } cases[] = {
      {structReply(member("url", string("http://t.example/a.jpg"))), "http://t.example/a.jpg"},
      {"<value><string>http://t.example/a.jpg</string></value>", "http://t.example/a.jpg"},
      {"<string></string>", ""},
      // The first string element holds no address: the next one's text is not taken for it.
      {structReply(member("url", "<string/>") + member("type", string("image/jpeg"))), ""},
      {"<string />x<string>image/jpeg</string>", ""},
      {"<string> \n </string>", ""},
      {"<string>\n  http://t.example/a.jpg\n</string>", "http://t.example/a.jpg"},
      {"<strings>list</strings><string>http://t.example/a.jpg</string>", "http://t.example/a.jpg"},
      {"<string>unclosed", ""},
      {"</string>before<string>after</string>", "after"},
      {"no element", ""},
      {"", ""},
      // Read as UTF-8: bytes that are none give no text.
      {"<string>http://t.example/\xff\xfe.jpg</string>", ""},
      {"<string>http://t.example/a.jpg</string><!-- \xc3 -->", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(quilt::firstStringElementText(bytesOf(c.reply)), c.text) << c.reply;
}

TEST(XmlRpcReply, AReplyWhoseTextIsNoUtf8IsRefusedWhole) {
  const std::string broken = "A \xff\xfe B";
  const std::string categories = arrayReply(structOf(member("categoryName", string("Travel"))) +
                                            structOf(member("categoryName", string(broken))));
  EXPECT_TRUE(nodes(categories, quilt::kCategoryMembersPath).empty());
  EXPECT_TRUE(quilt::metaWeblogCategoryNames(nodes(categories, quilt::kCategoryMembersPath)).empty());
  EXPECT_FALSE(quilt::isMethodResult(bytesOf(categories)));
  // Anywhere below what the walk selects: a name, a text, a typed value's text.
  for (const std::string& reply :
       {structReply(member("url", string("http://t.example/\xc3.jpg"))),
        structReply(member("u\xe9rl", string("http://t.example/a.jpg"))), valueReply(string("1\x80"))}) {
    EXPECT_TRUE(nodes(reply, quilt::kResultStructMembersPath).empty()) << reply;
    EXPECT_TRUE(nodes(reply, quilt::kResultValuePath).empty()) << reply;
    EXPECT_FALSE(quilt::isMethodResult(bytesOf(reply))) << reply;
  }
  // Refused whole: a broken text outside what a walk selects leaves the walk nothing either.
  const std::string beside = "<?xml version=\"1.0\"?><methodResponse><params><param>" +
                             structOf(member("url", string("http://t.example/a.jpg"))) +
                             "</param><param><value>" + string(broken) +
                             "</value></param></params></methodResponse>";
  EXPECT_EQ(quilt::mediaObjectURL(nodes(beside, quilt::kResultStructMembersPath)), "");
  EXPECT_FALSE(quilt::isMethodResponse(bytesOf(beside)));
  const std::string fault =
      faultReply(member("faultCode", "<int>4</int>") + member("faultString", string(broken)));
  EXPECT_FALSE(quilt::isFaultResponse(bytesOf(fault)));
  EXPECT_EQ(quilt::faultString(nodes(fault, quilt::kFaultMemberContentsPath)), "");
  // A reply in the encoding it declares is read as that text, in UTF-8.
  const std::string latin =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><methodResponse><params><param><value>"
      "<array><data>" +
      structOf(member("categoryName", string("Caf\xe9"))) +
      "</data></array></value></param></params></methodResponse>";
  EXPECT_EQ(quilt::metaWeblogCategoryNames(nodes(latin, quilt::kCategoryMembersPath)),
            Strings{"Caf\xc3\xa9"});
  EXPECT_TRUE(quilt::isMethodResult(bytesOf(latin)));
}

TEST(XmlRpcReply, AResultAFaultOrNeither) {
  const std::string fault =
      faultReply(member("faultCode", "<int>4</int>") + member("faultString", string("No")));
  const std::string result = valueReply(string("17"));
  EXPECT_TRUE(quilt::isMethodResult(bytesOf(result)));
  EXPECT_FALSE(quilt::isFaultResponse(bytesOf(result)));
  EXPECT_TRUE(quilt::isFaultResponse(bytesOf(fault)));
  EXPECT_FALSE(quilt::isMethodResult(bytesOf(fault)));
  for (const std::string& neither :
       {std::string("<html><body>params</body></html>"), std::string(""),
        std::string("<methodResponse></methodResponse>"), std::string("<other><params/></other>")}) {
    EXPECT_FALSE(quilt::isMethodResult(bytesOf(neither))) << neither;
    EXPECT_FALSE(quilt::isFaultResponse(bytesOf(neither))) << neither;
  }
}

}  // namespace
