// The multipart body reader: the file part's content alone, whatever way the body is cut into pieces,
// other parts skipped, and hostile bodies storing nothing or only what lies before the delimiter.
#include "wifi/multipart_upload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Also used to size the held-back tail: it has 36 characters.
const std::string kBoundary = "----QuiltFormBoundary7MA4YWxkTrZu0gW";

// A part that names its file a.jpg and is typed application/octet-stream unless type is given. The
// trailing CR LF belongs to the next delimiter, not to the content.
std::string filePart(const std::string& content, const std::string& type = "application/octet-stream") {
  return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"a.jpg\"\r\n" +
         "Content-Type: " + type + "\r\n\r\n" + content + "\r\n";
}
// A part with neither a filename nor a Content-Type, so it is not a file part.
std::string textPart(const std::string& name, const std::string& value) {
  return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
         "\r\n";
}
// The closing delimiter, which ends the multipart body.
std::string closing() {
  return "--" + kBoundary + "--\r\n";
}

// stored collects every byte the extractor hands to its sink. The three flags are copied from the
// extractor after the last piece has been fed.
struct Result {
  std::string stored;
  bool found = false;
  bool complete = false;
  bool furtherFile = false;
};

// Feeds the body cut into pieces of `pieceSize` bytes.
Result extract(const std::string& body, size_t pieceSize, const std::string& boundary = kBoundary) {
  // A fresh extractor on each call, so no state carries over from one piece size to the next.
  quilt::MultipartFileExtractor extractor(boundary);
  Result result;
  // For a 10-byte body and pieces of 3 the feeds are 3, 3, 3 and 1 bytes; substr trims the last
  // piece.
  for (size_t at = 0; at < body.size(); at += pieceSize) {
    const std::string piece = body.substr(at, pieceSize);
    // The sink may be called any number of times with spans of any size, so the bytes are appended
    // in the order they arrive.
    extractor.feed({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()},
                   [&](std::span<const uint8_t> bytes) { result.stored.append(bytes.begin(), bytes.end()); });
  }
  result.found = extractor.foundFilePart();
  result.complete = extractor.fileComplete();
  result.furtherFile = extractor.foundFurtherFilePart();
  return result;
}

// The content holds CR LF, "--" and the first 10 characters of the boundary, a near-miss that must
// not end the part. The text parts before and after it must be skipped.
TEST(MultipartUpload, TheFilePartAloneWhateverThePieces) {
  // Content that holds CR LF, dashes and a near-miss of the delimiter.
  const std::string content =
      "\xFF\xD8\xFF\xE0 photo\r\n--" + kBoundary.substr(0, 10) + "\r\n-- end \xFF\xD9";
  const std::string body =
      textPart("Filename", "a.jpg") + filePart(content) + textPart("Upload", "Submit Query") + closing();
  // Sizes range from one byte per feed up to 32768, which is larger than the body and so feeds it
  // whole.
  for (size_t pieceSize : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{32768}}) {
    const Result result = extract(body, pieceSize);
    EXPECT_EQ(result.stored, content) << pieceSize;
    EXPECT_TRUE(result.complete) << pieceSize;
  }
}

TEST(MultipartUpload, BodiesThatStoreNothingOrStopEarly) {
  struct Case {
    std::string body;
    std::string stored;
    bool found, complete;
    const char* why;
  };
  // In the case cut after the content, the test expects the last kBoundary.size() + 3 bytes, 39
  // here, to be held back, so 61 of the 100 'x' are stored. A cut-off body leaves complete false
  // even when found is true.
  const Case cases[] = {
      {filePart("\xFF\xD8\xFFjpeg", "image/jpeg") + closing(), "\xFF\xD8\xFFjpeg", true, true,
       "a part naming its file, typed as a plain form or curl -F types it"},
      {"--" + kBoundary + "\r\ncontent-disposition: form-data; name=\"f\"; FILENAME=\"b.jpg\"\r\n\r\nb\r\n" +
           closing(),
       "b", true, true, "header names in any case"},
      {textPart("Filename", "a.jpg") + "--" + kBoundary +
           "\r\nContent-Disposition: form-data; name=\"photo\"\r\nContent-Type: image/jpeg\r\n\r\nx\r\n" +
           closing(),
       "", false, false, "an image/jpeg part that names no file is not the file part"},
      {textPart("a", "b") + closing(), "", false, false, "no file part"},
      {"garbage without any delimiter", "", false, false, "no delimiter"},
      {"--" + kBoundary + "\r\nContent-Type: application/octet-stream\r\n", "", false, false,
       "header never ends"},
      {filePart("abc").substr(0, filePart("abc").size() - 2), "", true, false,
       "no delimiter after the content: a tail that may begin one is held back"},
      {filePart("").substr(0, filePart("").size() - 2) + std::string(100, 'x'),
       std::string(100 - (kBoundary.size() + 3), 'x'), true, false,
       "cut after the content: all but what may begin the delimiter"},
      {"--" + kBoundary + "\r\nContent-Type: application/octet-stream\r\n\r\n", "", true, false,
       "empty and cut"},
      {"--" + kBoundary + "\r\nX: \xC3\x28\r\n\r\nbytes\r\n" + closing(), "bytes", true, true,
       "a header that is not UTF-8 counts as the file part"},
      {std::string(20000, '-') + filePart("late") + closing(), "late", true, true,
       "a long preamble of dashes"},
      {"--" + kBoundary + "\r\nX: " + std::string(12000, 'a') +
           "\r\nContent-Type: application/octet-stream\r\n\r\nlong\r\n" + closing(),
       "long", true, true, "a long header within the bound"},
  };
  for (const Case& c : cases) {
    // Pieces of 1, 5 and 4096 move where each header, delimiter and held-back tail is split
    // between feeds.
    for (size_t pieceSize : {size_t{1}, size_t{5}, size_t{4096}}) {
      const Result result = extract(c.body, pieceSize);
      EXPECT_EQ(result.stored, c.stored) << c.why << ", pieces of " << pieceSize;
      EXPECT_EQ(result.found, c.found) << c.why;
      EXPECT_EQ(result.complete, c.complete) << c.why;
    }
  }
  // A header far longer than the search allows is given up on.
  const std::string huge = "--" + kBoundary + "\r\nX: " + std::string(40000, 'a') + "\r\n" +
                           "Content-Type: application/octet-stream\r\n\r\ndata\r\n" + closing();
  // The 40000-byte header goes past the length that the 12000-byte case stays within, so nothing
  // is stored whether it arrives in single bytes or in pieces of 1000.
  for (size_t pieceSize : {size_t{1}, size_t{1000}})
    EXPECT_EQ(extract(huge, pieceSize).stored, "") << pieceSize;
}

// A delimiter line is the boundary followed only by blanks and CR LF, or by "--" for the last one: a photo
// whose bytes hold CR LF, "--" and the boundary followed by anything else is kept whole, and the parts after
// it are still read.
TEST(MultipartUpload, OnlyAWholeDelimiterLineEndsThePhoto) {
  const std::string start = "\xFF\xD8\xFF\xE0 photo";
  const std::string end = "\xFF\xD9";
  // CR LF, "--" and the boundary with nothing after them: the start of a delimiter line, which is
  // decided only by what follows.
  const std::string near = "\r\n--" + kBoundary;
  struct Case {
    std::string body;
    std::string stored;
    bool complete, furtherFile;
    const char* why;
  };
  // When the body is cut right after the boundary, or within the blanks, the CR LF or the dashes,
  // complete stays false but the stored bytes are still just start. A run of 2000 blanks is stored
  // as content together with near, and the closing delimiter that follows ends the photo.
  const Case cases[] = {
      {filePart(start + near + "X" + end) + closing(), start + near + "X" + end, true, false,
       "the boundary followed by a letter"},
      {filePart(start + near + "-x" + end) + closing(), start + near + "-x" + end, true, false,
       "the boundary followed by a dash and a letter"},
      {filePart(start + near + "\r" + end) + closing(), start + near + "\r" + end, true, false,
       "the boundary followed by CR alone"},
      {filePart(start + near + " \t x\r\n" + end) + closing(), start + near + " \t x\r\n" + end, true, false,
       "blanks and then a letter"},
      {filePart(start + near + "X" + near + "-y" + near + " z" + end) + closing(),
       start + near + "X" + near + "-y" + near + " z" + end, true, false, "near-misses one after another"},
      {filePart(start + near + "X" + end) + textPart("Upload", "Submit Query") + closing(),
       start + near + "X" + end, true, false, "a text field after it"},
      {filePart(start + near + "X" + end) + filePart("\xFF\xD8 second") + closing(), start + near + "X" + end,
       true, true, "a second file after it"},
      {filePart(start) + "--" + kBoundary + " \t \r\n" + closing(), start, true, false,
       "a delimiter line with blanks before its CR LF"},
      {filePart(start) + "--" + kBoundary + "  \r\nContent-Type: application/octet-stream\r\n\r\nb\r\n" +
           closing(),
       start, true, true, "a second file after a delimiter line with blanks"},
      {filePart(start) + "--" + kBoundary + "--", start, true, false, "the closing delimiter ends the input"},
      {filePart(start) + "--" + kBoundary + "--\r\nepilogue", start, true, false,
       "the closing delimiter and an epilogue"},
      {filePart(start) + "--" + kBoundary, start, false, false,
       "cut right after the boundary: its line is not known"},
      {filePart(start) + "--" + kBoundary + "   ", start, false, false, "cut within the blanks"},
      {filePart(start) + "--" + kBoundary + " \r", start, false, false, "cut between CR and LF"},
      {filePart(start) + "--" + kBoundary + "-", start, false, false, "cut after one dash"},
      {filePart(start) + "--" + kBoundary + std::string(2000, ' ') + "\r\n" + closing(),
       start + near + std::string(2000, ' '), true, false,
       "a run of blanks too long for a delimiter line is content"},
  };
  for (const Case& c : cases) {
    for (size_t pieceSize : {size_t{1}, size_t{2}, size_t{5}, size_t{4096}}) {
      const Result result = extract(c.body, pieceSize);
      EXPECT_EQ(result.stored, c.stored) << c.why << ", pieces of " << pieceSize;
      // Every case begins with a file part, so found is always expected.
      EXPECT_TRUE(result.found) << c.why;
      EXPECT_EQ(result.complete, c.complete) << c.why << ", pieces of " << pieceSize;
      EXPECT_EQ(result.furtherFile, c.furtherFile) << c.why << ", pieces of " << pieceSize;
    }
  }
}

// A body carrying more than one file: the first is stored alone and the second is known of, so that the
// sender can be told; what is no part (the epilogue after the closing delimiter) or no file is not counted.
TEST(MultipartUpload, AFurtherFilePartIsKnownOfButNotStored) {
  struct Case {
    std::string body;
    bool furtherFile;
    const char* why;
  };
  const std::string first = filePart("\xFF\xD8 first");
  // A second file counts even behind a text field or with a header that is not UTF-8. It does not
  // count after the closing delimiter, in the epilogue, or when its header never ends.
  const Case cases[] = {
      {first + filePart("\xFF\xD8 second") + closing(), true,
       "two files, as curl -F a=@1 -F b=@2 sends them"},
      {textPart("Filename", "a.jpg") + first + textPart("Upload", "Submit Query") +
           filePart("\xFF\xD8 second", "image/jpeg") + closing(),
       true, "a second file after a text field"},
      {first + "--" + kBoundary + "\r\nX: \xC3\x28\r\n\r\nbytes\r\n" + closing(), true,
       "a second part whose header is not UTF-8"},
      {textPart("Filename", "a.jpg") + first + textPart("Upload", "Submit Query") + closing(), false,
       "one file among text fields, as the page sends it"},
      {first + closing() + filePart("\xFF\xD8 after the end") + closing(), false,
       "a file part after the closing delimiter is no part"},
      {first + closing() + "filename=\"x.jpg\"\r\n\r\n", false, "an epilogue naming a file"},
      {first + "--" + kBoundary + "\r\nContent-Disposition: form-data; filename=\"b.jpg\"", false,
       "a second header that never ends"},
  };
  for (const Case& c : cases) {
    for (size_t pieceSize : {size_t{1}, size_t{3}, size_t{4096}}) {
      const Result result = extract(c.body, pieceSize);
      // Whatever follows, only the first file's bytes are stored and that file is complete.
      EXPECT_EQ(result.stored, "\xFF\xD8 first") << c.why << ", pieces of " << pieceSize;
      EXPECT_TRUE(result.complete) << c.why;
      EXPECT_EQ(result.furtherFile, c.furtherFile) << c.why << ", pieces of " << pieceSize;
    }
  }
}

TEST(MultipartUpload, BoundaryFromTheContentType) {
  struct Case {
    const char* contentType;
    std::optional<std::string> boundary;
  };
  // Quotes around the value are removed and later parameters are dropped. A missing or empty
  // boundary gives nothing, and so does one with no space after the semicolon.
  const Case cases[] = {
      {"multipart/form-data; boundary=abc", "abc"},
      {"multipart/form-data; boundary=\"a b\"", "a b"},
      {"multipart/form-data; boundary=abc; charset=x", "abc"},
      {"multipart/form-data", std::nullopt},
      {"multipart/form-data; boundary=", std::nullopt},
      {"multipart/form-data;boundary=abc", std::nullopt},  // the uploader always wrote "; boundary="
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::multipartBoundary(c.contentType), c.boundary) << c.contentType;
  // A boundary of 71 characters is refused.
  EXPECT_EQ(quilt::multipartBoundary("multipart/form-data; boundary=" + std::string(71, 'x')), std::nullopt);
}

// The name the sender's header gives the file, as the user knows it; hostile or broken names give none.
TEST(MultipartUpload, TheSendersFileName) {
  struct Case {
    std::string header;
    std::string name;
  };
  const std::string disposition = "\r\nContent-Disposition: form-data; name=\"Filedata\"; ";
  // The expected names show that folders in either slash style are dropped, tab and \x01 are
  // removed, and an unquoted value ends at ';'. An empty name, a folder alone, invalid UTF-8 or
  // 256 characters all give "", as does a header that merely contains "filename".
  const Case cases[] = {
      {disposition + "filename=\"Beach day.jpg\"\r\nContent-Type: image/jpeg", "Beach day.jpg"},
      {disposition + "FILENAME=\"Été à Nice.jpg\"", "Été à Nice.jpg"},
      {disposition + "filename=plain.jpg; size=3", "plain.jpg"},
      {disposition + "filename=\"C:\\Users\\ann\\Pictures\\cat.jpg\"", "cat.jpg"},  // an old browser's path
      {disposition + "filename=\"../../etc/passwd\"", "passwd"},
      {disposition + "filename=\"a%22b.jpg\"", "a%22b.jpg"},  // a quotation mark as browsers send it
      {disposition + "filename=\"tab\there\x01.jpg\"", "tabhere.jpg"},
      {disposition + "filename=\"unterminated.jpg", "unterminated.jpg"},
      {disposition + "xfilename=\"not-it.jpg\"", ""},
      {disposition + "filename=\"\"", ""},
      {disposition + "filename=\"dir/\"", ""},
      {disposition + "filename=\"bad\xC3(.jpg\"", ""},  // not UTF-8
      {disposition + "filename=\"" + std::string(256, 'x') + "\"", ""},
      {"\r\nContent-Disposition: form-data; name=\"Upload\"", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::multipartFileName(c.header), c.name) << c.header;
}

TEST(MultipartUpload, TheExtractorKeepsTheFilePartsName) {
  // The text field named "Filename" carries ignored.jpg; the name must come from the file part's
  // own header.
  const std::string body = textPart("Filename", "ignored.jpg") + filePart("\xFF\xD8 data") + closing();
  for (size_t pieceSize : {size_t{1}, size_t{4096}}) {
    quilt::MultipartFileExtractor extractor(kBoundary);
    for (size_t at = 0; at < body.size(); at += pieceSize) {
      const std::string piece = body.substr(at, pieceSize);
      // The sink discards the bytes; only the name is checked.
      extractor.feed({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()}, [](auto) {});
    }
    EXPECT_EQ(extractor.fileName(), "a.jpg") << pieceSize;
  }
}

}  // namespace
