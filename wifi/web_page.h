// What the Wi-Fi upload and download pages share: the XHTML document around their content, the web
// resources below Documents/WebResource, and text made safe for the page.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/files.h"

namespace quilt {

// The page: head (title, style sheets, scripts), the centred frame at the given top offset holding the
// content, the support link and the logo, then the trailing script (may be empty).
struct WebPageParts {
  std::string title;
  std::string extraHead;  // style sheets and scripts after the common style sheet
  int frameTop = 0;       // the frame's top offset in pixels (negative)
  std::string content;
  std::string trailingScript;
};
std::string webPage(const WebPageParts& parts);

// Whether a path below the document root is one of the web resources ("WebResource/...").
bool isWebResourcePath(const std::string& relativePath);

// Replaces Documents/WebResource with a fresh copy of the bundle's web resources.
[[nodiscard]] core::IoStatus installWebResources(const std::string& documentsFolder);

}  // namespace quilt
