#include "tests/share/sample_blog_form.h"

#include <sstream>

#include "platform/net/http_client.h"
#include "share/form/overlay_work.h"

namespace share_test {

using quilt::FormField;
using quilt::FormFieldKind;

quilt::FormLayout SampleBlogForm::blogLayout() {
  quilt::FormLayout layout;
  layout.background = "Wordpress";
  layout.table = kTable;
  const auto row = [](double y, double height = 30) { return gfx::Rect(100, y, 195, height); };
  const auto caption = [](double y) { return gfx::Rect(25, y, 72, 30); };
  layout.fields = {
      {.name = "title",
       .labelKey = "FLICKR_TITLE",
       .labelFrame = caption(80),
       .frame = row(80),
       .placeholderKey = "FLICKR_INPUT_TITLE",
       .keyboard = ui::KeyboardType::ASCIICapable,
       .checkCode = quilt::kFormTitleMissing,
       .alertKey = "FLICKR_INPUT_TITLE",
       .sleeps = false},
      {.kind = FormFieldKind::TextView,
       .name = "description",
       .labelKey = "FLICKR_DESCRIPTION",
       .labelFrame = caption(115),
       .frame = gfx::Rect(100, 115, 165, 90),
       .initialText = "Created with Quiltorama."},
      {.name = "tags",
       .labelKey = "FLICKR_TAGS",
       .labelFrame = caption(210),
       .frame = row(210),
       .placeholderKey = "ADD_TAG",
       .keyboard = ui::KeyboardType::ASCIICapable},
      {.kind = FormFieldKind::LabelButton,
       .name = "category",
       .labelKey = "CATEGORY",
       .labelFrame = caption(245),
       .frame = gfx::Rect(100, 245, 165, 30),
       .secondFrame = gfx::Rect(268, 245, 30, 30)},
      {.kind = FormFieldKind::RadioPair,
       .name = "publish",
       .labelKey = "PUBLISH",
       .labelFrame = caption(280),
       .frame = gfx::Rect(100, 284, 22, 22),
       .secondFrame = gfx::Rect(190, 284, 22, 22),
       .choiceKeys = {"BLOG_PRIVACY_PUBLIC", "BLOG_PRIVACY_PRIVATE"},
       .sleeps = false},
      {.name = "user",
       .labelKey = "USERNAME",
       .labelFrame = caption(315),
       .twoLineLabel = true,
       .frame = row(315),
       .placeholderKey = "ENTER_USER",
       .keyboard = ui::KeyboardType::EmailAddress,
       .storeKey = "id",
       .loginField = true,
       .returnGoesTo = "password",
       .checkCode = quilt::kFormUserMissing,
       .alertKey = "ENTER_USERNAME"},
      {.kind = FormFieldKind::SecureField,
       .name = "password",
       .labelKey = "PASSWORD",
       .labelFrame = caption(350),
       .twoLineLabel = true,
       .frame = row(350),
       .placeholderKey = "ENTER_PASSWORD",
       .storeKey = "pass",
       .enciphered = true,
       .loginField = true,
       .checkCode = quilt::kFormPasswordMissing,
       .alertKey = "ENTER_PASSWORD"},
      {.name = "blogurl",
       .labelKey = "BLOG_URL",
       .labelFrame = caption(385),
       .frame = row(385),
       .placeholderKey = "TISTORY_INPUT_BLOGURL",
       .keyboard = ui::KeyboardType::URL,
       .storeKey = "blogurl",
       .emptyStoredText = "http://",
       .loginField = true,
       .checkCode = quilt::kFormBlogURLMissing,
       .alertKey = "ENTER_BLOGURL"},
  };
  return layout;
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
