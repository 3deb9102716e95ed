#include "share/kit/multipart_form.h"

#include <algorithm>

#include "platform/crypto/digest.h"
#include "platform/crypto/random_bytes.h"

namespace quilt {

namespace {

void appendText(Body& body, const std::string& text) {
  body.insert(body.end(), text.begin(), text.end());
}

bool contains(std::span<const uint8_t> bytes, const std::string& text) {
  return !text.empty() && std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace

void appendMultipartField(Body& body, const std::string& boundary, const std::string& name,
                          const std::string& value) {
  appendText(body, "--" + boundary + "\r\n");
  appendText(body, "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n");
  appendText(body, value);
  appendText(body, "\r\n");
}

void appendMultipartFile(Body& body, const std::string& boundary, const std::string& name,
                         std::span<const uint8_t> bytes, const std::string& fileName,
                         const std::string& contentType) {
  appendText(body, "--" + boundary + "\r\n");
  appendText(body,
             "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName + "\"\r\n");
  appendText(body, "Content-Type: " + contentType + "\r\n");
  appendText(body, "Content-Transfer-Encoding: binary\r\n\r\n");
  body.insert(body.end(), bytes.begin(), bytes.end());
  appendText(body, "\r\n");
}

void appendMultipartEnd(Body& body, const std::string& boundary) {
  appendText(body, "--" + boundary + "--\r\n");
}

MultipartForm::MultipartForm(std::string preferredBoundary) : boundary_(std::move(preferredBoundary)) {}

void MultipartForm::addField(const std::string& name, const std::string& value) {
  parts_.push_back(Part{name, std::vector<uint8_t>(value.begin(), value.end()), {}, {}});
}

void MultipartForm::addFile(const std::string& name, std::vector<uint8_t> bytes, const std::string& fileName,
                            const std::string& contentType) {
  parts_.push_back(Part{name, std::move(bytes), fileName, contentType});
}

bool MultipartForm::anyPartContains(const std::string& text) const {
  return std::any_of(parts_.begin(), parts_.end(), [&](const Part& part) {
    return contains(part.bytes, text) || part.name.find(text) != std::string::npos ||
           part.fileName.find(text) != std::string::npos;
  });
}

const std::string& MultipartForm::boundary() {
  if (!settled_) {
    const std::string preferred = boundary_;
    while (boundary_.empty() || anyPartContains(boundary_))
      boundary_ = preferred + "_" + crypto::hexString(crypto::randomBytes(8));
    settled_ = true;
  }
  return boundary_;
}

std::string MultipartForm::contentType() {
  return "multipart/form-data; boundary=" + boundary();
}

Body MultipartForm::body() {
  const std::string& b = boundary();
  Body body;
  for (const Part& part : parts_) {
    if (part.fileName.empty())
      appendMultipartField(body, b, part.name, std::string(part.bytes.begin(), part.bytes.end()));
    else
      appendMultipartFile(body, b, part.name, part.bytes, part.fileName, part.contentType);
  }
  appendMultipartEnd(body, b);
  return body;
}

}  // namespace quilt
