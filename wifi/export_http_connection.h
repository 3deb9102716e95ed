// The Wi-Fi export panel's connection: serves the download page with the collage's thumbnail, name,
// size, pixel dimensions and date, the collage itself as an attachment, the thumbnail, and the web
// resources; nothing else below Documents. The collage and thumbnail are set for every connection
// before the server starts (main thread).
#pragma once

#include <string>

#include "platform/graphics/geometry.h"
#include "wifi/http_connection.h"

namespace quilt {

class ExportHTTPConnection : public HTTPConnection {
 public:
  using HTTPConnection::HTTPConnection;

  static void setImagePathSize(const std::string& path, gfx::Size size);
  static void setThumbPath(const std::string& path);

  // The download page for the collage as it is now on disk.
  static std::string createPage();
  // "512.00 KB" below 1 MB (2^20 bytes), "1.00 MB" from there.
  static std::string sizeText(uint64_t bytes);
  // The file's date, "2013.05.01", in local time.
  static std::string dateText(time_t when);

  bool isServablePath(const std::string& relativePath) override;
  std::unique_ptr<HTTPResponse> httpResponseForMethodURI(const std::string& method,
                                                         const std::string& path) override;
};

}  // namespace quilt
