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

std::vector<std::string> fieldHeader(const std::string& name) {
  return {"Content-Disposition: form-data; name=\"" + name + "\""};
}

std::vector<std::string> fileHeader(const std::string& name, const std::string& fileName,
                                    const std::string& contentType) {
  return {"Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName + "\"",
          "Content-Type: " + contentType, "Content-Transfer-Encoding: binary"};
}

}  // namespace

void appendMultipartPart(Body& body, const std::string& boundary, const std::vector<std::string>& headerLines,
                         std::span<const uint8_t> content) {
  appendText(body, "--" + boundary + "\r\n");
  for (const std::string& line : headerLines) appendText(body, line + "\r\n");
  appendText(body, "\r\n");
  body.insert(body.end(), content.begin(), content.end());
  appendText(body, "\r\n");
}

void appendMultipartField(Body& body, const std::string& boundary, const std::string& name,
                          const std::string& value) {
  appendMultipartPart(body, boundary, fieldHeader(name),
                      std::span(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
}

void appendMultipartFile(Body& body, const std::string& boundary, const std::string& name,
                         std::span<const uint8_t> bytes, const std::string& fileName,
                         const std::string& contentType) {
  appendMultipartPart(body, boundary, fileHeader(name, fileName, contentType), bytes);
}

void appendMultipartEnd(Body& body, const std::string& boundary, ClosingLine closing) {
  appendText(body, "--" + boundary + "--");
  if (closing == ClosingLine::WithLineEnd) appendText(body, "\r\n");
}

MultipartForm::MultipartForm(std::string preferredBoundary, MultipartKind kind)
    : boundary_(std::move(preferredBoundary)), kind_(kind) {}

void MultipartForm::addField(const std::string& name, const std::string& value) {
  addPart(fieldHeader(name), std::vector<uint8_t>(value.begin(), value.end()));
}

void MultipartForm::addFile(const std::string& name, std::vector<uint8_t> bytes, const std::string& fileName,
                            const std::string& contentType) {
  addPart(fileHeader(name, fileName, contentType), std::move(bytes));
}

void MultipartForm::addPart(std::vector<std::string> headerLines, std::vector<uint8_t> content) {
  parts_.push_back(Part{std::move(headerLines), std::move(content)});
}

bool MultipartForm::anyPartContains(const std::string& text) const {
  return std::any_of(parts_.begin(), parts_.end(), [&](const Part& part) {
    return contains(part.content, text) ||
           std::any_of(part.headerLines.begin(), part.headerLines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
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
  const char* type = kind_ == MultipartKind::Related ? "multipart/related" : "multipart/form-data";
  return std::string(type) + "; boundary=" + boundary();
}

Body MultipartForm::body() {
  const std::string& b = boundary();
  Body body;
  for (const Part& part : parts_) appendMultipartPart(body, b, part.headerLines, part.content);
  appendMultipartEnd(body, b, kind_ == MultipartKind::Related ? ClosingLine::Bare : ClosingLine::WithLineEnd);
  return body;
}

}  // namespace quilt
