// Response bodies, the byte-range intersection and the number readers.
#include "wifi/http_response.h"

#include <gtest/gtest.h>

#include "tests/core/scratch_folder.h"
#include "tests/wifi/wifi_test_support.h"

namespace {

// The type header is expected only for a lowercase ".css" extension, since "b.CSS" gets no
// headers. Reads are cut to what is left: at offset 7 of 10 bytes, a read of 131072 gives "789"
// and moves the offset to 10.
TEST(HTTPResponse, FileResponsesReadInPiecesAndNameTheirType) {
  const std::string folder = quilt_test::makeScratchFolder("http-response");
  wifi_test::writeText(folder + "/a.css", "body{}");
  wifi_test::writeText(folder + "/b.CSS", "body{}");
  wifi_test::writeText(folder + "/photo.jpg", "0123456789");

  quilt::HTTPFileResponse css(folder + "/a.css");
  EXPECT_EQ(css.httpHeaders(), (net::HttpHeaders{{"Content-type", "text/css"}}));
  EXPECT_TRUE(quilt::HTTPFileResponse(folder + "/b.CSS").httpHeaders().empty());

  quilt::HTTPFileResponse file(folder + "/photo.jpg");
  EXPECT_EQ(file.contentLength(), 10u);
  file.setOffset(7);
  const auto tail = file.readDataOfLength(131072);
  EXPECT_EQ(std::string(tail.begin(), tail.end()), "789");
  EXPECT_EQ(file.offset(), 10u);
  EXPECT_TRUE(file.readDataOfLength(10).empty());

  quilt::HTTPDownloadFileResponse download(folder + "/photo.jpg");
  EXPECT_EQ(download.httpHeaders(), (net::HttpHeaders{{"Content-type", "application/octet-stream"},
                                                      {"Content-Disposition", "Attachment"}}));
  // A missing file is expected to act as an empty one, with zero length and empty reads, rather
  // than as an error.
  quilt::HTTPFileResponse missing(folder + "/none.jpg");
  EXPECT_EQ(missing.contentLength(), 0u);
  EXPECT_TRUE(missing.readDataOfLength(10).empty());
}

TEST(HTTPResponse, DataResponseGivesItsBytesThenNothing) {
  quilt::HTTPDataResponse data(std::string_view("0123456789"));
  EXPECT_EQ(data.readDataOfLength(131072).size(), 10u);
  EXPECT_TRUE(data.readDataOfLength(131072).empty());
  // From offset 8 a read of 5 stops at the end with "89", and an offset past the end (99) reads
  // nothing.
  data.setOffset(8);
  const auto rest = data.readDataOfLength(5);
  EXPECT_EQ(std::string(rest.begin(), rest.end()), "89");
  data.setOffset(99);
  EXPECT_TRUE(data.readDataOfLength(1).empty());
}

TEST(HTTPResponse, RangeIntersection) {
  using quilt::DDRange;
  // Ranges are {location, length}. {0,10} and {10,5} only touch at 10, giving {10,0}. {0,10} and
  // {5,10} share {5,5}. A gap, as with {11,1}, gives {0,0}. Swapping the arguments gives the same
  // result.
  EXPECT_EQ(quilt::rangeIntersection({0, 10}, {10, 5}), (DDRange{10, 0}));
  EXPECT_EQ(quilt::rangeIntersection({0, 10}, {5, 10}), (DDRange{5, 5}));
  EXPECT_EQ(quilt::rangeIntersection({0, 10}, {11, 1}), (DDRange{0, 0}));
  EXPECT_EQ(quilt::rangeIntersection({5, 10}, {0, 10}), (DDRange{5, 5}));
}

TEST(HTTPResponse, NumberReaders) {
  struct Case {
    const char* text;
    std::optional<uint64_t> leading, whole;
  };
  // The leading reader takes the digits after any spaces ("12abc" gives 12, "0x10" gives 0). The
  // whole reader allows spaces around the digits and nothing else. Both refuse signs and values
  // above UINT64_MAX.
  const Case cases[] = {
      {"12abc", 12, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"  42 ", 42, 42},
      {"-1", std::nullopt, std::nullopt},  // never 2^64 - 1
      {"+1", std::nullopt, std::nullopt},
      {"18446744073709551615", UINT64_MAX, UINT64_MAX},
      {"18446744073709551616", std::nullopt, std::nullopt},
      {"99999999999999999999999", std::nullopt, std::nullopt},
      {"0x10", 0, std::nullopt},
      {"1 2", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quilt::parseStringIntoUInt64(c.text), c.leading) << c.text;
    EXPECT_EQ(quilt::parseWholeUInt64(c.text), c.whole) << c.text;
  }
}

}  // namespace
