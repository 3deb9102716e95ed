#include "wifi/import_http_connection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "wifi/web_page.h"
#include "wifi/wifi_settings.h"

namespace quilt {

namespace {

constexpr uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
// Room for the form around the photo (part headers, boundaries, other fields).
constexpr uint64_t kFormOverhead = 64 * 1024;
constexpr int kMaxFileNumber = 100000;

std::string photoTooLargeText() {
  return "The photo is larger than " + std::to_string(wifiUploadLimitBytes() >> 20) + " MB.";
}

}  // namespace

ImportHTTPConnection::ImportHTTPConnection(std::shared_ptr<net::AsyncSocket> socket, HTTPServer& server,
                                           std::weak_ptr<const ImportUploadTaker> taker)
    : HTTPConnection(std::move(socket), server), taker_(std::move(taker)) {}

ImportHTTPConnection::~ImportHTTPConnection() {
  // A body cut off by the client's leaving is not a photo.
  discardUploadFile();
}

std::string ImportHTTPConnection::uploadFolder() {
  return core::temporaryDirectory() + "/images";
}

// The upload page: choose up to 8 JPEG photos, then the start button sends them one at a time, each as
// its own multipart POST to "/upload", with progress (scripts/upload.js).
std::string ImportHTTPConnection::createPage() {
  WebPageParts parts;
  parts.title = "Quiltorama Wi-Fi Uploader";
  parts.extraHead =
      "<link href=\"/WebResource/css/upload.css\" rel=\"stylesheet\" type=\"text/css\" />"
      "<script type=\"text/javascript\" src=\"/WebResource/scripts/upload.js\"></script>";
  parts.frameTop = -280;
  parts.content =
      "<div id=\"fileQueue\"></div>"
      "<p class=\"note\">Note: You can upload <strong>JPG</strong> files.</p>"
      "<input type=\"file\" name=\"uploadify\" id=\"uploadify\" multiple=\"multiple\" "
      "accept=\".jpg,.jpeg,image/jpeg\" />"
      "<p><a id=\"startUpload\" href=\"javascript:quiltUpload.start();\"><img "
      "src=\"/WebResource/images/bt_start.png\" align=\"absmiddle\" alt=\"Upload\" /></a></p>"
      "<p><a id=\"clearQueue\" href=\"javascript:quiltUpload.clearQueue();\"><img "
      "src=\"/WebResource/images/bt_cancel.png\" align=\"absmiddle\" alt=\"Cancel\" /></a></p>";
  parts.trailingScript =
      "<script type=\"text/javascript\">quiltUpload.setup({'input': 'uploadify', 'script': '/upload', "
      "'cancelImg': '/WebResource/images/cancel.png', 'simUploadLimit': 1, 'queueSizeLimit': 8, "
      "'queueID': 'fileQueue', 'fileExt': '*.jpg;*.jpeg', 'multi': true});</script>\r";
  return webPage(parts);
}

bool ImportHTTPConnection::supportsMethodAtPath(const std::string& method, const std::string& path) {
  return method == "POST" || HTTPConnection::supportsMethodAtPath(method, path);
}

bool ImportHTTPConnection::isServablePath(const std::string& relativePath) {
  return isWebResourcePath(relativePath);
}

uint64_t ImportHTTPConnection::maxBodyLength() const {
  return wifiUploadLimitBytes() + kFormOverhead;
}

// A photo refused by its announced length before it is read is told the same as one found over the limit.
std::string ImportHTTPConnection::errorReplyText(int status) const {
  return status == 413 ? photoTooLargeText() : "";
}

void ImportHTTPConnection::prepareForBodyWithSize(uint64_t) {
  // Whatever an earlier request on this connection left is not part of this one.
  closeUploadFile();
  uploadFilePath_.clear();
  uploadBytes_ = 0;
  firstBytes_.clear();
  refusal_ = Refusal::None;
  extractor_.reset();
  if (const auto type = request().header("content-type")) {
    if (const auto boundary = multipartBoundary(*type)) extractor_.emplace(*boundary);
  }
}

void ImportHTTPConnection::processDataChunk(std::span<const uint8_t> data) {
  if (!extractor_) return;  // no boundary: nothing in the body can be found
  extractor_->feed(data, [this](std::span<const uint8_t> bytes) { storeFileBytes(bytes); });
}

bool ImportHTTPConnection::openUploadFile() {
  const std::string folder = uploadFolder();
  for (int number = 0; number < kMaxFileNumber; ++number) {
    const std::string path = folder + "/data_" + std::to_string(number) + ".jpg";
    // Never an existing name: two uploads at once each get a file of their own.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      uploadFilePath_ = path;
      uploadFileHandle_ = fd;
      return true;
    }
    if (errno != EEXIST) {
      core::log("Wi-Fi import: cannot create %s: %s", path.c_str(), std::strerror(errno));
      return false;
    }
  }
  return false;
}

void ImportHTTPConnection::storeFileBytes(std::span<const uint8_t> bytes) {
  if (refusal_ != Refusal::None || bytes.empty()) return;
  if (uploadFileHandle_ < 0 && uploadFilePath_.empty() && !openUploadFile()) {
    refusal_ = Refusal::WriteFailed;
    return;
  }
  for (size_t i = 0; firstBytes_.size() < sizeof kJpegStart && i < bytes.size(); ++i)
    firstBytes_.push_back(bytes[i]);
  if (!std::equal(firstBytes_.begin(), firstBytes_.end(), kJpegStart)) {
    refusal_ = Refusal::NotJpeg;
    discardUploadFile();
    return;
  }
  uploadBytes_ += bytes.size();
  if (uploadBytes_ > wifiUploadLimitBytes()) {
    refusal_ = Refusal::TooLarge;
    discardUploadFile();
    return;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(uploadFileHandle_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      core::log("Wi-Fi import: cannot write %s: %s", uploadFilePath_.c_str(), std::strerror(errno));
      refusal_ = Refusal::WriteFailed;
      discardUploadFile();
      return;
    }
    written += static_cast<size_t>(n);
  }
}

void ImportHTTPConnection::closeUploadFile() {
  if (uploadFileHandle_ >= 0) close(uploadFileHandle_);
  uploadFileHandle_ = -1;
}

void ImportHTTPConnection::discardUploadFile() {
  const bool open = uploadFileHandle_ >= 0;
  closeUploadFile();
  if (open && !uploadFilePath_.empty()) unlink(uploadFilePath_.c_str());
  if (open) uploadFilePath_.clear();
}

// Ends the request's upload: a whole JPEG photo is kept (and reported when asked), anything else is
// deleted and answered with the reason.
std::unique_ptr<HTTPResponse> ImportHTTPConnection::finishUpload(bool report) {
  const bool whole = extractor_ && extractor_->fileComplete() && uploadFileHandle_ >= 0 &&
                     firstBytes_.size() == sizeof kJpegStart && refusal_ == Refusal::None;
  Refusal refusal = refusal_;
  if (refusal == Refusal::None && uploadFileHandle_ >= 0 && !whole) refusal = Refusal::NotJpeg;
  std::unique_ptr<HTTPResponse> answer;
  if (whole) {
    closeUploadFile();
    if (report && !handOverUpload()) {
      unlink(uploadFilePath_.c_str());
      answer = std::make_unique<HTTPDataResponse>(
          std::string_view("No more photos can be sent: the photo tray is full."), 403);
    } else if (report && extractor_->foundFurtherFilePart()) {
      answer = std::make_unique<HTTPDataResponse>(
          std::string_view("Only the first photo was added: send one photo per upload."), 400);
    } else {
      answer = std::make_unique<HTTPDataResponse>(std::string_view("OK"));
    }
  } else {
    discardUploadFile();
    switch (refusal) {
      case Refusal::TooLarge:
        answer = std::make_unique<HTTPDataResponse>(photoTooLargeText(), 413);
        break;
      case Refusal::NotJpeg:
        answer = std::make_unique<HTTPDataResponse>(std::string_view("Only JPEG photos can be sent."), 415);
        break;
      case Refusal::WriteFailed:
        answer = std::make_unique<HTTPDataResponse>(std::string_view("The photo could not be stored."), 500);
        break;
      case Refusal::None:
        answer =
            std::make_unique<HTTPDataResponse>(std::string_view("No photo was found in the upload."), 400);
        break;
    }
  }
  uploadFilePath_.clear();
  extractor_.reset();
  firstBytes_.clear();
  refusal_ = Refusal::None;
  return answer;
}

bool ImportHTTPConnection::handOverUpload() {
  // The stored file has a name of the program's own; the sender's name for it goes along.
  core::NotificationCenter::defaultCenter().post(
      kNewFileUploaded,
      {{"path", core::Value(uploadFilePath_)}, {"name", core::Value(extractor_->fileName())}});
  const auto taker = taker_.lock();
  return !taker || taker->hasTakenUpload(uploadFilePath_);
}

std::unique_ptr<HTTPResponse> ImportHTTPConnection::httpResponseForMethodURI(const std::string& method,
                                                                             const std::string& path) {
  core::log("uri:%s", path.c_str());
  if (path == "/upload") return finishUpload(true);
  if (path == "/") {
    // A photo posted to the page is kept but not reported.
    if (method == "POST") finishUpload(false);
    return std::make_unique<HTTPDataResponse>(createPage());
  }
  if (method == "POST") {
    discardUploadFile();  // a photo posted anywhere else is not kept
    return nullptr;
  }
  return HTTPConnection::httpResponseForMethodURI(method, path);
}

}  // namespace quilt
