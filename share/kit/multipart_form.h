// multipart/form-data bodies: the three kinds of piece the services append, and a form that picks a
// boundary no part's content contains.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quilt {

using Body = std::vector<uint8_t>;

// "--B\r\n", "Content-Disposition: form-data; name=\"NAME\"\r\n\r\n", the value, "\r\n".
void appendMultipartField(Body& body, const std::string& boundary, const std::string& name,
                          const std::string& value);
// "--B\r\n", the disposition with the file name, "Content-Type: TYPE\r\n",
// "Content-Transfer-Encoding: binary\r\n\r\n", the bytes, "\r\n".
void appendMultipartFile(Body& body, const std::string& boundary, const std::string& name,
                         std::span<const uint8_t> bytes, const std::string& fileName,
                         const std::string& contentType);
// "--B--\r\n"
void appendMultipartEnd(Body& body, const std::string& boundary);

// The parts of one body in order. The body is written with the preferred boundary unless a part's name,
// value or bytes contain it, in which case a fresh random suffix is added until none does, so no part can
// end the body early.
class MultipartForm {
 public:
  explicit MultipartForm(std::string preferredBoundary);

  void addField(const std::string& name, const std::string& value);
  void addFile(const std::string& name, std::vector<uint8_t> bytes, const std::string& fileName,
               const std::string& contentType);

  // The boundary the body is written with (settled by the first call of body() or contentType()).
  const std::string& boundary();
  // "multipart/form-data; boundary=B"
  std::string contentType();
  Body body();

 private:
  struct Part {
    std::string name;
    std::vector<uint8_t> bytes;  // the value of a field
    std::string fileName;        // empty for a field
    std::string contentType;
  };
  bool anyPartContains(const std::string& text) const;

  std::string boundary_;
  bool settled_ = false;
  std::vector<Part> parts_;
};

}  // namespace quilt
