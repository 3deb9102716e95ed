/*
 * Serves the download page for one exported collage, and the files that page links to. The static
 * setters store the image path, its pixel size and the thumbnail path in one record shared by all
 * connections. They must run before any request arrives, because every method here reads that
 * record. createPage builds the HTML from the record and from the image file's current stat.
 * isServablePath admits only the web resources and the two "/dn/" names. httpResponseForMethodURI
 * answers "/" with the page, sends the image as an attachment, and sends every other admitted file
 * as is.
 */
#include "wifi/export_http_connection.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "foundation/markup_escaping.h"
#include "platform/core/log.h"
#include "wifi/http_server.h"
#include "wifi/web_page.h"

namespace quilt {

namespace {

struct ExportedFiles {
  std::string imagePath;
  gfx::Size imageSize;
  std::string thumbPath;
};

// A function-local static, so one record is built on first use and every connection, page and path
// check reads the same values.
ExportedFiles& exported() {
  static ExportedFiles files;
  return files;
}

// Text after the last slash: "a/b/c.png" gives "c.png", a path without a slash comes back whole,
// and a path ending in "/" gives "".
std::string lastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/dn/<name>": where a file of the export folder is found on the server.
std::string linkFor(const std::string& path) {
  return "/dn/" + lastComponent(path);
}

}  // namespace

void ExportHTTPConnection::setImagePathSize(const std::string& path, gfx::Size size) {
  exported().imagePath = path;
  exported().imageSize = size;
}

void ExportHTTPConnection::setThumbPath(const std::string& path) {
  exported().thumbPath = path;
}

std::string ExportHTTPConnection::sizeText(uint64_t bytes) {
  const float size = static_cast<float>(bytes);
  char text[64];
  // Values go through float and pick their unit at 2^20 bytes: 1536 bytes gives "1.50 KB", 3145728
  // gives "3.00 MB".
  if (size < 1048576.0f) {
    snprintf(text, sizeof text, "%.2f KB", static_cast<double>(size / 1024.0f));
  } else {
    snprintf(text, sizeof text, "%.2f MB", static_cast<double>(size / 1048576.0f));
  }
  return text;
}

std::string ExportHTTPConnection::dateText(time_t when) {
  tm parts{};
  localtime_r(&when, &parts);
  char text[32];
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar numbers.
  snprintf(text, sizeof text, "%04d.%02d.%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  return text;
}

std::string ExportHTTPConnection::createPage() {
  const ExportedFiles& files = exported();
  const std::string name = lastComponent(files.imagePath);
  struct stat attributes {};
  // When stat fails, the page still renders: the size shows "0.00 KB" and the date is left empty.
  const bool known = stat(files.imagePath.c_str(), &attributes) == 0;
  WebPageParts parts;
  parts.title = "Quiltorama Wi-Fi Exporter";
  parts.frameTop = -360;
  // Both links are "/dn/<last component>", the only file names isServablePath admits besides the
  // web resources. They are escaped because they end up inside a quoted attribute.
  parts.content = "<div id=\"blank\"></div><div class=\"file\"><img src=\"" +
                  escapedString(linkFor(files.thumbPath)) + "\" alt=\"\" /><ul>";
  parts.content += "<li>Name: " + escapedString(name) + "</li>";
  parts.content +=
      "<li>Filesize: " + sizeText(known ? static_cast<uint64_t>(attributes.st_size) : 0) + "</li>";
  parts.content += "<li>Dimension: " + std::to_string(static_cast<int>(files.imageSize.width)) + " x " +
                   std::to_string(static_cast<int>(files.imageSize.height)) + " pixel</li>";
  parts.content += "<li>Date: " + (known ? dateText(attributes.st_mtime) : std::string()) + "</li></ul>";
  parts.content += "<p class=\"download\"><a href=\"" + escapedString(linkFor(files.imagePath)) +
                   "\"><img src=\"/WebResource/images/download.png\" alt=\"Download\" /></a></p></div>";
  return webPage(parts);
}

bool ExportHTTPConnection::isServablePath(const std::string& relativePath) {
  const ExportedFiles& files = exported();
  // Only the last component is compared, so the two exported files are reached as "dn/<name>"
  // below the document root whatever folder their stored paths name.
  return isWebResourcePath(relativePath) || relativePath == "dn/" + lastComponent(files.imagePath) ||
         relativePath == "dn/" + lastComponent(files.thumbPath);
}

std::unique_ptr<HTTPResponse> ExportHTTPConnection::httpResponseForMethodURI(const std::string&,
                                                                             const std::string& path) {
  core::log("uri:%s", path.c_str());
  // "/" is answered before the file lookup, which would otherwise take it as the root's
  // "index.html".
  if (path == "/") return std::make_unique<HTTPDataResponse>(createPage());
  auto file = openServedFile(path);
  // A null response is turned into a 404 by the connection, because its content length counts as
  // zero.
  if (!file) return nullptr;
  // The collage is saved by the browser; its thumbnail and the page's resources are shown.
  if (file->path.relative == "dn/" + lastComponent(exported().imagePath))
    return std::make_unique<HTTPDownloadFileResponse>(std::move(*file));
  return std::make_unique<HTTPFileResponse>(std::move(*file));
}

}  // namespace quilt
