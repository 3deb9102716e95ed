// Multipart bodies: multipart/form-data (the services' uploads) and multipart/related (an Atom entry
// with its photo). Every part is written by one function: "--B\r\n", its header lines, an empty line,
// the content and "\r\n". A form picks a boundary that no part contains.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quilt {

using Body = std::vector<uint8_t>;

// "--B\r\n", each header line as given followed by "\r\n" ("Content-Type:image/jpeg" is written without
// a blank when the caller writes it so), "\r\n", the content, "\r\n".
void appendMultipartPart(Body& body, const std::string& boundary, const std::vector<std::string>& headerLines,
                         std::span<const uint8_t> content);
// A form-data field: the part with `Content-Disposition: form-data; name="NAME"`.
void appendMultipartField(Body& body, const std::string& boundary, const std::string& name,
                          const std::string& value);
// A form-data file: the part with the disposition and its file name, "Content-Type: TYPE" and
// "Content-Transfer-Encoding: binary".
void appendMultipartFile(Body& body, const std::string& boundary, const std::string& name,
                         std::span<const uint8_t> bytes, const std::string& fileName,
                         const std::string& contentType);

// How a body's closing delimiter ends: form-data bodies end "--B--\r\n", the related bodies of the
// photo-album service end "--B--" with nothing after it.
enum class ClosingLine { WithLineEnd, Bare };
void appendMultipartEnd(Body& body, const std::string& boundary,
                        ClosingLine closing = ClosingLine::WithLineEnd);

enum class MultipartKind {
  FormData,  // "multipart/form-data", closed with a line end
  Related,   // "multipart/related", closed bare
};

// The parts of one body in order. The body is written with the preferred boundary unless a part's header
// lines or content contain it, in which case a fresh random suffix is added until none does, so no part
// can end the body early.
class MultipartForm {
 public:
  explicit MultipartForm(std::string preferredBoundary, MultipartKind kind = MultipartKind::FormData);

  void addField(const std::string& name, const std::string& value);
  void addFile(const std::string& name, std::vector<uint8_t> bytes, const std::string& fileName,
               const std::string& contentType);
  // A part with header lines of the caller's ("Content-Type:application/atom+xml").
  void addPart(std::vector<std::string> headerLines, std::vector<uint8_t> content);

  // The boundary the body is written with (settled by the first call of body() or contentType()).
  const std::string& boundary();
  // "multipart/form-data; boundary=B" or "multipart/related; boundary=B"
  std::string contentType();
  Body body();

 private:
  struct Part {
    std::vector<std::string> headerLines;
    std::vector<uint8_t> content;
  };
  bool anyPartContains(const std::string& text) const;

  std::string boundary_;
  MultipartKind kind_;
  bool settled_ = false;
  std::vector<Part> parts_;
};

}  // namespace quilt
