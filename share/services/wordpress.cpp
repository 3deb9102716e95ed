/*
 * Builds the blog form and runs the metaWeblog exchange on the worker. Upload first stores the
 * JPEG with newMediaObject, reads the image's address from that result, then sends newPost with a
 * struct that embeds the address. The category button runs getCategories under an overlay, and
 * getCategories opens a picker whose rows show unescaped names while listedCategories_ keeps the
 * names exactly as the blog listed them. A chosen row records both forms, and currentValues hands
 * the listed one to the worker under kListedCategoryValue, so postContent files the post under the
 * name the blog knows. Every request goes through call, to endpoint(values) with loginParameters
 * in front, and each value or reading is virtual for the other blogs of the family.
 */
#include "share/services/wordpress.h"

#include "platform/core/log.h"
#include "share/form/default_caption.h"
#include "share/form/overlay_work.h"
#include "share/kit/xml_escaping.h"
#include "share/kit/xmlrpc_call.h"
#include "share/kit/xmlrpc_reply.h"

namespace quilt {

namespace {

// The span views the reply's body without copying it, so it is valid only while the reply lives;
// each reading below parses it within the same expression.
std::span<const uint8_t> bytesOf(const net::HttpResponse& reply) {
  return reply.body;
}

}  // namespace

FormLayout Wordpress::blogLayout(const std::string& background, const std::string& table) {
  FormLayout layout;
  layout.background = background;
  layout.table = table;
  // Fields sit in a column at x 100 beside 72-point captions at x 25; for example, row(80) gives
  // the rect (100, 80, 195, 30), the same height as caption(80).
  const auto row = [](double y, double height = 30) { return gfx::Rect(100, y, 195, height); };
  const auto caption = [](double y) { return gfx::Rect(25, y, 72, 30); };
  layout.fields = {
      {.name = "title",
       .labelKey = "FLICKR_TITLE",
       .labelFrame = caption(80),
       .frame = row(80),
       .placeholderKey = "FLICKR_INPUT_TITLE",
       .keyboard = ui::KeyboardType::ASCIICapable,
       .checkCode = kFormTitleMissing,
       .alertKey = "FLICKR_INPUT_TITLE",
       .sleeps = false},
      {.kind = FormFieldKind::TextView,
       .name = "description",
       .labelKey = "FLICKR_DESCRIPTION",
       .labelFrame = caption(115),
       .frame = gfx::Rect(100, 115, 165, 90),
       .initialText = createdWithCaption()},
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
       .checkCode = kFormUserMissing,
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
       .checkCode = kFormPasswordMissing,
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
       .checkCode = kFormBlogURLMissing,
       .alertKey = "ENTER_BLOGURL"},
  };
  return layout;
}

// The public constructor uses the blog form with the "Wordpress" background and the "wordpress"
// table; other blogs pass their own layout through the protected constructor.
Wordpress::Wordpress(const gfx::Rect& frame) : Wordpress(frame, blogLayout("Wordpress", kTable)) {}

Wordpress::Wordpress(const gfx::Rect& frame, FormLayout layout) : FormShareView(frame, std::move(layout)) {}

// --- the family's values and readings ---

std::string Wordpress::endpoint(const FormValues& values) const {
  // Nothing is trimmed, so an address typed with a final slash yields "...//xmlrpc.php"; a changed
  // address takes effect on the next call.
  return values.text("blogurl") + "/xmlrpc.php";
}

core::Array Wordpress::loginParameters(const FormValues& values) const {
  // An empty blog id, then user and password as typed; upload and fetchCategories both start their
  // parameters with these three.
  return {core::Value(""), core::Value(values.text("user")), core::Value(values.text("password"))};
}

// The JPEG is taken by value and moved into the Data, so the bytes are not copied once more here.
core::Dictionary Wordpress::mediaObject(std::vector<uint8_t> jpeg) const {
  return {{"name", core::Value(kImageName)},
          {"type", core::Value("image/jpeg")},
          {"bits", core::Value(core::Data(std::move(jpeg)))}};
}

std::string Wordpress::imageAddress(const net::HttpResponse& reply) const {
  // Reads the members of the result struct; an empty string means no address, which upload treats
  // as a failed upload.
  return mediaObjectURL(replyNodes(bytesOf(reply), kResultStructMembersPath));
}

core::Dictionary Wordpress::postContent(const FormValues& values, const std::string& address) const {
  // The description is an img tag for the uploaded address followed by the user's text.
  // "categories" always holds one name, the listed form from currentValues, or "" when the
  // category label is empty.
  return {{"title", core::Value(values.text("title"))},
          {"description", core::Value("<img src = \"" + address + "\"><br />" + values.text("description"))},
          {"mt_keywords", core::Value(values.text("tags"))},
          {"categories", core::Value(core::Array{core::Value(values.text(kListedCategoryValue))})}};
}

std::string Wordpress::postId(const net::HttpResponse& reply) const {
  // The id is read from the result value; upload counts an empty id as a failure even when the
  // reply is a Result.
  return postIdValue(replyNodes(bytesOf(reply), kResultValuePath));
}

std::string Wordpress::postFaultText(const net::HttpResponse& reply) const {
  // The fault string, the blog's reason: its code ("403") tells the user nothing.
  return faultString(replyNodes(bytesOf(reply), kFaultMemberContentsPath));
}

std::vector<std::string> Wordpress::categoryNames(const net::HttpResponse& reply) const {
  // The names keep the order and the escaped form of the reply; getCategories depends on that
  // order to map picker rows back.
  return metaWeblogCategoryNames(replyNodes(bytesOf(reply), kCategoryMembersPath));
}

std::string Wordpress::shownCategoryName(const std::string& listed) const {
  // A blog keeps a category's "&", "<" and ">" as entities inside the name, so "Café & Crème" is listed
  // as "Café &amp; Crème". The row shows the name as the blog's own pages show it; the post names it as
  // listed, the one form the blog files it under ("A <b> B" would lose its tag and match no category).
  return unescapedString(listed);
}

std::string Wordpress::categoryFaultText(const net::HttpResponse& reply) const {
  // Reads the same fault members as postFaultText; an empty string makes fetchCategories show no
  // alert.
  return faultString(replyNodes(bytesOf(reply), kFaultMemberContentsPath));
}

WebResult Wordpress::call(const FormValues& values, const std::string& methodName,
                          const core::Array& params) const {
  // Every metaWeblog call of this class goes here, so an endpoint override redirects all of them
  // at once.
  return sendXmlRpcCall(endpoint(values), methodName, params);
}

// --- the post ---

int Wordpress::upload(const FormValues& values) {
  // A fresh copy of the login parameters per call: the media object is appended to this one, the
  // post struct to another.
  core::Array mediaParameters = loginParameters(values);
  mediaParameters.emplace_back(mediaObject(photoJPEG()));
  const WebResult media = call(values, "metaWeblog.newMediaObject", mediaParameters);
  // Only the method's result names the image: a fault's texts (a refusal, a reason) are no address.
  const bool stored = xmlRpcReplyKind(media) == XmlRpcReplyKind::Result;
  const std::string address = stored ? imageAddress(*media) : std::string();
  // Three cases land here: a transport error, a reply that is a fault or unreadable, and a Result
  // without an address. Only the first has a transport code to report; the other two get the
  // generic message.
  if (address.empty()) {
    if (!media) {
      core::log("Error = %s", media.error().detail.c_str());
      alertUploadFailure(media.error().transportCode);
    } else {
      postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
    }
    return kUploadFailed;
  }

  core::Array postParameters = loginParameters(values);
  postParameters.emplace_back(postContent(values, address));
  // The publish flag, the fifth parameter, is true only when the radio pair's choice is 1.
  postParameters.emplace_back(values.choice("publish") == 1);
  const WebResult post = call(values, "metaWeblog.newPost", postParameters);
  // A transport failure is checked before the reply's kind, since there is then no reply to read.
  if (!post) {
    core::log("Error = %s", post.error().detail.c_str());
    alertUploadFailure(post.error().transportCode);
    return kUploadFailed;
  }
  const XmlRpcReplyKind kind = xmlRpcReplyKind(post);
  // A Fault shows the blog's own reason when it gives one. An unreadable reply, a Result without
  // an id, or an empty fault string falls back to the generic message.
  if (kind != XmlRpcReplyKind::Result || postId(*post).empty()) {
    const std::string fault = kind == XmlRpcReplyKind::Fault ? postFaultText(*post) : std::string();
    postAlert("ERROR_FAIL", fault.empty() ? "ERROR_UPLOAD_FAIL_MSG" : fault);
    return kUploadFailed;
  }
  return kUploadCreated;
}

// --- the categories ---

void Wordpress::serviceButtonTapped(const std::string& fieldName) {
  (void)fieldName;
  // The keyboard goes away and the view returns to its size before the form is checked; without
  // values nothing is requested.
  showKeyboard(false);
  fitSizeView(false);
  const auto values = setReadyForUpload(true);
  if (!values) return;
  // The worker lambda holds a strong reference, so the view outlives the request. The completion
  // holds only a weak one, so a view closed meanwhile opens no picker. The values are copied, so
  // later edits don't reach the request.
  const auto view = std::static_pointer_cast<Wordpress>(self());
  std::weak_ptr<Wordpress> weak = view;
  runUnderOverlay<std::vector<std::string>>(
      view, kLoadingLabelKey, [view, values = *values] { return view->fetchCategories(values); },
      [weak](std::vector<std::string> names) {
        if (auto view = weak.lock()) view->getCategories(std::move(names));
      });
}

std::vector<std::string> Wordpress::fetchCategories(const FormValues& values) {
  const WebResult reply = call(values, "metaWeblog.getCategories", loginParameters(values));
  const XmlRpcReplyKind kind = xmlRpcReplyKind(reply);
  // An address that answers with no XML-RPC reply (a web page, a "not found") is no blog either; one that
  // answers with a server error is there but failing just now.
  if (kind == XmlRpcReplyKind::Unreadable) {
    if (!reply) core::log("Error = %s", reply.error().detail.c_str());
    // For example, status 503 gives 503 / 100 == 5, a service that is failing for now; 404 gives
    // 4, which means no blog.
    const bool failing = reply && reply->statusCode / 100 == 5;
    postAlert("ERROR_FAIL", failing ? "ERROR_SERVICE_UNAVAILABLE" : "ERROR_BLOG_URL_ERROR_MSG");
    return {};
  }
  // Reached for both Result and Fault. An alert appears only for a non-empty fault text; a Fault
  // with an empty text returns an empty list silently.
  const std::string fault = categoryFaultText(*reply);
  core::log("Fail Reason == %s", fault.c_str());
  if (!fault.empty()) postAlert("ERROR_FAIL", fault);
  // A Fault yields no names, so getCategories gets an empty list.
  return kind == XmlRpcReplyKind::Result ? categoryNames(*reply) : std::vector<std::string>();
}

void Wordpress::getCategories(std::vector<std::string> names) {
  std::vector<PickerRow> rows;
  rows.reserve(names.size());
  // Row i shows the unescaped form of listed name i; listPickerDidChoose relies on this shared
  // index to find the listed name.
  for (const std::string& name : names) rows.push_back({.text = shownCategoryName(name)});
  // Moved only after the rows are built, since the loop reads names.
  listedCategories_ = std::move(names);
  openPicker("category", std::move(rows), categoryPickerStyle());
}

void Wordpress::listPickerDidChoose(ListPicker& picker, const std::string& text, int index) {
  // An index outside the list, such as -1, leaves the previous choice untouched.
  if (index >= 0 && static_cast<size_t>(index) < listedCategories_.size()) {
    listedCategory_ = listedCategories_[static_cast<size_t>(index)];
    shownCategory_ = text;
  }
  // Cleared on every close, so a later pick can't match a list that is no longer shown.
  listedCategories_.clear();
  // The base class runs after both names are recorded.
  FormShareView::listPickerDidChoose(picker, text, index);
}

void Wordpress::listPickerDidCancel(ListPicker& picker) {
  listedCategories_.clear();
  FormShareView::listPickerDidCancel(picker);
}

FormValues Wordpress::currentValues() const {
  FormValues values = FormShareView::currentValues();
  const std::string shown = values.text("category");
  // The listed name goes only while the label still shows exactly what was picked. For example,
  // listed "A &amp; B" and shown "A & B": if the label reads "A & B", the listed form is sent; if
  // the label was changed, its own text is sent; if it is empty, "" is sent.
  values.texts[kListedCategoryValue] = !shown.empty() && shown == shownCategory_ ? listedCategory_ : shown;
  return values;
}

}  // namespace quilt
