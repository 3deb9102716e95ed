/*
 * Drives a Python OAuth provider as a child process that talks one JSON line at a time. start
 * launches the script, waits for a first line carrying the provider's HTTP address and keeps it in
 * url, so it must succeed before anything else is called. Every later request is built as a JSON
 * object and passed through ask, which writes it and reads one answer. ask records a test failure
 * for a missing, unreadable or "error" answer, but still hands back whatever it parsed. handOn is
 * separate: it relays a request the loopback fake received to the provider over HTTP and copies
 * the answer back.
 */
#include "tests/share/oauth_provider_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/net/http_client.h"
#include "share/kit/base64.h"
#include "share/kit/json_parser.h"
#include "share/kit/json_writer.h"

namespace share_test {

namespace {

// Waiting limits: the first line may take up to a minute, and each later answer up to thirty
// seconds.
constexpr double kStartSeconds = 60;
constexpr double kAnswerSeconds = 30;

// Gives an empty string when the key is missing or not a string, so callers treat absent and empty
// alike; authorize, for one, returns nothing for an empty location.
std::string textOf(const quilt::JsonValue& object, const char* key) {
  const auto* value = object.find(key);
  return value && value->asString() ? *value->asString() : std::string();
}

// False when the key is missing or not a boolean, so a malformed verdict counts as invalid.
bool flagOf(const quilt::JsonValue& object, const char* key) {
  const auto* value = object.find(key);
  return value && value->asBool().value_or(false);
}

}  // namespace

int OAuthProvider::start() {
  const std::string script = std::string(QUILT_SOURCE_DIR) + "/tests/share/oauth_provider/oauth_provider.py";
  // The interpreter itself could not be launched, which is a failure and not a skip.
  if (!process.start({"/usr/bin/python3", script, "serve"})) {
    ADD_FAILURE() << "/usr/bin/python3 could not be started";
    return 1;
  }
  // No line means the script exited or the wait ran out. finish yields its exit status, and 77
  // marks missing packages.
  const auto line = process.readLine(kStartSeconds);
  if (!line) {
    const int status = process.finish();
    // The skip status is passed up without adding a failure, so the fixture can skip the test
    // instead.
    if (status == kProviderSkipped) return kProviderSkipped;
    ADD_FAILURE() << "the OAuth provider did not start (exit status " << status << ")";
    return 1;
  }
  // The first line must be JSON with a non-empty "url". Anything else, such as an error trace, is
  // reported as it was read.
  const auto started = quilt::JSONValue(*line);
  url = started ? textOf(*started, "url") : std::string();
  if (url.empty()) {
    ADD_FAILURE() << "the OAuth provider said: " << *line;
    return 1;
  }
  return 0;
}

std::optional<quilt::JsonValue> OAuthProvider::ask(const quilt::JsonValue& command) {
  // A command that cannot be written as JSON is dropped with no failure and no answer.
  const auto line = quilt::JSONRepresentation(command);
  if (!line) return std::nullopt;
  const auto answer = process.ask(*line, kAnswerSeconds);
  if (!answer) {
    ADD_FAILURE() << "the OAuth provider did not answer " << *line;
    return std::nullopt;
  }
  auto reply = quilt::JSONValue(*answer);
  // The failure is added, but the parsed reply is still returned, so callers read whatever "valid"
  // or "reason" it holds.
  if (!reply || reply->find("error")) ADD_FAILURE() << "the OAuth provider answered: " << *answer;
  return reply;
}

void OAuthProvider::addClient(const std::string& key, const std::string& secret) {
  quilt::JsonObject command;
  command.set("command", "client");
  command.set("key", key);
  command.set("secret", secret);
  ask(quilt::JsonValue(std::move(command)));
}

void OAuthProvider::endSecretsWith(const std::string& ending) {
  endIssuedWith("secret ending", ending);
}

void OAuthProvider::endAccessTokensWith(const std::string& ending) {
  endIssuedWith("token ending", ending);
}

// Shared by both ending setters; `what` is the command name the script switches on.
void OAuthProvider::endIssuedWith(const char* what, const std::string& ending) {
  quilt::JsonObject command;
  command.set("command", what);
  command.set("ending", ending);
  ask(quilt::JsonValue(std::move(command)));
}

std::optional<std::string> OAuthProvider::authorize(const std::string& authorizeURL,
                                                    const std::string& callback) {
  quilt::JsonObject command;
  command.set("command", "browse");
  command.set("url", authorizeURL);
  command.set("callback", callback);
  const auto reply = ask(quilt::JsonValue(std::move(command)));
  if (!reply) return std::nullopt;
  // No "location" means the provider did not redirect, for example for a token it never issued,
  // and the caller gets nothing.
  const std::string location = textOf(*reply, "location");
  if (location.empty()) return std::nullopt;
  return location;
}

quilt::JsonObject OAuthProvider::requestCommand(const char* name, const share_fakes::RecordedRequest& request,
                                                const std::string& signedURL) {
  quilt::JsonObject headers;
  for (const auto& [header, value] : request.headers) headers.set(header, value);
  quilt::JsonObject command;
  command.set("command", name);
  command.set("method", request.method);
  command.set("url", signedURL);
  command.set("headers", quilt::JsonValue(std::move(headers)));
  // The body goes base64-encoded, so arbitrary bytes survive inside a JSON string.
  command.set("body", quilt::base64EncodingWithLineLength(request.body, 0));
  return command;
}

OAuthProvider::Verdict OAuthProvider::verify(const char* mode, const share_fakes::RecordedRequest& request,
                                             const std::string& signedURL) {
  quilt::JsonObject command = requestCommand("verify", request, signedURL);
  command.set("mode", mode);
  const auto reply = ask(quilt::JsonValue(std::move(command)));
  // A missing answer becomes an invalid verdict whose reason, "no answer", differs from any
  // refusal the provider gives.
  if (!reply) return {false, "no answer"};
  return {flagOf(*reply, "valid"), textOf(*reply, "reason")};
}

OAuthProvider::Verdict OAuthProvider::verifyResource(const share_fakes::RecordedRequest& request,
                                                     const std::string& signedURL) {
  return verify("resource", request, signedURL);
}

OAuthProvider::Verdict OAuthProvider::verifySignatureOnly(const share_fakes::RecordedRequest& request,
                                                          const std::string& signedURL) {
  return verify("signature_only", request, signedURL);
}

OAuthProvider::XAuthAnswer OAuthProvider::xAuthAccessToken(const share_fakes::RecordedRequest& request,
                                                           const std::string& signedURL,
                                                           const std::string& user,
                                                           const std::string& password) {
  quilt::JsonObject command = requestCommand("xauth", request, signedURL);
  command.set("user", user);
  command.set("password", password);
  const auto reply = ask(quilt::JsonValue(std::move(command)));
  // As in verify, no answer means an invalid verdict and an empty form reply.
  if (!reply) return {{false, "no answer"}, ""};
  return {{flagOf(*reply, "valid"), textOf(*reply, "reason")}, textOf(*reply, "reply")};
}

bool OAuthProvider::issuedBearerToken(const std::string& token) {
  quilt::JsonObject command;
  command.set("command", "bearer");
  command.set("token", token);
  const auto reply = ask(quilt::JsonValue(std::move(command)));
  // False both for a token the provider never issued and for no answer at all.
  return reply && flagOf(*reply, "valid");
}

share_fakes::CannedReply handOn(const OAuthProvider& provider, const share_fakes::RecordedRequest& request,
                                const std::string& path) {
  net::HttpRequest forwarded;
  forwarded.method = request.method;
  // With path empty the request's own target is kept, as in url + "/a?b=1". With path
  // "/oauth/access_token" and query "b=1", the result is url + "/oauth/access_token?b=1".
  forwarded.url = provider.url +
                  (path.empty() ? request.target : path + (request.query.empty() ? "" : "?" + request.query));
  forwarded.headers = request.headers;
  forwarded.body = request.body;
  // Redirects are not followed, so a 302 and its Location reach the fake's caller unchanged.
  forwarded.followRedirects = false;
  // Starts as an error and is overwritten only if the worker's request returns.
  net::HttpResult reply = tl::unexpected(net::HttpError{});
  // The HTTP client keeps off the main thread, which serves the fake; the provider needs neither.
  std::thread([&] { reply = net::sendSynchronousRequest(forwarded); }).join();
  // A provider that did not answer shows up as 502 from the fake.
  if (!reply) return share_fakes::CannedReply::text(502, "the provider did not answer");
  share_fakes::CannedReply answer =
      share_fakes::CannedReply::text(static_cast<int>(reply->statusCode), reply->bodyText(),
                                     net::findHeader(reply->headers, "Content-Type").value_or("text/plain"));
  // Besides the status, body and Content-Type, only Location is carried over.
  if (const auto location = net::findHeader(reply->headers, "Location"))
    answer.headers.emplace_back("Location", *location);
  return answer;
}

}  // namespace share_test
