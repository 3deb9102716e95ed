#include "tests/share/sample_blog_form.h"

#include <sstream>

#include "platform/net/http_client.h"
#include "share/form/overlay_work.h"
#include "share/services/wordpress.h"

namespace share_test {

// The blog form of the metaWeblog blogs, kept in a table of its own.
quilt::FormLayout SampleBlogForm::blogLayout() {
  return quilt::Wordpress::blogLayout("Wordpress", kTable);
}

SampleBlogForm::SampleBlogForm(const gfx::Rect& frame) : quilt::FormShareView(frame, blogLayout()) {}

int SampleBlogForm::upload(const quilt::FormValues& values) {
  const auto request = photoUploadRequest(values.text("blogurl") + "/post",
                                          {{"title", values.text("title")},
                                           {"description", values.text("description")},
                                           {"tags", values.text("tags")},
                                           {"category", values.text("category")},
                                           {"publish", std::to_string(values.choice("publish"))},
                                           {"user", values.text("user")},
                                           {"password", values.text("password")}},
                                          "media", "Quiltorama_1.jpg", 30);
  const auto reply = net::sendSynchronousRequest(request);
  if (!reply) {
    alertUploadFailure(reply.error().code);
    return quilt::kUploadFailed;
  }
  if (reply->statusCode == 201) return quilt::kUploadCreated;
  if (reply->statusCode == 401) return quilt::kUploadLoginFailed;
  postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
  return quilt::kUploadFailed;
}

void SampleBlogForm::serviceButtonTapped(const std::string& fieldName) {
  showKeyboard(false);
  fitSizeView(false);
  const auto values = setReadyForUpload(true);
  if (!values) return;
  const std::string address = values->text("blogurl") + "/categories";
  std::weak_ptr<SampleBlogForm> weak = std::static_pointer_cast<SampleBlogForm>(self());
  quilt::runUnderOverlay<std::vector<std::string>>(
      self(), quilt::kLoadingLabelKey,
      [address, view = std::static_pointer_cast<SampleBlogForm>(self())] {
        net::HttpRequest request;
        request.url = address;
        request.timeoutSeconds = 30;
        const auto reply = net::sendSynchronousRequest(request);
        std::vector<std::string> names;
        if (!reply || reply->statusCode != 200) {
          view->postAlert("ERROR_FAIL", "ERROR_BLOG_URL_ERROR_MSG");
          return names;
        }
        std::istringstream lines(std::string(reply->body.begin(), reply->body.end()));
        for (std::string line; std::getline(lines, line);)
          if (!line.empty()) names.push_back(line);
        return names;
      },
      [weak, fieldName](std::vector<std::string> names) {
        auto view = weak.lock();
        if (!view) return;
        std::vector<quilt::PickerRow> rows;
        for (auto& name : names) rows.push_back({.text = std::move(name)});
        view->openPicker(fieldName, std::move(rows));
      });
}

}  // namespace share_test
