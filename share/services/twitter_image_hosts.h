// The image hosts a Twitter post carries its collage through: the photo goes to the host chosen, which
// answers the picture's address, and the status then carries the caption and that address. Each host has
// its endpoint, its fields, the node of its reply that holds the address, and the characters the counter
// keeps free for " " and the address. No views: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilt {

inline constexpr const char* kMobyPicture = "mobypicture";
inline constexpr const char* kTwitpic = "twitpic";
inline constexpr const char* kYfrog = "yfrog";
// The host when none is stored or a stored name is none of the three.
inline constexpr const char* kDefaultImageHost = kTwitpic;
inline constexpr const char* kImageHostFileName = "larkstone.jpg";

// What a post gives the host's form: the login, the caption, and (Twitpic only) the signed-in token.
struct ImageHostPost {
  std::string user, password, caption;
  std::string token, tokenSecret;
};

struct ImageHost {
  const char* name;         // "mobypicture", "twitpic", "yfrog"
  int reserve;              // characters the counter keeps free
  const char* rowImage;     // the picker's row art
  const char* hostSetting;  // the API host setting
  const char* path;         // the endpoint on that host
  const char* photoField;   // the image part's name
  const char* replyNode;    // the XPath of the picture's address in the reply
  bool signsInFirst;  // Twitpic: the Twitter sign-in runs before the upload, whose form carries its token

  // The text fields of the upload, in order (the image part follows them).
  std::vector<std::pair<std::string, std::string>> fields(const ImageHostPost& post) const;
};

// The three hosts in the picker's order.
std::span<const ImageHost> imageHosts();
// The host of that name; nothing for any other text.
const ImageHost* imageHostNamed(std::string_view name);
// The counter's reserve for the host shown (0 for any text that names none).
int imageHostReserve(std::string_view name);
// A host name read from the store: one of the three as it is, anything else (the retired hosts among
// them) as the default host.
std::string storedImageHost(std::string_view name);
// The picture's address from the host's reply: the first node's text, nothing when none (or no reply, or
// one that is no whole XML document).
std::optional<std::string> imageHostAddress(const ImageHost& host, std::span<const uint8_t> reply);

}  // namespace quilt
