// The social network's Graph calls the posting view makes, each on a worker: the token check, the user's
// groups (the list, then each group on its own), and the photo posted to the wall or a group as a
// hand-built multipart body. Every token in a query goes through the service's form encoding; requests
// are logged by their address without the query, which holds the token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_types.h"
#include "share/kit/web_error.h"

namespace quilt {

inline constexpr double kFacebookRequestTimeout = 30;

// A posting target: a group of the user's, or the wall (whose id and name are both the localized
// "UPLOAD_MY_WALL").
struct FacebookGroup {
  std::string id;
  std::string name;
  friend bool operator==(const FacebookGroup&, const FacebookGroup&) = default;
};

// --- reading the replies ---

// The "id" (a string or a number, as text) of a reply that is a JSON object without "error": how the
// service answers a photo it took and the user a token belongs to. Nothing for any other reply (an empty
// or cut one, a page that is no JSON, an object without an id).
std::optional<std::string> facebookObjectId(std::string_view reply);
// The group list: for each top-level member whose value is an array, each element's "id", in order
// (elements without a usable id are left out). Nothing for a reply that is no JSON object or names an
// "error": that is no list.
std::optional<std::vector<std::string>> facebookGroupIds(std::string_view reply);
// One group's object: its "id" and "name"; nothing for a reply that is no object or lacks either.
std::optional<FacebookGroup> facebookGroupEntry(std::string_view reply);

// --- the requests ---

// GET of the API host's path with "?access_token=" and the token form-encoded.
net::HttpRequest facebookGraphGet(const std::string& path, const std::string& token);
// The path of a target: "/me/photos" for the wall, else "/<id>/photos" with the id escaped (an id is the
// service's number; nothing in it may move the request to another path).
std::string facebookPhotosPath(const std::optional<std::string>& groupId);
// The photo post: the parts "caption" and "description" ("Quiltorama"), "message", the photo as "media"
// named "media.png" with no type of its own, and the raw token as "access_token", last.
net::HttpRequest facebookPhotoPost(const std::string& path, const std::string& boundary,
                                   const std::string& message, const std::vector<uint8_t>& jpeg,
                                   const std::string& token);

// Sends on the calling worker, logged by its address without the query: the reply when the service
// answered with success (failures are logged by their kind).
WebResult sendFacebookRequest(const net::HttpRequest& request);
// Sends on the calling worker. The token is valid when the service answers with success and names the
// user's id (facebookObjectId).
bool facebookTokenIsValid(const std::string& token);
// The groups of the user, each asked for on its own (a group whose request fails is skipped); nothing
// when the list itself fails.
std::optional<std::vector<FacebookGroup>> fetchFacebookGroups(const std::string& token);
// True when the service took the photo: a success status and the new photo's id (facebookObjectId).
bool sendFacebookPost(const net::HttpRequest& post);

}  // namespace quilt
