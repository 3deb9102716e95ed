/*
 * Splits the head at each CRLF, checks that the request line has three parts and each header line
 * a name and colon, and copies the method, target, path, query and headers into a result, or gives
 * nothing at the first malformed part. reasonPhrase supplies the phrase for the status line of an
 * answer.
 */
#include "platform/net/http_request_head.h"

#include <cctype>
#include <vector>

namespace net {

namespace {

// Every CRLF ends a line, so the result is never empty: an empty text gives one empty line, and
// "A\r\n" gives "A" and "".
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

bool isToken(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Rejects space, control bytes, bytes of 127 and above, and separators, so "GET" passes and
    // "GE T" fails.
    if (u <= 32 || u >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

bool hasControl(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // A tab is allowed because header values may hold one; a bare LF left inside a line counts as
    // a control, so the whole head fails.
    if ((u < 32 && c != '\t') || u == 127) return true;
  }
  return false;
}

// A request target is one run of visible characters: no white space of any kind (a tab included, which
// header values may hold) and no control character.
bool isVisible(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u == 127) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<HttpRequestHead> parseRequestHead(std::string_view head) {
  const auto all = lines(head);
  if (all.empty()) return std::nullopt;
  const std::string_view requestLine = all[0];
  const size_t firstSpace = requestLine.find(' ');
  const size_t lastSpace = requestLine.rfind(' ');
  // The method ends at the first space and the version starts after the last, so the target is
  // everything between them; with fewer than two spaces there is no target.
  if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return std::nullopt;
  const std::string_view method = requestLine.substr(0, firstSpace);
  const std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = requestLine.substr(lastSpace + 1);
  // Only targets that start with "/" are taken, so "*" and absolute URLs fail.
  if (!isToken(method) || target.empty() || target[0] != '/' || !isVisible(target) ||
      (version != "HTTP/1.1" && version != "HTTP/1.0"))
    return std::nullopt;

  HttpRequestHead result;
  result.method = method;
  result.target = target;
  const size_t question = target.find('?');
  // With no "?", npos keeps the whole target as the path; "/a?b=1" gives path "/a" and query
  // "b=1".
  result.path = target.substr(0, question);
  if (question != std::string_view::npos) result.query = target.substr(question + 1);
  // Drop a fragment a careless client sent along.
  const size_t hash = result.query.find('#');
  // Only the query is cut here: in "/a#x", which has no "?", the "#x" stays in the path, and
  // target keeps it in either case.
  if (hash != std::string::npos) result.query.resize(hash);

  for (size_t i = 1; i < all.size(); ++i) {
    const std::string_view line = all[i];
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    // The name is everything before the first colon, so a folded line that starts with white space
    // fails the token test.
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon)) || hasControl(line))
      return std::nullopt;
    // Duplicate names are kept in order, and findHeader returns the first.
    result.headers.emplace_back(std::string(line.substr(0, colon)),
                                std::string(trimmed(line.substr(colon + 1))));
  }
  return result;
}

// Codes not listed get "Status", so the status line still has its three parts.
const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Range Not Satisfiable";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Status";
  }
}

}  // namespace net
