/*
 * Parses a URL with libcurl's URL API and returns its scheme and host lower-cased, with its port
 * and path. The unique_ptr deleter frees the handle on every return, and a text that fails to
 * parse or lacks a scheme or host yields nothing.
 */
#include "platform/net/url_parts.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace net {

namespace {

struct CurlUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Copies the text libcurl allocated and frees it with curl_free; any error or null result becomes
// nothing.
std::optional<std::string> urlPart(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text) return std::nullopt;
  std::string value(text);
  curl_free(text);
  return value;
}

std::string lowerCased(std::string text) {
  // The lambda takes unsigned char, so bytes above 0x7F never reach tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::optional<UrlParts> urlParts(const std::string& url) {
  const std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  const auto scheme = urlPart(handle.get(), CURLUPART_SCHEME);
  const auto host = urlPart(handle.get(), CURLUPART_HOST);
  if (!scheme || !host) return std::nullopt;
  // With CURLU_DEFAULT_PORT, an https URL without a port gets "443"; a port or path libcurl cannot
  // give becomes empty.
  return UrlParts{lowerCased(*scheme), lowerCased(*host),
                  urlPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or(std::string()),
                  urlPart(handle.get(), CURLUPART_PATH).value_or(std::string())};
}

}  // namespace net
