/*
 * Starts the Python blog script as a child process through LineProcess, waits for the first line
 * it prints, and keeps the address and login that line carries as JSON. latestPost then questions
 * the same running process, so it relies on start having launched it. jsonText reads string
 * members out of those replies, and harbourPhoto loads a fixture JPEG for the tests to post.
 */
#include "tests/share/wordpress_peer_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/graphics/image_codecs.h"
#include "share/kit/json_parser.h"

namespace share_test {

namespace {

// Starting the blog takes 10-40 s on a loaded 2-core machine; this is a generous bound.
constexpr double kStartSeconds = 150;

}  // namespace

std::string jsonText(const quilt::JsonValue& object, const char* key) {
  const auto* value = object.find(key);
  // An absent member or a non-text one gives "", so a reply without "url" leaves url empty rather
  // than failing.
  return value && value->asString() ? *value->asString() : std::string();
}

gfx::ImagePtr harbourPhoto() {
  // Binary mode keeps the JPEG bytes unchanged; if the file cannot be read or decoded, the result
  // is nullptr.
  std::ifstream file(std::string(QUILT_FIXTURE_DIR) + "/app/pictures/harbour.jpg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto image = gfx::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return image ? *image : nullptr;
}

int WordpressPeer::start() {
  const std::string script = std::string(QUILT_SOURCE_DIR) + "/tests/share/wordpress/wordpress_peer.py";
  if (!blog.start({"/usr/bin/python3", script, "serve"})) {
    ADD_FAILURE() << "/usr/bin/python3 could not be started";
    return 1;
  }
  // When no line arrives within kStartSeconds, finish collects the exit status; kPeerSkipped (77)
  // is passed on without a failure so the caller can skip.
  const auto line = blog.readLine(kStartSeconds);
  if (!line) {
    const int status = blog.finish();
    if (status == kPeerSkipped) return kPeerSkipped;
    ADD_FAILURE() << "the blog did not start (exit status " << status << ")";
    return 1;
  }
  // The first line must be JSON; anything else is reported word for word.
  const auto started = quilt::JSONValue(*line);
  if (!started) {
    ADD_FAILURE() << "the blog said: " << *line;
    return 1;
  }
  url = jsonText(*started, "url");
  user = jsonText(*started, "user");
  password = jsonText(*started, "password");
  // "seconds" is optional and is only printed.
  if (const auto* seconds = started->find("seconds"))
    std::cout << "the blog started in " << seconds->asText().value_or("?") << " s\n";
  return 0;
}

std::optional<quilt::JsonValue> WordpressPeer::latestPost() {
  // No answer within 60 s gives nullopt with no failure added here; an answer that is not JSON
  // adds a failure and returns the failed parse.
  const auto answer = blog.ask("latest post", 60);
  if (!answer) return std::nullopt;
  auto post = quilt::JSONValue(*answer);
  if (!post) ADD_FAILURE() << "the blog answered: " << *answer;
  return post;
}

}  // namespace share_test
