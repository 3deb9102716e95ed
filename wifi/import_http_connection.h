// The Wi-Fi import panel's connection: serves the upload page and its resources, and stores the JPEG
// photo of every multipart POST in the temporary "images" folder, reporting each accepted file with
// "NewFileUploaded" when "/upload" is answered.
//
// Every request starts afresh: a body never adds to the file of an earlier request. A photo over the size
// limit, one that is not JPEG (by its first bytes), or one whose body ended early is deleted, and the
// browser is told why with its own status.
#pragma once

#include <optional>
#include <string>

#include "wifi/http_connection.h"
#include "wifi/multipart_upload.h"

namespace quilt {

// "NewFileUploaded": userInfo "path" holds the stored file.
inline constexpr const char* kNewFileUploaded = "NewFileUploaded";

class ImportHTTPConnection : public HTTPConnection {
 public:
  using HTTPConnection::HTTPConnection;
  ~ImportHTTPConnection() override;

  // <temporary folder>/images: where uploads are stored as data_<n>.jpg.
  static std::string uploadFolder();
  static std::string createPage();

  bool supportsMethodAtPath(const std::string& method, const std::string& path) override;
  bool isServablePath(const std::string& relativePath) override;
  std::unique_ptr<HTTPResponse> httpResponseForMethodURI(const std::string& method,
                                                         const std::string& path) override;
  void prepareForBodyWithSize(uint64_t size) override;
  void processDataChunk(std::span<const uint8_t> data) override;
  uint64_t maxBodyLength() const override;
  std::string errorReplyText(int status) const override;

 private:
  enum class Refusal { None, TooLarge, NotJpeg, WriteFailed };
  void storeFileBytes(std::span<const uint8_t> bytes);
  bool openUploadFile();
  void closeUploadFile();
  void discardUploadFile();
  std::unique_ptr<HTTPResponse> finishUpload(bool report);

  std::optional<MultipartFileExtractor> extractor_;
  std::string uploadFilePath_;
  int uploadFileHandle_ = -1;
  uint64_t uploadBytes_ = 0;
  std::vector<uint8_t> firstBytes_;
  Refusal refusal_ = Refusal::None;
};

}  // namespace quilt
