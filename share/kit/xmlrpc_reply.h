// Reading the blog services' XML-RPC replies: the walks over the selected node records (xpath_query.h)
// that give the category names, the uploaded image's address, the new post's id and a fault's text.
// Each walk is what the blog's own view reads; the expressions they are meant for stand beside them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "share/kit/xpath_query.h"

namespace quilt {

// The expressions the walks are made for.
inline constexpr const char* kCategoryMembersPath =
    "/methodResponse/params/param/value/array/data/value/struct/member/*";
inline constexpr const char* kResultStructMembersPath = "/methodResponse/params/param/value/struct/member/*";
inline constexpr const char* kResultValuePath = "/methodResponse/params/param/value";
inline constexpr const char* kFaultMemberValuesPath = "/methodResponse/fault/value/struct/member/value";
inline constexpr const char* kFaultMemberContentsPath = "/methodResponse/fault/value/struct/member/value/*";

// The nodes the expression selects; none for a reply that does not parse, or whose names and texts are
// not all UTF-8.
std::vector<XmlNode> replyNodes(std::span<const uint8_t> reply, const char* xpath);

// Whether the reply is an XML-RPC reply at all (a methodResponse document), not a web page or nothing.
bool isMethodResponse(std::span<const uint8_t> reply);
// Whether it is a methodResponse holding the method's result (its params), or a fault.
bool isMethodResult(std::span<const uint8_t> reply);
bool isFaultResponse(std::span<const uint8_t> reply);

// The category names of a metaWeblog.getCategories reply, from the members of its structs: the text of
// every "categoryName" member, the struct last in the reply first.
std::vector<std::string> metaWeblogCategoryNames(const std::vector<XmlNode>& members);
// The same reply as a hosted blog reads it: the text of the member just before each "title" member.
std::vector<std::string> memberBeforeTitleCategoryNames(const std::vector<XmlNode>& members);
// The same reply read by the texts of the "title" members' values (names and descriptions of members
// written without a typed value count too).
std::vector<std::string> titleValueCategoryNames(const std::vector<XmlNode>& members);
// The same reply with untyped values: the value of the member just before each "title" member (a value
// written typed counts with the text inside it).
std::vector<std::string> untypedCategoryNames(const std::vector<XmlNode>& members);
// The id of the category of that name in an mt.getCategoryList reply: the member text that follows the
// name; empty when the name is not there or nothing follows it.
std::string categoryIdNamed(const std::vector<XmlNode>& members, const std::string& name);

// The uploaded file's address in a newMediaObject reply (its struct's members): the text that follows
// the first "url", in the url's own value; empty when there is none or the value is empty.
std::string mediaObjectURL(const std::vector<XmlNode>& members);
// The first value that holds a typed text ("<value><string>17</string></value>"): its type's element name
// ("string", "int", "boolean", ...) and the text. Nothing when there is none.
struct TypedText {
  std::string type;
  std::string text;
};
std::optional<TypedText> firstTypedText(const std::vector<XmlNode>& values);
// The text of that value: over a fault's member values, the fault code. Empty when there is none.
std::string firstTypedValue(const std::vector<XmlNode>& values);
// A new post's id in a newPost result: that text when it is a string or an integer ("int", "i4"), as
// the call answers; empty for any other type (a boolean, a date) or none.
std::string postIdValue(const std::vector<XmlNode>& values);
// The text held directly by the first value that has one ("<value>17</value>"); typed values do not count.
std::string firstUntypedValue(const std::vector<XmlNode>& values);
// The fault string of a fault reply (over its members' typed contents, or over its member values where
// the service writes them untyped): the second text, which follows the code; empty when the fault holds
// fewer than two texts.
std::string faultString(const std::vector<XmlNode>& contents);
// The first fault text (over its members' typed contents) that holds "Error"; empty when none does.
std::string faultTextHoldingError(const std::vector<XmlNode>& contents);
// The text of the first string element of the reply read as UTF-8 text: between the first "<string>"
// and the first "</string>" after it, without the blank around it. Empty when the first is written
// "<string/>", when either tag is missing or when the reply is not UTF-8.
std::string firstStringElementText(std::span<const uint8_t> reply);

}  // namespace quilt
