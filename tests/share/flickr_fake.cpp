#include "tests/share/flickr_fake.h"

#include <algorithm>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/crypto/digest.h"

namespace share_test {

using share_fakes::CannedReply;
using share_fakes::FormFields;
using share_fakes::RecordedRequest;

namespace {

constexpr const char* kHostSettings[] = {quilt::kFlickrAPIHostSetting, quilt::kFlickrWebHostSetting};

std::optional<std::string> field(const FormFields& fields, const std::string& name) {
  return share_fakes::formField(fields, name);
}

}  // namespace

std::string expectedSignature(const FormFields& fields) {
  FormFields signedFields;
  std::copy_if(fields.begin(), fields.end(), std::back_inserter(signedFields),
               [](const auto& each) { return each.first != "api_sig"; });
  std::sort(signedFields.begin(), signedFields.end());
  std::string base = kTestSecret;
  for (const auto& [name, value] : signedFields) base += name + value;
  return crypto::hexString(crypto::md5(crypto::bytesOf(base)));
}

FormFields restParameters(const RecordedRequest& request) {
  return share_fakes::decodeFormURLEncoded(request.query).value_or(FormFields{});
}

FormFields uploadParameters(const RecordedRequest& request) {
  FormFields fields;
  const auto body = share_fakes::decodeMultipart(request.header("Content-Type").value_or(""), request.body);
  if (!body) return fields;
  for (const auto& part : body->parts)
    if (part.fileName.empty()) fields.emplace_back(part.name, part.text());
  return fields;
}

FlickrFake::FlickrFake() : owned_(std::make_unique<share_fakes::FakeService>()), service(*owned_) {
  route();
}

FlickrFake::FlickrFake(share_fakes::FakeService& shared) : service(shared) {
  route();
}

void FlickrFake::route() {
  auto& defaults = core::UserDefaults::standard();
  for (const char* setting : kHostSettings) defaults.set(setting, core::Value(service.baseURL()));
  defaults.set(quilt::kFlickrStaticPhotoHostSetting, core::Value(service.url("/farm{farm}")));
  const std::pair<const char*, const char*> routes[] = {
      {"flickr.auth.getFrob", "frob.xml"},     {"flickr.auth.getToken", "token.xml"},
      {"flickr.auth.checkToken", "token.xml"}, {"flickr.photosets.getList", "photosets.xml"},
      {"flickr.tags.getListUser", "tags.xml"}, {"flickr.groups.pools.getGroups", "groups.xml"},
      {"flickr.photosets.addPhoto", "ok.xml"}, {"flickr.groups.pools.add", "ok.xml"}};
  for (const auto& [method, fixture] : routes)
    service.onFlickrMethod(method, CannedReply::fixture(std::string("share/flickr/") + fixture));
  service.onPath("/services/upload", CannedReply::fixture("share/flickr/upload.xml"));
}

FlickrFake::~FlickrFake() {
  auto& defaults = core::UserDefaults::standard();
  for (const char* setting : kHostSettings) defaults.remove(setting);
  defaults.remove(quilt::kFlickrStaticPhotoHostSetting);
}

std::vector<std::string> FlickrFake::signatureFaults() const {
  std::vector<std::string> faults;
  for (const RecordedRequest& request : service.requests()) {
    FormFields fields;
    if (request.path == "/services/rest/")
      fields = restParameters(request);
    else if (request.path == "/services/upload")
      fields = uploadParameters(request);
    else
      continue;  // pictures of the static host are not signed
    const auto signature = field(fields, "api_sig");
    if (!signature || *signature != expectedSignature(fields))
      faults.push_back(request.target + ": api_sig " + signature.value_or("missing"));
    if (field(fields, "api_key") != kTestAPIKey) faults.push_back(request.target + ": no api_key");
  }
  return faults;
}

std::vector<FormFields> FlickrFake::callsOf(const std::string& method) const {
  std::vector<FormFields> calls;
  for (const RecordedRequest& request : service.requestsTo("flickr:" + method))
    calls.push_back(restParameters(request));
  return calls;
}

std::vector<RecordedRequest> FlickrFake::uploads() const {
  return service.requestsTo("path:/services/upload");
}

}  // namespace share_test
