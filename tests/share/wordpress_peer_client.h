// The test side of the private WordPress (tests/share/wordpress/wordpress_peer.py "serve"): starting it
// (or learning that its packages are missing), its address and login, and its answers as JSON.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "share/kit/json_value.h"
#include "tests/share/line_process.h"

namespace share_test {

// The exit status of a peer whose packages are not installed (scripts/setup installs them).
inline constexpr int kPeerSkipped = 77;

// The text of the object's member ("" when it is missing or no text).
std::string jsonText(const quilt::JsonValue& object, const char* key);

// The harbour picture of the fixtures: a photo of the size blogs are sent.
gfx::ImagePtr harbourPhoto();

struct WordpressPeer {
  LineProcess blog;
  std::string url, user, password;

  // Starts the blog: 0, or kPeerSkipped where its packages are missing, or 1 (with the failure added).
  int start();
  // The newest post as the blog's own XML-RPC gives it back (see wordpress_peer.py).
  std::optional<quilt::JsonValue> latestPost();
};

}  // namespace share_test
