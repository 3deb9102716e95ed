// The fake services' readers of what the services send: XML-RPC calls, URL-encoded and multipart bodies
// and OAuth headers, each on what the kit writes and on malformed or hostile input, which they refuse.
#include <gtest/gtest.h>

#include <string>

#include "share/kit/multipart_form.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/xmlrpc_writer.h"
#include "tests/share/fakes/form_body.h"
#include "tests/share/fakes/oauth_header.h"
#include "tests/share/fakes/xmlrpc_call.h"

namespace {

using core::Value;
using namespace share_fakes;

// Views the string's characters as bytes without copying; the span stays valid only while the
// string lives, so callers pass strings that outlive the decode call.
std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Round-trips one value of each kind through the kit's writer and back: an empty string, text with
// characters XML must escape and a non-ASCII letter, a negative int, a boolean, a double, a struct
// holding binary data and an array, and an empty array. The decoded params must equal the
// originals exactly.
TEST(FakeXmlRpcCall, ReadsBackEveryKindOfValueTheWriterSends) {
  // The binary value must come back byte for byte, including the zero byte and the CR LF pair,
  // which a text reading could lose or alter.
  const core::Data jpeg{0xFF, 0xD8, 0x00, '\r', '\n', 0xFF, 0xD9};
  // 0.25 is exactly representable in binary, so equality after printing and parsing does not
  // depend on rounding.
  const core::Array params{Value(""),
                           Value("Café & <crème> 'x'"),
                           Value(-42),
                           Value(true),
                           Value(0.25),
                           Value(core::Dictionary{{"bits", Value(jpeg)},
                                                  {"categories", Value(core::Array{Value("A"), Value("")})}}),
                           Value(core::Array{})};
  const auto call = decodeXmlRpcCall(quilt::xmlrpcMethodCall(params, "metaWeblog.newPost"));
  ASSERT_TRUE(call);
  EXPECT_EQ(call->methodName, "metaWeblog.newPost");
  EXPECT_EQ(call->params, params);
}

TEST(FakeXmlRpcCall, ReadsUntypedValuesAndCallsWithoutParams) {
  // A value with no type element reads as a string, and whitespace around an int's digits is
  // tolerated, so " 7 " becomes 7.
  const auto call = decodeXmlRpcCall(
      "<?xml version=\"1.0\"?>\n<methodCall>\n <methodName>x.y</methodName>\n <params><param><value>plain "
      "text</value></param><param><value><int> 7 </int></value></param></params>\n</methodCall>\n");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->params, (core::Array{Value("plain text"), Value(7)}));
  // A methodCall with no params element yields an empty parameter list rather than a failure.
  const auto bare = decodeXmlRpcCall("<methodCall><methodName>system.listMethods</methodName></methodCall>");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->params.empty());
}

TEST(FakeXmlRpcCall, RefusesMalformedAndHostileDocuments) {
  // Builds 100 nested arrays around one string; the decoder is expected to refuse this depth
  // rather than follow it all the way down.
  std::string deep = "<methodCall><methodName>m</methodName><params><param><value>";
  for (int i = 0; i < 100; ++i) deep += "<array><data><value>";
  deep += "x";
  for (int i = 0; i < 100; ++i) deep += "</value></data></array>";
  deep += "</value></param></params></methodCall>";
  // Each entry of values is wrapped between call and end, so the call around it is well formed and
  // only the value itself is malformed.
  const std::string call = "<methodCall><methodName>m</methodName><params><param>";
  const std::string end = "</param></params></methodCall>";
  // These are document-level failures: empty or non-XML input, a missing methodName, a truncated
  // document, a second root, a response instead of a call, a DTD with nested entities, an
  // undefined entity, a nil value, an attribute on the root, and a 0xFF byte, which is never valid
  // UTF-8.
  const char* cases[] = {
      "",
      "not xml at all",
      "<methodCall/>",
      "<methodCall><params/></methodCall>",
      "<methodCall><methodName>m</methodName><params><param><value>x</value>",  // cut short
      "<methodCall><methodName>m</methodName></methodCall><methodCall/>",
      "<methodResponse><params/></methodResponse>",
      "<!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
      "<methodCall><methodName>&b;</methodName></methodCall>",
      "<methodCall><methodName>&unknown;</methodName></methodCall>",
      "<methodCall><methodName>m</methodName><params><param><value><nil/></value></param></params></"
      "methodCall>",
      "<methodCall id=\"1\"><methodName>m</methodName></methodCall>",
      "<methodCall><methodName>m\xff</methodName></methodCall>",
  };
  for (const char* c : cases) EXPECT_FALSE(decodeXmlRpcCall(c)) << c;
  // These are value-level failures: an int above 2147483647, trailing junk or no digits, a boolean
  // other than 0 or 1, a malformed double, and base64 with characters outside its alphabet or bad
  // padding (QQ= is three characters, Q=Q= pads mid-string). The rest are two children in one
  // value, markup inside a string, a member without a value, a struct or array missing its member
  // or data wrapper, a bare string in data, and two values in one param.
  const std::string values[] = {
      "<value><int>99999999999</int></value>",
      "<value><int>12abc</int></value>",
      "<value><int></int></value>",
      "<value><boolean>2</boolean></value>",
      "<value><double>1.5x</double></value>",
      "<value><base64>@@@@</base64></value>",
      "<value><base64>QQ=</base64></value>",
      "<value><base64>Q=Q=</base64></value>",
      "<value><string>a</string><string>b</string></value>",
      "<value><string><b>bold</b></string></value>",
      "<value><struct><member><name>n</name></member></struct></value>",
      "<value><struct><value>x</value></struct></value>",
      "<value><array><value>x</value></array></value>",
      "<value><array><data><string>x</string></data></array></value>",
      "<value>x</value><value>y</value>",
  };
  for (const auto& v : values) EXPECT_FALSE(decodeXmlRpcCall(call + v + end)) << v;
  EXPECT_FALSE(decodeXmlRpcCall(deep));
}

TEST(FakeFormBody, DecodesURLEncodedFieldsAndRefusesBadEscapes) {
  // Traced: a+b%26c%3D%C3%A9 becomes "a b&c=é", because + is a space and escapes are decoded only
  // after splitting on & and =. "empty=" and the bare "flag" both read as empty values.
  const auto fields = decodeFormURLEncoded("method=flickr.test&text=a+b%26c%3D%C3%A9&empty=&flag");
  ASSERT_TRUE(fields);
  EXPECT_EQ(*fields,
            (FormFields{{"method", "flickr.test"}, {"text", "a b&c=é"}, {"empty", ""}, {"flag", ""}}));
  EXPECT_EQ(formField(*fields, "text"), "a b&c=é");
  // A missing name gives no value at all, which is distinct from the empty value of "flag".
  EXPECT_FALSE(formField(*fields, "missing"));
  // An empty body is a valid form with no fields, not a failure.
  EXPECT_TRUE(decodeFormURLEncoded("")->empty());
  // A percent sign needs exactly two hex digits after it, in names as well as values and in any
  // field; otherwise the whole body is refused.
  for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g0=1", "a=1&b=%2"})
    EXPECT_FALSE(decodeFormURLEncoded(bad)) << bad;
  // With false, + stays literal, so only %2B turns into +, giving "a+b+".
  EXPECT_EQ(percentDecoded("a+b%2B", false), "a+b+");
}

TEST(FakeFormBody, ReadsBackTheFormTheKitWrites) {
  quilt::MultipartForm form("Larkstone_Boundary");
  form.addField("title", "Café");
  // The file bytes hold CR LF followed by "--", the start of a delimiter line, so parts must be
  // split only on the full boundary and the binary content must survive untouched.
  const std::vector<uint8_t> jpeg{0xFF, 0xD8, '\r', '\n', '-', '-', 0xFF, 0xD9};
  form.addFile("media", jpeg, "Quiltorama_1.jpg", "image/jpeg");
  const auto body = decodeMultipart(form.contentType(), form.body());
  ASSERT_TRUE(body);
  EXPECT_EQ(body->subtype, "form-data");
  EXPECT_EQ(body->boundary, "Larkstone_Boundary");
  ASSERT_EQ(body->parts.size(), 2u);
  EXPECT_EQ(body->parts[0].name, "title");
  EXPECT_EQ(body->parts[0].text(), "Café");
  EXPECT_EQ(body->parts[1].name, "media");
  EXPECT_EQ(body->parts[1].fileName, "Quiltorama_1.jpg");
  EXPECT_EQ(body->parts[1].header("content-type"), "image/jpeg");
  EXPECT_EQ(body->parts[1].header("Content-Transfer-Encoding"), "binary");
  EXPECT_EQ(body->parts[1].bytes, jpeg);
}

// Related parts carry no Content-Disposition, so name stays empty and headers such as Slug are
// reached through header().
TEST(FakeFormBody, ReadsRelatedPartsWithTheirOwnHeaderLines) {
  const std::string text =
      "--END_OF_PART\r\nContent-Type: application/atom+xml\r\n\r\n<entry/>\r\n"
      "--END_OF_PART\r\nContent-Type: image/jpeg\r\nSlug: q.jpg\r\n\r\nJPEG\r\n--END_OF_PART--\r\n";
  // The boundary is quoted here and another parameter follows it; the quotes are not part of the
  // boundary.
  const auto body = decodeMultipart(
      "multipart/related; boundary=\"END_OF_PART\"; type=\"application/atom+xml\"", bytesOf(text));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->subtype, "related");
  ASSERT_EQ(body->parts.size(), 2u);
  // A part's content ends before the CR LF that precedes the next delimiter, so the text is
  // "<entry/>" with no trailing line break.
  EXPECT_EQ(body->parts[0].text(), "<entry/>");
  EXPECT_EQ(body->parts[0].name, "");
  EXPECT_EQ(body->parts[1].header("Slug"), "q.jpg");
  EXPECT_EQ(body->parts[1].text(), "JPEG");
}

TEST(FakeFormBody, RefusesMalformedMultipartBodies) {
  const std::string type = "multipart/form-data; boundary=B";
  const std::string part = "Content-Disposition: form-data; name=\"a\"\r\n\r\nx";
  // The bodies the decoder must refuse: a non-multipart type, no boundary, an unterminated quoted
  // boundary, a 71-character boundary (one over the 70 that multipart allows), an empty body, text
  // before the first delimiter, a missing or cut closing delimiter, text after it, a delimiter
  // with extra characters, a header line without a colon, an unterminated quoted name, and headers
  // not ended by a blank line.
  struct Case {
    std::string contentType, body;
  } cases[] = {
      {"text/plain; boundary=B", "--B\r\n" + part + "\r\n--B--\r\n"},
      {"multipart/form-data", "--B\r\n" + part + "\r\n--B--\r\n"},
      {"multipart/form-data; boundary=\"B", "--B\r\n" + part + "\r\n--B--\r\n"},
      {"multipart/form-data; boundary=" + std::string(71, 'b'), "--B\r\n" + part + "\r\n--B--\r\n"},
      {type, ""},
      {type, "preamble\r\n--B\r\n" + part + "\r\n--B--\r\n"},
      {type, "--B\r\n" + part},              // no closing delimiter
      {type, "--B\r\n" + part + "\r\n--B"},  // cut before "--"
      {type, "--B\r\n" + part + "\r\n--B--\r\nepilogue"},
      {type, "--B\r\n" + part + "\r\n--Bx\r\n" + part + "\r\n--B--"},
      {type, "--B\r\nNo colon here\r\n\r\nx\r\n--B--\r\n"},
      {type, "--B\r\nContent-Disposition: form-data; name=\"a\r\n\r\nx\r\n--B--\r\n"},
      {type, "--B\r\nContent-Disposition: form-data; name=\"a\"\r\nx\r\n--B--\r\n"},  // no blank line
  };
  for (const auto& c : cases)
    EXPECT_FALSE(decodeMultipart(c.contentType, bytesOf(c.body))) << c.contentType << " | " << c.body;
}

// RFC 5849 section 1.2's signed request for the photo, with its published signature.
constexpr char kExampleHeader[] =
    "OAuth realm=\"Photos\", oauth_consumer_key=\"dpf43f3p2l4k3l03\", oauth_token=\"nnpp935s01sl7vtp\", "
    "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131202\", oauth_nonce=\"chapoH\", "
    "oauth_signature=\"MdpQcU8iPSUjWoN%2FUDMsK2sui9I%3D\"";

// The realm is kept apart from the six oauth_ entries, which stay in header order, and values are
// percent-decoded, so %2F and %3D come back as / and =.
TEST(FakeOAuthHeader, ParsesEntriesInOrderAndChecksAPublishedSignature) {
  const auto header = parseOAuthAuthorization(kExampleHeader);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->realm, "Photos");
  ASSERT_EQ(header->entries.size(), 6u);
  EXPECT_EQ(header->entries[0].first, "oauth_consumer_key");
  EXPECT_EQ(*header->find("oauth_signature"), "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
  const FormFields query{{"file", "vacation.jpg"}, {"size", "original"}};
  // The method, address, query fields and the two secrets rebuild the signature, which is then
  // compared with the one in the header.
  EXPECT_TRUE(oauthSignatureMatches(*header, "GET", "http://photos.example.net/photos", query,
                                    "kd94hf93k423kf44", "pfkkdhi9sl3r4s00"));
  // Any other secret, method, address or field breaks it.
  EXPECT_FALSE(oauthSignatureMatches(*header, "GET", "http://photos.example.net/photos", query,
                                     "kd94hf93k423kf44", ""));
  EXPECT_FALSE(oauthSignatureMatches(*header, "POST", "http://photos.example.net/photos", query,
                                     "kd94hf93k423kf44", "pfkkdhi9sl3r4s00"));
  EXPECT_FALSE(oauthSignatureMatches(*header, "GET", "http://photos.example.net/photo", query,
                                     "kd94hf93k423kf44", "pfkkdhi9sl3r4s00"));
  EXPECT_FALSE(oauthSignatureMatches(*header, "GET", "http://photos.example.net/photos",
                                     {{"file", "vacation.jpg"}, {"size", "small"}}, "kd94hf93k423kf44",
                                     "pfkkdhi9sl3r4s00"));
}

// The fake's expected signature must equal the kit's for the same inputs. The fake is given "post"
// in lowercase and must treat it as POST. The space in the nonce, the &, é and ! in status, and
// the & inside a secret all exercise percent-encoding.
TEST(FakeOAuthHeader, AgreesWithTheKitsSigning) {
  const quilt::OAuthParameters parameters{{"oauth_consumer_key", "key"},
                                          {"oauth_nonce", "n 1"},
                                          {"oauth_signature_method", "HMAC-SHA1"},
                                          {"oauth_timestamp", "1"},
                                          {"status", "Café & more!"}};
  const std::string url = "https://api.example.com/1/statuses/update.json";
  const std::string signature = quilt::oauthHmacSha1Signature(
      quilt::oauthSignatureBaseString("POST", url, parameters), "sec&ret", "tok");
  EXPECT_EQ(oauthExpectedSignature("post", url, parameters, "sec&ret", "tok"), signature);
}

TEST(FakeOAuthHeader, RefusesMalformedHeaders) {
  // Refused: empty input, the scheme with no entries, another scheme, a lowercase scheme, unquoted
  // or unterminated values, a bad escape, a repeated name, a trailing comma, entries without a
  // comma between them, and an empty name.
  for (const char* bad : {"", "OAuth", "OAuth ", "Basic dXNlcjpwYXNz", "oauth a=\"1\"", "OAuth a=1",
                          "OAuth a=\"1", "OAuth a=\"%zz\"", "OAuth a=\"1\", a=\"2\"", "OAuth a=\"1\",",
                          "OAuth a=\"1\" b=\"2\"", "OAuth =\"1\""})
    EXPECT_FALSE(parseOAuthAuthorization(bad)) << bad;
}

}  // namespace
