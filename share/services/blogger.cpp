/*
 * Posts the collage to one of the user's blogs in two flows that share blogId_. The blog button
 * checks the connection, then on the overlay's worker signs in to the blog service, stores the
 * account and reads the blog feed. Back on the main thread, the titles open a picker, and the
 * chosen row's index picks the blog id from blogs_, which lives only while the list is open. The
 * send button requires a chosen blog and copies blogId_ into the form values. On the worker it
 * then signs in for the albums, uploads the photo, signs in again for the blog and posts an Atom
 * entry that shows the photo.
 */
#include "share/services/blogger.h"

#include "foundation/localized_text.h"
#include "foundation/markup_escaping.h"
#include "foundation/service_endpoints.h"
#include "platform/core/log.h"
#include "share/form/default_caption.h"
#include "share/form/login_fields.h"
#include "share/form/overlay_work.h"
#include "share/kit/google_data_requests.h"
#include "share/kit/url_encoding.h"

namespace quilt {

namespace {

// The chosen blog's id in the values handed to the worker.
constexpr const char* kBlogIdValue = "blogId";

}  // namespace

// The description becomes one paragraph followed by a line break and the photo; its newlines are
// not turned into breaks here.
std::string bloggerPostEntry(const std::string& title, const std::string& description,
                             const std::string& photoURL) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<entry xmlns='http://www.w3.org/2005/Atom'>"
         "<title type='text'>" +
         escapedString(title) +
         "</title>"
         "<content type='xhtml'><div xmlns=\"http://www.w3.org/1999/xhtml\"><p>" +
         escapedString(description) + "</p><br /><img src=\"" + escapedString(photoURL) +
         "\" /></div></content></entry>";
}

FormLayout Blogger::bloggerLayout() {
  FormLayout layout;
  layout.background = "Blogger";
  layout.backgroundTopCap = 295;
  layout.table = kTable;
  layout.editingOffset = -80;
  layout.editingSlideSeconds = 0.5;
  // Return in the user field moves the focus on where the panel already stands.
  layout.returnOffset = -80;
  layout.fields = {
      {.name = "title",
       .labelKey = "FLICKR_TITLE",
       .labelFrame = gfx::Rect(25, 116, 60, 23),
       .frame = gfx::Rect(90, 121, 230, 23),
       .placeholderKey = "FLICKR_INPUT_TITLE"},
      {.kind = FormFieldKind::TextView,
       .name = "description",
       .labelKey = "FLICKR_DESCRIPTION",
       .labelFrame = gfx::Rect(25, 145, 50, 23),
       .frame = gfx::Rect(80, 141, 230, 95),
       .initialText = createdWithCaption(),
       .sleeps = false},
      {.kind = FormFieldKind::LabelButton,
       .name = "blog",
       .labelKey = "Blog:",
       .labelFrame = gfx::Rect(25, 243, 40, 23),
       .frame = gfx::Rect(75, 243, 195, 23),
       .secondFrame = gfx::Rect(270, 240, 30, 30)},
      loginUserField(gfx::Rect(25, 273, 75, 30), gfx::Rect(103, 282, 197, 23), true),
      loginPasswordField(gfx::Rect(25, 303, 75, 30), gfx::Rect(103, 312, 197, 23), true),
  };
  return layout;
}

Blogger::Blogger(const gfx::Rect& frame)
    : GoogleFormView(frame, bloggerLayout(), SkeletonStyle{.successCode = kUploadOK}) {}

void Blogger::createUI() {
  GoogleFormView::createUI();
  // The description has no clear button here.
  if (const auto clear = clearCaptionButton()) clear->removeFromSuperview();
}

void Blogger::textFieldDidEndEditing(ui::TextField&) {}

// --- the blog list ---

void Blogger::serviceButtonTapped(const std::string&) {
  // No values means the connection check failed, so nothing is fetched. The worker holds the view
  // strongly until the feed is read, while the completion holds it weakly and does nothing once
  // the view is gone. A failed sign-in (signedIn false) opens nothing, whereas a signed-in empty
  // list reaches showBlogList, which warns.
  const auto values = checkForConnection();
  if (!values) return;
  fitSizeView(false);
  const auto view = std::static_pointer_cast<Blogger>(self());
  const std::weak_ptr<Blogger> weak = view;
  runUnderOverlay<BlogList>(
      view, kLoadingLabelKey, [view, values = *values] { return view->getBlogList(values); },
      [weak](BlogList list) {
        if (auto view = weak.lock(); view && list.signedIn) view->showBlogList(std::move(list.blogs));
      });
}

// Runs on the overlay's worker. A failed sign-in returns the default list with signedIn false.
// After a good one the account is stored, with an alert if it cannot be. A failed or unreadable
// feed still returns signedIn true with no blogs, so the user sees the missing-blog warning.
Blogger::BlogList Blogger::getBlogList(const FormValues& values) {
  const auto token = signIn(bloggerLogin_, values);
  if (!token) return {};
  alertUnlessLoginStored(
      storeClientLoginAccount(databasePath(), kTable, values.text("user"), values.text("password")));
  BlogList list{.signedIn = true};
  const WebResult reply = requireSuccessStatus(sendWebRequest(
      googleFeedRequest(serviceEndpoint(kBloggerHostSetting, "/feeds/default/blogs"), *token)));
  if (!reply) {
    core::log("blog list failed: %s", reply.error().detail.c_str());
    return list;
  }
  if (auto blogs = readBlogFeed(reply->body)) list.blogs = std::move(*blogs);
  return list;
}

void Blogger::showBlogList(std::vector<BlogRecord> blogs) {
  // An empty list never opens the picker; the user is told there is no blog instead.
  if (blogs.empty()) {
    popupAlertView(localizedText("WARNING"), localizedText("BLOG_NOT_EXIST"), localizedText("OK"));
    return;
  }
  std::vector<PickerRow> rows;
  for (const BlogRecord& blog : blogs) rows.push_back({.text = blog.title});
  // blogs_ keeps the records in row order, so the picker's row index is also the index of the
  // chosen blog's record.
  blogs_ = std::move(blogs);
  openPicker("blog", std::move(rows),
             ListPickerStyle{.titleKey = "Blogs", .leftKey = "CLOSE", .slideSeconds = kBlogListSlideSeconds});
}

void Blogger::listPickerDidChoose(ListPicker& picker, const std::string& text, int index) {
  GoogleFormView::listPickerDidChoose(picker, text, index);
  // Only an index inside the list sets the id. Either way blogs_ is dropped once the picker
  // answers, as on cancel, so a later list never maps rows to stale records.
  if (index >= 0 && static_cast<size_t>(index) < blogs_.size()) blogId_ = blogs_[index].blogId;
  blogs_.clear();
}

void Blogger::listPickerDidCancel(ListPicker& picker) {
  GoogleFormView::listPickerDidCancel(picker);
  blogs_.clear();
}

// --- the post ---

void Blogger::sendUpload() {
  auto values = checkForConnection();
  if (!values) return;
  if (values->text("blog").empty()) {
    popupAlertView(localizedText("WARNING"), localizedText("SELECT_BLOG"), localizedText("OK"));
    return;
  }
  // The id goes into the copied values, so the worker posts to the blog chosen when Send was
  // tapped, even if blogId_ changes later.
  values->texts[kBlogIdValue] = blogId_;
  startUpload(
      [view = std::static_pointer_cast<Blogger>(self()), values = *values] { return view->upload(values); });
}

// The photo goes up first because the post only links to its hosted address; an empty address
// counts as a failure, just like an error status.
std::optional<std::string> Blogger::uploadImageToPicasa(const std::string& token) {
  const WebResult reply =
      sendWebRequest(webAlbumPhotoRequest(kDefaultWebAlbumId, " ", photoJPEG(), boundary(), token));
  std::string photoURL = requireSuccessStatus(reply) ? uploadedPhotoURL(reply->body) : std::string();
  if (!photoURL.empty()) return photoURL;
  // A post that shows no picture is no post of the collage: the album's refusal is told as the blog's is.
  alertFailedReply(reply);
  return std::nullopt;
}

// Order: album sign-in, photo, blog sign-in, account store, post. Any failure returns
// kNoResultMark. The post counts only with a success status and a published entry in the reply;
// otherwise the reply is alerted.
int Blogger::upload(const FormValues& values) {
  const auto albumToken = signIn(picasaLogin_, values);
  if (!albumToken) return kNoResultMark;
  const auto photoURL = uploadImageToPicasa(*albumToken);
  if (!photoURL) return kNoResultMark;
  const auto blogToken = signIn(bloggerLogin_, values);
  if (!blogToken) return kNoResultMark;
  alertUnlessLoginStored(
      storeClientLoginAccount(databasePath(), kTable, values.text("user"), values.text("password")));

  const std::string entry = bloggerPostEntry(values.text("title"), values.text("description"), *photoURL);
  net::HttpRequest request;
  request.method = "POST";
  // The id comes from the blog feed: escaped, it can only name a blog, never another path.
  request.url = serviceEndpoint(kBloggerHostSetting,
                                "/feeds/" + encode_url(values.text(kBlogIdValue)) + "/posts/default");
  request.timeoutSeconds = 30;
  request.maxResponseBytes = kGoogleFeedMaxBytes;
  request.body.assign(entry.begin(), entry.end());
  request.headers.emplace_back("Authorization", googleLoginAuthorization(*blogToken));
  request.headers.emplace_back("Content-Type", "application/atom+xml; boundary=" + boundary());
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  request.headers.emplace_back("MIME-version", "1.0");
  request.headers.emplace_back("GData-Version", "2");
  const WebResult reply = sendWebRequest(request);
  if (requireSuccessStatus(reply) && atomEntryPublished(reply->body)) return kUploadOK;
  alertFailedReply(reply);
  return kNoResultMark;
}

}  // namespace quilt
