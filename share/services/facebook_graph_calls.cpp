/*
 * Builds and sends the social network's graph requests and reads their JSON replies: the token
 * check, the group list with one lookup per group, and the multipart photo post. Every send goes
 * through sendFacebookRequest, which passes the reply through requireSuccessStatus and logs any
 * error. The readers return nullopt for an unparsable reply or one with an "error" member, so
 * callers can tell a failed call from an empty result.
 */
#include "share/services/facebook_graph_calls.h"

#include "foundation/service_endpoints.h"
#include "platform/core/log.h"
#include "share/kit/json_parser.h"
#include "share/kit/multipart_form.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"

namespace quilt {

namespace {

constexpr const char* kPostSource = "Quiltorama";

std::optional<JsonValue> parsed(std::string_view reply) {
  return SBJsonParser().objectWithString(reply);
}

}  // namespace

WebResult sendFacebookRequest(const net::HttpRequest& request) {
  // Only the part before '?' is logged, which keeps the access_token query out of the log; a URL
  // with no '?' is logged whole.
  core::log("url = %s", request.url.substr(0, request.url.find('?')).c_str());
  WebResult reply = requireSuccessStatus(sendWebRequest(request));
  if (!reply)
    core::log("Error = %s %ld %s", webErrorKindName(reply.error().kind), reply.error().httpStatus,
              reply.error().detail.c_str());
  return reply;
}

std::optional<std::string> facebookObjectId(std::string_view reply) {
  const auto value = parsed(reply);
  const JsonObject* object = value ? value->asObject() : nullptr;
  // Examples: {"id":"123"} gives "123"; {"error":{},"id":"1"}, {"id":""} and a reply that is not
  // an object give nullopt.
  if (!object || object->find("error")) return std::nullopt;
  const JsonValue* id = object->find("id");
  const auto text = id ? id->asText() : std::nullopt;
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::optional<std::vector<std::string>> facebookGroupIds(std::string_view reply) {
  const auto value = parsed(reply);
  const JsonObject* object = value ? value->asObject() : nullptr;
  // nullopt marks a bad reply; a reply with no arrays gives an empty list, meaning there are no
  // groups.
  if (!object || object->find("error")) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& [name, member] : *object) {
    const JsonArray* groups = member.asArray();
    if (!groups) continue;
    for (const JsonValue& group : *groups) {
      const JsonValue* id = group.find("id");
      const auto text = id ? id->asText() : std::nullopt;
      // Elements without a usable id are skipped rather than failing the list.
      if (text && !text->empty()) ids.push_back(*text);
    }
  }
  return ids;
}

std::optional<FacebookGroup> facebookGroupEntry(std::string_view reply) {
  const auto value = parsed(reply);
  if (!value || !value->asObject()) return std::nullopt;
  const JsonValue* id = value->find("id");
  const JsonValue* name = value->find("name");
  const auto idText = id ? id->asText() : std::nullopt;
  const auto nameText = name ? name->asText() : std::nullopt;
  // Both fields must read as text, or the group is dropped.
  if (!idText || !nameText) return std::nullopt;
  return FacebookGroup{*idText, *nameText};
}

net::HttpRequest facebookGraphGet(const std::string& path, const std::string& token) {
  net::HttpRequest request;
  // The token is form-encoded into the query opened here, so any later parameter must join with
  // '&'.
  request.url = serviceEndpoint(kFacebookAPIHostSetting, path) + "?access_token=" + form_data_encode(token);
  request.timeoutSeconds = kFacebookRequestTimeout;
  return request;
}

std::string facebookPhotosPath(const std::optional<std::string>& groupId) {
  if (!groupId) return "/me/photos";
  // Appended rather than "/" + text: GCC 12 warns falsely (-Wrestrict) about the latter when optimising.
  return std::string("/").append(encode_url(*groupId)).append("/photos");
}

net::HttpRequest facebookPhotoPost(const std::string& path, const std::string& boundary,
                                   const std::string& message, const std::vector<uint8_t>& jpeg,
                                   const std::string& token) {
  MultipartForm form(boundary);
  const auto textPart = [&form](const std::string& name, const std::string& value) {
    form.addPart({"Content-Disposition: form-data; name=\"" + name + "\""},
                 std::vector<uint8_t>(value.begin(), value.end()));
  };
  textPart("caption", kPostSource);
  textPart("description", kPostSource);
  textPart("message", message);
  // The service reads the photo by its bytes: the part names no type, and its name says PNG.
  form.addPart({"Content-Disposition: form-data; name=\"media\"; filename=\"media.png\""}, jpeg);
  // The token goes as the last form part, so the post's URL carries no query.
  textPart("access_token", token);
  net::HttpRequest request;
  request.method = "POST";
  request.url = serviceEndpoint(kFacebookAPIHostSetting, path);
  request.timeoutSeconds = kFacebookRequestTimeout;
  request.body = form.body();
  request.headers.emplace_back("Content-Type", form.contentType());
  // The length is taken from the finished body, after every part has been added.
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

bool facebookTokenIsValid(const std::string& token) {
  const WebResult reply = sendFacebookRequest(facebookGraphGet("/me", token));
  // The token is valid only when "/me" answers with a success status and an object that has a
  // non-empty id and no error.
  return reply && facebookObjectId(reply->bodyText());
}

std::optional<std::vector<FacebookGroup>> fetchFacebookGroups(const std::string& token) {
  const WebResult list = sendFacebookRequest(facebookGraphGet("/me/groups", token));
  // Only a failed list fails the whole fetch.
  if (!list) return std::nullopt;
  const auto ids = facebookGroupIds(list->bodyText());
  if (!ids) {
    core::log("facebook: the group list is no list of the service");
    return std::nullopt;
  }
  std::vector<FacebookGroup> groups;
  for (const std::string& id : *ids) {
    // One request per group id, in list order. A failed lookup drops just that group, its error
    // already logged by sendFacebookRequest.
    const WebResult one =
        sendFacebookRequest(facebookGraphGet(std::string("/").append(encode_url(id)), token));
    if (!one) continue;
    if (auto group = facebookGroupEntry(one->bodyText()))
      groups.push_back(std::move(*group));
    else
      core::log("facebook: group %s has no id and name", id.c_str());
  }
  return groups;
}

bool sendFacebookPost(const net::HttpRequest& post) {
  const WebResult reply = sendFacebookRequest(post);
  if (reply) core::log("Response = %ld, %zu bytes", reply->statusCode, reply->body.size());
  // A success status alone is not enough: the body must also give the new object's id.
  return reply && facebookObjectId(reply->bodyText());
}

}  // namespace quilt
