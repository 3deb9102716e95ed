// Finds the file part in a multipart/form-data request body that arrives in pieces, and hands out the
// bytes of that part's content alone, as they arrive.
//
// The file part is the first part whose header holds "Content-Type: application/octet-stream", names a
// file ("filename=" in its Content-Disposition, as a plain form or `curl -F name=@photo.jpg` sends it), or
// is not UTF-8 text; other parts are skipped. The content ends before the CR LF that precedes the
// next delimiter line, which may itself be split across pieces; nothing after it is handed out, but the
// parts that follow are looked at for another file, which a caller that takes one file per body refuses.
// A delimiter line is "--" and the boundary followed by blanks (spaces, tabs) and CR LF, or by "--" for the
// last one; the boundary followed by anything else is content, such as bytes of a photo that happen to
// hold it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilt {

// The boundary of a "content-type" value ("multipart/form-data; boundary=xyz"): the text after
// "; boundary=", quotes removed; nothing when there is none or it is longer than 70 characters (the
// limit of the multipart format) or empty.
std::optional<std::string> multipartBoundary(std::string_view contentType);

// The name a part's header gives its file ("filename=" in its Content-Disposition, quoted or not), as the
// sender knows it: the last component of a path some browsers send, without control characters; empty when
// there is none, it is not UTF-8 text or it is longer than a file name may be.
std::string multipartFileName(std::string_view header);

class MultipartFileExtractor {
 public:
  // Part headers longer than this (with what precedes them) are not searched further.
  static constexpr size_t kMaxHeaderSearch = 16 * 1024;

  explicit MultipartFileExtractor(std::string boundary);

  // Feeds the next piece of the body; the file part's content found in it goes to `out` (possibly in
  // several calls).
  void feed(std::span<const uint8_t> piece, const std::function<void(std::span<const uint8_t>)>& out);

  bool foundFilePart() const { return state_ != State::SearchingHeader; }
  // The delimiter after the file part's content has been seen.
  bool fileComplete() const { return state_ == State::AfterFile || state_ == State::Done; }
  // A part after the file part is a file part too (before the closing delimiter).
  bool foundFurtherFilePart() const { return furtherFilePart_; }
  // The file part's own name (multipartFileName of its header); empty until it is found or without one.
  const std::string& fileName() const { return fileName_; }

 private:
  enum class State { SearchingHeader, InFile, AfterFile, Done };
  bool isFilePartHeader(std::string_view header) const;
  void searchHeader();
  void scanContent(const std::function<void(std::span<const uint8_t>)>& out);

  std::string delimiter_;  // "--" + boundary
  State state_ = State::SearchingHeader;
  std::vector<uint8_t> pending_;  // bytes not yet decided on
  // While a part's header is incomplete, pending_ starts with its delimiter, and its bytes up to here
  // have been searched for the blank line that ends the header.
  size_t blankSearchedTo_ = 0;
  bool gaveUp_ = false;
  bool furtherFilePart_ = false;
  std::string fileName_;
};

}  // namespace quilt
