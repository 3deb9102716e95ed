// The Wi-Fi import panel's connection: serves the upload page and its resources, and stores the JPEG
// photo of every multipart POST in the temporary "images" folder, reporting each accepted file with
// "NewFileUploaded" when "/upload" is answered.
//
// Every request starts afresh: a body never adds to the file of an earlier request. A photo over the size
// limit, one that is not JPEG (by its first bytes), one whose body ended early, or one the panel did not
// take (it has no place left) is deleted, and the browser is told why with its own status. One photo is
// taken per request: a second file in the same body is not stored, and the answer says so.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "wifi/http_connection.h"
#include "wifi/multipart_upload.h"

namespace quilt {

// "NewFileUploaded": userInfo "path" holds the stored file.
inline constexpr const char* kNewFileUploaded = "NewFileUploaded";

// Who the photos are for (the import panel): it hears of each stored photo through "NewFileUploaded" and
// is asked right after whether it took it.
class ImportUploadTaker {
 public:
  virtual ~ImportUploadTaker() = default;
  virtual bool hasTakenUpload(const std::string& path) const = 0;
};

class ImportHTTPConnection : public HTTPConnection {
 public:
  // Without a taker (a server on its own), every photo reported counts as taken.
  ImportHTTPConnection(std::shared_ptr<net::AsyncSocket> socket, HTTPServer& server,
                       std::weak_ptr<const ImportUploadTaker> taker = {});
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
  // Reports the stored photo; whether its taker took it.
  bool handOverUpload();

  std::weak_ptr<const ImportUploadTaker> taker_;

  std::optional<MultipartFileExtractor> extractor_;
  std::string uploadFilePath_;
  int uploadFileHandle_ = -1;
  uint64_t uploadBytes_ = 0;
  std::vector<uint8_t> firstBytes_;
  Refusal refusal_ = Refusal::None;
};

}  // namespace quilt
