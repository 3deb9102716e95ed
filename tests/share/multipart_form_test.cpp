// Multipart bodies piece by piece, and the form's boundary when a part holds the boundary text.
#include "share/kit/multipart_form.h"

#include <gtest/gtest.h>

#include "share/kit/web_request.h"

namespace {

using quilt::MultipartForm;

// Copies the body byte for byte, so the embedded 0x00 of the JPEG bytes survives the comparison.
std::string text(const quilt::Body& body) {
  return std::string(body.begin(), body.end());
}

// Each part opens with "--" + boundary + CRLF, then its headers, a blank line, the content and a
// CRLF. A file part also carries Content-Type and Content-Transfer-Encoding: binary. The form ends
// with "--boundary--" + CRLF.
TEST(MultipartForm, WritesThePiecesInOrder) {
  MultipartForm form("Larkstone_Boundary");
  // The UTF-8 bytes and the "&" go into the body as they are, with no encoding.
  form.addField("status", "caf\xc3\xa9 & co");
  form.addFile("media", {0xff, 0xd8, 0x00, 0xd9}, "Quiltorama_1.jpg", "image/jpeg");
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=Larkstone_Boundary");
  EXPECT_EQ(text(form.body()),
            std::string("--Larkstone_Boundary\r\n"
                        "Content-Disposition: form-data; name=\"status\"\r\n\r\n"
                        "caf\xc3\xa9 & co\r\n"
                        "--Larkstone_Boundary\r\n"
                        "Content-Disposition: form-data; name=\"media\"; filename=\"Quiltorama_1.jpg\"\r\n"
                        "Content-Type: image/jpeg\r\n"
                        "Content-Transfer-Encoding: binary\r\n\r\n") +
                std::string("\xff\xd8\0\xd9", 4) + "\r\n--Larkstone_Boundary--\r\n");
}

TEST(MultipartForm, PartHoldingTheBoundaryGetsAFreshOne) {
  MultipartForm form("Larkstone_Boundary");
  // The caption holds the boundary with its dashes, and the photo holds the bare boundary text
  // without them; both must push the form to a new boundary.
  form.addField("caption", "see --Larkstone_Boundary-- here");
  std::vector<uint8_t> photo = {'x', 'L', 'a', 'r', 'k', 's', 't', 'o', 'n', 'e',
                                '_', 'B', 'o', 'u', 'n', 'd', 'a', 'r', 'y'};
  form.addFile("photo", photo, "p.jpg", "image/jpeg");
  const std::string boundary = form.boundary();
  EXPECT_NE(boundary, "Larkstone_Boundary");
  // The new boundary begins with the old one followed by "_".
  EXPECT_EQ(boundary.rfind("Larkstone_Boundary_", 0), 0u);
  const std::string body = text(form.body());
  // Every delimiter in the body is one the form wrote: two parts and the close.
  size_t count = 0;
  // Each search starts one byte past the last hit, so every occurrence is counted once. Three hits
  // are the two opening delimiters and the closing "--boundary--".
  for (size_t at = body.find("--" + boundary); at != std::string::npos;
       at = body.find("--" + boundary, at + 1))
    ++count;
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=" + boundary);
  // A second call returns the same boundary, so the content type and the body stay in agreement.
  EXPECT_EQ(form.boundary(), boundary);  // settled once
}

TEST(MultipartForm, RelatedBodyOfAnEntryAndItsPhoto) {
  const std::string entry = "<entry xmlns='http://www.w3.org/2005/Atom'><title>Quiltorama</title></entry>";
  // The Related kind gives a multipart/related content type, and addPart takes its header lines as
  // raw strings.
  MultipartForm form("Larkstone_Boundary", quilt::MultipartKind::Related);
  form.addPart({"Content-Type:application/atom+xml"}, std::vector<uint8_t>(entry.begin(), entry.end()));
  form.addPart({"Content-Type:image/jpeg"}, {0xff, 0xd8, 0xff, 0xd9});
  EXPECT_EQ(form.contentType(), "multipart/related; boundary=Larkstone_Boundary");
  // Header lines as given (no blank after the colon), and a closing delimiter with nothing after it.
  EXPECT_EQ(text(form.body()),
            "--Larkstone_Boundary\r\nContent-Type:application/atom+xml\r\n\r\n" + entry +
                "\r\n--Larkstone_Boundary\r\nContent-Type:image/jpeg\r\n\r\n\xff\xd8\xff\xd9"
                "\r\n--Larkstone_Boundary--");

  // The piecewise writer gives the same bytes.
  quilt::Body body;
  // appendMultipartPart writes one delimited part into a caller-owned body. appendMultipartEnd
  // with ClosingLine::Bare adds the closing delimiter without a trailing CRLF, matching the
  // Related form above.
  quilt::appendMultipartPart(body, "Larkstone_Boundary", {"Content-Type:application/atom+xml"},
                             std::span(reinterpret_cast<const uint8_t*>(entry.data()), entry.size()));
  const uint8_t jpeg[] = {0xff, 0xd8, 0xff, 0xd9};
  quilt::appendMultipartPart(body, "Larkstone_Boundary", {"Content-Type:image/jpeg"}, jpeg);
  quilt::appendMultipartEnd(body, "Larkstone_Boundary", quilt::ClosingLine::Bare);
  EXPECT_EQ(body, form.body());

  // A boundary inside a header line is avoided as well as one inside the content.
  MultipartForm clash("B", quilt::MultipartKind::Related);
  // The part's content is empty; only its header line holds "--B".
  clash.addPart({"X-Note: --B"}, {});
  EXPECT_NE(clash.boundary(), "B");
  EXPECT_EQ(clash.contentType(), "multipart/related; boundary=" + clash.boundary());
}

TEST(WebRequest, BuilderHeadersDigestAndCentring) {
  // With the first two flags set the request is a POST with a 30-second timeout. The third flag
  // chooses between multipart/form-data with the boundary and no Content-Length, or text/xml with
  // the body's length (4 bytes for "<a/>").
  const auto xml = quilt::makeURLRequest("https://blog.example.com/xmlrpc.php", "B", true, true, false,
                                         {'<', 'a', '/', '>'});
  EXPECT_EQ(xml.method, "POST");
  EXPECT_EQ(xml.timeoutSeconds, 30);
  EXPECT_EQ(net::findHeader(xml.headers, "Content-Type"), "text/xml");
  EXPECT_EQ(net::findHeader(xml.headers, "Content-Length"), "4");
  const auto multipart = quilt::makeURLRequest("https://x.example.com/", "B", true, true, true, {});
  EXPECT_EQ(net::findHeader(multipart.headers, "Content-Type"), "multipart/form-data; boundary=B");
  EXPECT_FALSE(net::findHeader(multipart.headers, "Content-Length"));
  // With all flags cleared: a GET with no headers at all.
  const auto plain = quilt::makeURLRequest("https://x.example.com/", "B", false, false, false, {});
  EXPECT_EQ(plain.method, "GET");
  EXPECT_TRUE(plain.headers.empty());

  // The MD5 digest of "hello", written as lowercase hex.
  EXPECT_EQ(quilt::md5HexString("hello"), "5d41402abc4b2a76b9719d911017c592");
  // The offset is half the size difference, and the container's origin is not added. Worked
  // numbers: (320 - 101) / 2 = 109.5 gives 109, and (65 - 40) / 2 = 12.5 gives 12. In the second
  // case (100 - 103) / 2 = -1.5 gives -1, so the halves are truncated toward zero.
  EXPECT_EQ(quilt::centeringOffset({10, 10, 320, 65}, {0, 0, 101, 40}), (gfx::Point{109, 12}));
  EXPECT_EQ(quilt::centeringOffset({0, 0, 100, 10}, {0, 0, 103, 10}), (gfx::Point{-1, 0}));
}

}  // namespace
