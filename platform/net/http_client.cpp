/*
 * Sends HTTP requests with libcurl and returns replies, errors and cookie-store access to the rest
 * of the program. perform() runs on a worker thread, either in sendSynchronousRequest() or on a
 * detached thread for HttpConnection. It sends one exchange at a time and follows each redirect
 * itself after checking it with redirectedRequest(). Each exchange runs an easy handle on the
 * transfer's multi handle. The handle polls in one-second steps and stops early when
 * Transfer::cancel() sets the flag and wakes the poll. All handles share one cookie store, guarded
 * by one mutex per kind of shared data. HttpConnection delivers body chunks and the final result
 * on the main run loop, through weak pointers so that nothing is delivered to a connection that is
 * gone.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/net/cookie_lines.h"
#include "platform/net/http_redirect.h"

namespace net {

namespace {

// --- the library and the shared cookie store ---

std::array<std::mutex, CURL_LOCK_DATA_LAST> gShareLocks;

// libcurl calls this around every access to shared data, from whichever thread runs a transfer;
// the array is indexed by the kind of data.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*) {
  gShareLocks[data].lock();
}
void unlockShare(CURL*, curl_lock_data data, void*) {
  gShareLocks[data].unlock();
}

// One cookie store for the run, as the phone had one per application. Made once, never freed.
CURLSH* sharedCookies() {
  // A function-local static, so the lambda runs only once, even when several threads make their
  // first call at the same time.
  static CURLSH* share = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLSH* s = curl_share_init();
    curl_share_setopt(s, CURLSHOPT_LOCKFUNC, &lockShare);
    curl_share_setopt(s, CURLSHOPT_UNLOCKFUNC, &unlockShare);
    curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    return s;
  }();
  return share;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListDeleter>;

// The scheme and host of a URL for log lines: never its path or query, which may carry tokens.
std::string logName(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "(not a URL)";
  const size_t hostEnd = url.find_first_of("/?#", scheme + 3);
  std::string name = url.substr(0, hostEnd);
  const size_t at = name.find('@', scheme + 3);  // user information
  if (at != std::string::npos) name = name.substr(0, scheme + 3) + name.substr(at + 1);
  return name;
}

// The cancelled and too-large flags take priority over the curl code. Aborting from the write or
// progress callback surfaces as a generic curl failure, and that code alone would hide the reason.
HttpError errorFor(CURLcode code, long osErrno, bool tooLarge, bool cancelled) {
  auto error = [&](int number) { return HttpError{number, curl_easy_strerror(code)}; };
  if (cancelled) return HttpError{kHttpErrorCancelled, "cancelled"};
  if (tooLarge) return HttpError{kHttpErrorResponseTooLarge, "reply too large"};
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return error(kHttpErrorTimedOut);
    case CURLE_COULDNT_RESOLVE_HOST:
      return error(kHttpErrorCannotFindHost);
    case CURLE_COULDNT_CONNECT:
      // A network that cannot be reached at all counts as being offline; every other connect
      // failure counts as this host being unreachable.
      return error(osErrno == ENETUNREACH ? kHttpErrorNotConnectedToInternet : kHttpErrorCannotConnectToHost);
    case CURLE_URL_MALFORMAT:
      return error(kHttpErrorBadURL);
    case CURLE_UNSUPPORTED_PROTOCOL:
      return error(kHttpErrorUnsupportedURL);
    case CURLE_TOO_MANY_REDIRECTS:
      return error(kHttpErrorTooManyRedirects);
    case CURLE_PEER_FAILED_VERIFICATION:
      return error(kHttpErrorServerCertificateUntrusted);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return error(kHttpErrorSecureConnectionFailed);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return error(kHttpErrorConnectionLost);
    case CURLE_WEIRD_SERVER_REPLY:
      return error(kHttpErrorBadServerResponse);
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpError{kHttpErrorCancelled, "cancelled"};
    default:
      return error(kHttpErrorUnknown);
  }
}

// Carriage returns or line feeds in a header would end its line and start another header, so
// perform() refuses such requests.
bool holdsLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

// --- one transfer ---

struct HttpConnection::Transfer {
  Transfer() : multi(curl_multi_init()) {}
  ~Transfer() { curl_multi_cleanup(multi); }
  // Setting the flag stops the next callback and the exchange loop. The wakeup makes a poll that
  // is waiting return at once instead of after its full second.
  void cancel() {
    cancelled = true;
    curl_multi_wakeup(multi);
  }

  // One multi handle per transfer, so a wakeup reaches only this transfer's poll.
  CURLM* const multi;
  std::atomic<bool> cancelled{false};
};

namespace {

using Clock = std::chrono::steady_clock;
using ChunkTaker = std::function<void(std::span<const uint8_t>)>;

// What one exchange (one request and its reply; a redirect is a second exchange) gathers.
struct Receiver {
  const HttpRequest* request;
  CURL* easy;
  ChunkTaker onChunk;  // null: keep the body in the reply
  HttpResponse response;
  size_t received = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancelled = nullptr;
  std::optional<bool> holdBody;  // decided at the body's first bytes
};

bool isRedirectStatus(long status) {
  return status >= 300 && status <= 399;
}

// The body of a redirect that may be followed is kept back: the taker only sees the body of the reply
// the call ends with.
bool holdsBody(Receiver& receiver) {
  if (!receiver.holdBody) {
    long status = 0;
    curl_easy_getinfo(receiver.easy, CURLINFO_RESPONSE_CODE, &status);
    // Decided at the first body bytes, when the status and headers are known. The body is held
    // when there is no taker at all, or when the reply is a redirect with a Location that may be
    // followed.
    receiver.holdBody = !receiver.onChunk || (receiver.request->followRedirects && isRedirectStatus(status) &&
                                              receiver.response.header("Location"));
  }
  return *receiver.holdBody;
}

size_t writeBody(char* data, size_t size, size_t count, void* context) {
  auto& receiver = *static_cast<Receiver*>(context);
  const size_t bytes = size * count;
  // The limit covers every byte of this exchange, whether held or passed on. With a limit of 1000
  // and 900 received, a chunk of 200 would make 1100, so the transfer is aborted.
  if (receiver.received + bytes > receiver.request->maxResponseBytes) {
    receiver.tooLarge = true;
    // Returning fewer bytes than libcurl handed over makes it abort the transfer; tooLarge then
    // lets errorFor() name the reason.
    return 0;  // ends the transfer
  }
  receiver.received += bytes;
  const auto* first = reinterpret_cast<const uint8_t*>(data);
  if (holdsBody(receiver))
    receiver.response.body.insert(receiver.response.body.end(), first, first + bytes);
  else
    receiver.onChunk({first, bytes});
  return bytes;
}

size_t writeHeader(char* data, size_t size, size_t count, void* context) {
  auto& headers = static_cast<Receiver*>(context)->response.headers;
  const size_t bytes = size * count;
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Each status line starts a new reply (an interim 100 Continue comes before the real one).
  if (line.rfind("HTTP/", 0) == 0) {
    // Only the headers of the final reply remain.
    headers.clear();
    return bytes;
  }
  const size_t colon = line.find(':');
  // Lines without a colon are skipped, including the blank line that ends the headers.
  if (colon == std::string::npos) return bytes;
  std::string value = line.substr(colon + 1);
  const size_t start = value.find_first_not_of(" \t");
  // Leading spaces and tabs are trimmed; trailing ones other than CR and LF stay.
  value = start == std::string::npos ? std::string() : value.substr(start);
  headers.emplace_back(line.substr(0, colon), value);
  return bytes;
}

int checkCancelled(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<Receiver*>(context)->cancelled;
  // A non-zero return makes libcurl abort the transfer. The flag is also checked again after the
  // loop, so a cancel is reported as cancelled.
  return cancelled && cancelled->load() ? 1 : 0;
}

// Far beyond any call, and small enough for every clock's and library's count of milliseconds.
constexpr double kLongestWaitSeconds = 1e6;

// Never less than 1 ms. libcurl reads 0 as no limit, so a deadline that has already passed would
// otherwise lift the limit instead of ending the transfer at once.
long milliseconds(Clock::duration duration) {
  return std::max(1L,
                  static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()));
}

// The reply of one exchange, and where it redirects to (empty for no redirect).
struct Exchanged {
  HttpResponse response;
  std::string location;
};

// Sends one request and waits for its reply, redirects not followed, until the deadline at the latest.
tl::expected<Exchanged, HttpError> exchange(const HttpRequest& request, HttpConnection::Transfer& transfer,
                                            const ChunkTaker& onChunk, Clock::time_point deadline) {
  Easy easy(curl_easy_init());
  if (!easy) return tl::unexpected(HttpError{kHttpErrorUnknown, "no transfer handle"});
  CURL* e = easy.get();
  // Each exchange gets a fresh Receiver, so the byte count and headers start empty every time.
  Receiver receiver{&request, e, onChunk, {}, 0, false, &transfer.cancelled, std::nullopt};

  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // each redirect is judged here (http_redirect.h)
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");  // a loopback peer is never proxied
  // An empty string makes libcurl advertise the encodings it supports and decode the reply, so the
  // body arrives already decoded.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_SHARE, sharedCookies());
  curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // cookies on, kept in the shared store only

  // The idle time-out bounds the connection and any stretch without progress; the deadline the whole.
  const double idle = std::min(idleTimeoutSeconds(request), kLongestWaitSeconds);
  const long left = milliseconds(deadline - Clock::now());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(std::lround(idle * 1000), left));
  // Under 1 byte per second for `idle` seconds aborts the transfer, so a stalled peer is dropped.
  // The max keeps the time at least 1, since 0 would turn the check off.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(idle)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, left);

  if (request.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else {
    // POST needs no custom method, because setting the body fields below already makes the request
    // a POST.
    if (request.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "HEAD") curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  }
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // libcurl does not copy this body, so the request must outlive the transfer, which it does
    // within this call. An empty body still gets a non-null pointer, so a zero-length body is
    // sent.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                     request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
  }

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  headers = curl_slist_append(headers, "Expect:");  // send bodies at once, without waiting for 100 Continue
  // Frees the header list when the function returns, after the handle that uses it has been
  // removed from the multi handle.
  const List headerList(headers);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());

  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &receiver);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &writeHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &receiver);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &checkCancelled);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &receiver);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

  CURLcode code = CURLE_OK;
  curl_multi_add_handle(transfer.multi, e);
  // Each pass lets libcurl make progress, then waits up to one second for activity or a wakeup
  // before testing the cancel flag again.
  for (int running = 1; running && !transfer.cancelled;) {
    if (curl_multi_perform(transfer.multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (running) curl_multi_poll(transfer.multi, nullptr, 0, 1000, nullptr);
  }
  int pending = 0;
  // The finished handle's own result is the only place its curl code appears; if the loop ended
  // through a cancel, code is still OK and the flag decides instead.
  while (CURLMsg* message = curl_multi_info_read(transfer.multi, &pending)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == e) code = message->data.result;
  }
  // The handle must leave the multi handle before the Easy destructor cleans it up.
  curl_multi_remove_handle(transfer.multi, e);

  long osErrno = 0;
  curl_easy_getinfo(e, CURLINFO_OS_ERRNO, &osErrno);
  if (code != CURLE_OK || transfer.cancelled)
    return tl::unexpected(errorFor(code, osErrno, receiver.tooLarge, transfer.cancelled));
  Exchanged exchanged;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &receiver.response.statusCode);
  char* effective = nullptr;
  curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &effective);
  receiver.response.url = effective ? effective : request.url;
  char* location = nullptr;
  // Gives the Location target resolved against this request's URL, even though libcurl does not
  // follow it.
  curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
  if (location) exchanged.location = location;
  exchanged.response = std::move(receiver.response);
  return exchanged;
}

HttpResult perform(const HttpRequest& request, HttpConnection::Transfer& transfer,
                   const ChunkTaker& onChunk) {
  // Checked once, before anything is sent; an empty header name is refused as well.
  for (const auto& [name, value] : request.headers) {
    if (holdsLineBreak(name) || holdsLineBreak(value) || name.empty())
      return tl::unexpected(HttpError{kHttpErrorBadURL, "a request header holds a line break"});
  }
  // Logs every failure except a cancel, using only the scheme and host.
  const auto fail = [&](const HttpError& error) -> HttpResult {
    if (error.code != kHttpErrorCancelled)
      core::log("HTTP %s %s failed: %d %s", request.method.c_str(), logName(request.url).c_str(), error.code,
                error.message.c_str());
    return tl::unexpected(error);
  };
  const double seconds = std::min(overallDeadlineSeconds(request), kLongestWaitSeconds);
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const HttpRequest* sent = &request;  // the request itself, then each redirect's
  std::optional<HttpRequest> redirected;
  // Example: with kMaxRedirects at N, the request and N followed redirects are sent; if the last
  // reply redirects again, the call fails.
  for (int redirects = 0;; ++redirects) {
    // One deadline covers the whole chain: each exchange gets only the time left, and an exchange
    // is never started after the deadline.
    if (Clock::now() >= deadline) return fail(HttpError{kHttpErrorTimedOut, "the call's deadline passed"});
    auto exchanged = exchange(*sent, transfer, onChunk, deadline);
    if (!exchanged) return fail(exchanged.error());
    HttpResponse& response = exchanged->response;
    std::optional<HttpRequest> next;
    if (request.followRedirects && !exchanged->location.empty()) {
      // Built from the request just sent, so a redirect chain carries each step's changes forward.
      // Cookies set by a redirect reply reach the next exchange through the shared store.
      next = redirectedRequest(*sent, response.statusCode, exchanged->location);
      if (!next)
        core::log("HTTP %s %s: redirect %ld to %s not followed", sent->method.c_str(),
                  logName(sent->url).c_str(), response.statusCode, logName(exchanged->location).c_str());
    }
    if (!next) {
      // A redirect kept back is the reply after all: its body goes to the taker like any other.
      if (onChunk && !response.body.empty()) {
        // A held body reaches the taker in one chunk, and the reply passed to didFinish then has
        // no body.
        onChunk(response.body);
        response.body.clear();
      }
      return std::move(response);
    }
    if (redirects == kMaxRedirects)
      return fail(
          HttpError{kHttpErrorTooManyRedirects, "more than " + std::to_string(kMaxRedirects) + " redirects"});
    // next was built from *sent before this assignment replaces the request sent points to.
    redirected = std::move(next);
    sent = &*redirected;
  }
}

}  // namespace

HttpResult sendSynchronousRequest(const HttpRequest& request) {
  // The call blocks until the reply, the deadline or a failure, so it is refused on the main
  // thread, where it would stall the run loop.
  if (core::RunLoop::main().isMainThread()) {
    core::log("HTTP %s %s refused: synchronous request on the main thread", request.method.c_str(),
              logName(request.url).c_str());
    return tl::unexpected(HttpError{kHttpErrorOnMainThread, "synchronous request on the main thread"});
  }
  // Nothing else holds this transfer, so it cannot be cancelled.
  HttpConnection::Transfer transfer;
  return perform(request, transfer, nullptr);
}

// --- cookies ---

namespace {

std::mutex gCookieEditMutex;  // one edit of the store's list at a time

// Reads the shared store through a throwaway handle. The empty cookie file turns on the cookie
// engine without reading a file, and the list comes back in Netscape format.
std::vector<std::string> cookieLines() {
  std::vector<std::string> lines;
  Easy easy(curl_easy_init());
  curl_easy_setopt(easy.get(), CURLOPT_SHARE, sharedCookies());
  curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, "");
  curl_slist* list = nullptr;
  curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &list);
  for (curl_slist* item = list; item; item = item->next) lines.emplace_back(item->data);
  curl_slist_free_all(list);
  return lines;
}

}  // namespace

// The store cannot remove single cookies here, so the edit reads every line, clears the store and
// adds back each line that does not match the URL. The mutex keeps two such edits from
// interleaving.
void deleteCookiesForURL(const std::string& url) {
  const auto target = CookieTarget::fromURL(url);
  if (!target) return;
  std::lock_guard lock(gCookieEditMutex);
  const auto lines = cookieLines();
  Easy easy(curl_easy_init());
  curl_easy_setopt(easy.get(), CURLOPT_SHARE, sharedCookies());
  curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, "ALL");
  for (const std::string& line : lines) {
    if (!cookieLineMatches(line, *target)) curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.c_str());
  }
}

// Reads the store without the edit mutex. An unusable URL gives an empty list.
std::vector<std::string> cookieNamesForURL(const std::string& url) {
  std::vector<std::string> names;
  const auto target = CookieTarget::fromURL(url);
  if (!target) return names;
  for (const std::string& line : cookieLines()) {
    if (cookieLineMatches(line, *target)) names.push_back(cookieLineName(line));
  }
  return names;
}

// --- asynchronous connections ---

std::shared_ptr<HttpConnection> HttpConnection::start(HttpRequest request, Handlers handlers) {
  // The thread and the connection share the transfer, so the multi handle stays valid for the
  // thread even after the connection is destroyed.
  auto transfer = std::make_shared<Transfer>();
  std::shared_ptr<HttpConnection> connection(new HttpConnection(std::move(handlers), transfer));
  std::weak_ptr<HttpConnection> weak = connection;
  core::detachThread("http connection", [weak, transfer, request = std::move(request)] {
    auto& loop = core::RunLoop::main();
    // Each chunk is copied, because libcurl's buffer is valid only during its callback. Delivery
    // happens on the main loop and is skipped once the connection has been released.
    auto onChunk = [&loop, weak](std::span<const uint8_t> chunk) {
      loop.post([weak, bytes = std::vector<uint8_t>(chunk.begin(), chunk.end())] {
        if (auto c = weak.lock()) c->deliverChunk(bytes);
      });
    };
    HttpResult reply = perform(request, *transfer, onChunk);
    loop.post([weak, reply = std::move(reply)] {
      if (auto c = weak.lock()) c->deliverEnd(reply);
    });
  });
  return connection;
}

HttpConnection::HttpConnection(Handlers handlers, std::shared_ptr<Transfer> transfer)
    : handlers_(std::move(handlers)), transfer_(std::move(transfer)) {}

// Releasing the connection cancels the transfer, so the detached thread stops soon; any results
// still posted find no connection.
HttpConnection::~HttpConnection() {
  transfer_->cancel();
}

void HttpConnection::cancel() {
  transfer_->cancel();
}

void HttpConnection::deliverChunk(std::span<const uint8_t> chunk) {
  // Chunks that arrive after a cancel or after the end are dropped.
  if (transfer_->cancelled || finished_ || !handlers_.didReceiveData) return;
  handlers_.didReceiveData(chunk);
}

void HttpConnection::deliverEnd(const HttpResult& reply) {
  if (transfer_->cancelled || finished_) return;
  // Set before the handler runs, so a second end or a late chunk never reaches the handlers.
  finished_ = true;
  if (handlers_.didFinish) handlers_.didFinish(reply);
}

}  // namespace net
