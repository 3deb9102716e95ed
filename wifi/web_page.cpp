/*
 * Builds the XHTML page shared around a panel's content, tells web-resource paths apart from
 * others, and reinstalls the bundled web resources in the Documents folder.
 */
#include "wifi/web_page.h"

#include "foundation/markup_escaping.h"
#include "platform/core/paths.h"
#include "wifi/wifi_settings.h"

namespace quilt {

std::string webPage(const WebPageParts& parts) {
  std::string page =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r";
  page += "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r";
  page += "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />";
  // Only the title and the support address are escaped here. extraHead, content and trailingScript
  // go in as given, so callers must escape any text they put in them.
  page += "<title>" + escapedString(parts.title) + "</title>";
  page += "<link href=\"/WebResource/css/default.css\" rel=\"stylesheet\" type=\"text/css\" />";
  page += parts.extraHead + "</head>\r";
  page += "<body><div style=\"width:100%;height:100%;\"><div class=\"center\">";
  page += "<div style=\"position:absolute;left:-195px;top:" + std::to_string(parts.frameTop) +
          "px;background:url(/WebResource/images/bg-wifi-symbol.png) no-repeat;\">";
  page += parts.content;
  page += "<p class=\"support\"><a href=\"" + escapedString(wifiSupportPage()) +
          "\" target=\"_blank\">\u2605\u2605\u2605 Quiltorama support site \u2605\u2605\u2605</a></p>";
  page += "<img src=\"/WebResource/images/logo.png\" alt=\"Quiltorama\" /></div></div></div>\r";
  page += parts.trailingScript;
  page += "</body></html>\r";
  return page;
}

// This is a prefix test: rfind from position 0 can match only at the start, so "a/WebResource/x"
// is not a resource.
bool isWebResourcePath(const std::string& relativePath) {
  return relativePath.rfind("WebResource/", 0) == 0;
}

core::IoStatus installWebResources(const std::string& documentsFolder) {
  const std::string target = documentsFolder + "/WebResource";
  // When removing the old copy fails, that status is returned and nothing is copied.
  if (auto removed = core::removeTree(target); !removed) return removed;
  return core::copyTree(core::bundleDirectory() + "/WebResource", target);
}

}  // namespace quilt
