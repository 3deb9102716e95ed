// What the tests of the hosted blogs' views share: a view of the service over the headless screen with a
// loopback fake as the blog, the picker's rows and a tap on one, the bodies the fake received, a service
// host setting pointed somewhere for one test, an address nothing listens on, and the post sent against
// replies that are no success.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/localized_text.h"
#include "platform/core/user_defaults.h"
#include "share/form/share_view.h"
#include "share/kit/account_store.h"
#include "share/pickers/list_picker.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/python_xmlrpc_reader.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace share_test {

// A service setting holds the value while the object lives.
class ScopedServiceSetting {
 public:
  ScopedServiceSetting(std::string key, const std::string& value) : key_(std::move(key)) {
    core::UserDefaults::standard().set(key_, core::Value(value));
  }
  ~ScopedServiceSetting() { core::UserDefaults::standard().remove(key_); }
  ScopedServiceSetting(const ScopedServiceSetting&) = delete;
  ScopedServiceSetting& operator=(const ScopedServiceSetting&) = delete;

 private:
  std::string key_;
};

// An address nothing listens on any more: the port of a fake that is gone.
inline std::string closedAddress() {
  const share_fakes::FakeService gone;
  return gone.baseURL();
}

// The reply cut off right after the last `marker` in it (a value's closing tag): all the walks need is
// there, and the rest of the document is not.
inline share_fakes::CannedReply cutAfterLast(const share_fakes::CannedReply& reply,
                                             const std::string& marker) {
  share_fakes::CannedReply cut = reply;
  const size_t at = reply.body.rfind(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  if (at != std::string::npos) cut.body.resize(at + marker.size());
  return cut;
}

// A call of the post and what answers it: its success, the alert of the service's own refusal, where
// the value the call reads ends, the calls that must not follow its failure, and replies of its own that
// are no success either.
struct PostStep {
  std::string method;
  share_fakes::CannedReply success;
  std::string refused;
  std::string valueClose = "</string>";
  std::vector<std::string> later{};
  std::vector<share_fakes::FalseSuccess> more{};
};

// A row of a failure table: the call that fails and how, and what the user sees.
struct BlogFailureCase {
  const char* what;
  const char* method;                             // the call that fails; the others answer as they should
  std::optional<share_fakes::CannedReply> reply;  // none: the blog cannot be reached
  bool categories;                                // the category request, else the post
  std::string alert;                              // the alert's title and message ("" for none)
  std::vector<std::string> rows{};                // the list a category request opens
};

template <class Service>
struct BlogViewTest : HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::string database;
  std::shared_ptr<Service> view;
  gfx::ImagePtr photo = solidPhoto(64, 48);
  std::unique_ptr<ScopedServiceSetting> hostSetting;

  // A fresh account store for the view (named after the table).
  void SetUp() override {
    setOnline(true);
    database = scratchRoot() + "/" + Service::kTable + ".sqlite";
    std::filesystem::remove(database);
  }
  void open() {
    if (view) view->removeFromSuperview();
    view = quilt::ShareView::create<Service>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(photo);
    window->addSubview(view);
    host.runPending();
  }
  // Points the service's host setting at the address (for the rest of the test).
  void pointHostAt(const char* key, const std::string& address) {
    hostSetting.reset();
    hostSetting = std::make_unique<ScopedServiceSetting>(key, address);
  }
  void fetchCategories() { ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("category"))); }
  std::vector<std::string> pickerRows() const {
    std::vector<std::string> rows;
    if (view->picker())
      for (const auto& row : view->picker()->rows()) rows.push_back(row.text);
    return rows;
  }
  void tapRow(int row) {
    const auto cell = view->picker()->tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    host.advance(view->picker()->style().slideSeconds + 0.1);
  }
  std::string send() { return sendAndAwaitResult(*view); }
  std::vector<std::string> bodiesTo(const std::string& method) const {
    std::vector<std::string> bodies;
    for (const auto& request : fake.requestsTo("xmlrpc:" + method)) bodies.push_back(request.bodyText());
    return bodies;
  }
  // Python's reading of the first getCategories, newMediaObject and newPost call, in this order.
  std::vector<std::string> metaWeblogCalls() const {
    return readXmlRpcCallsWithPython({bodiesTo("metaWeblog.getCategories").at(0),
                                      bodiesTo("metaWeblog.newMediaObject").at(0),
                                      bodiesTo("metaWeblog.newPost").at(0)});
  }
  // Python's reading of a newMediaObject call of the login's texts and the JPEG under the name.
  static std::string mediaCall(const std::string& login, const std::vector<uint8_t>& jpeg,
                               const std::string& name) {
    return R"({"method": "metaWeblog.newMediaObject", "params": [)" + login + R"(, {"bits": ")" +
           pythonDataText(jpeg) + R"(", "name": ")" + name + R"(", "type": "image/jpeg"}]})";
  }
  // The failing request made on a view filled in (the fake set up beforehand): the list or the overlay's
  // "FAILED", the alert, and no login stored.
  void expectFailure(const BlogFailureCase& c) {
    if (c.categories) {
      fetchCategories();
      EXPECT_EQ(pickerRows(), c.rows);
    } else {
      EXPECT_EQ(send(), quilt::localizedText("FAILED"));
      EXPECT_TRUE(recorder->results.empty());
    }
    EXPECT_EQ(dismissAlert(), c.alert);
    EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Service::kTable, "id", false));
  }
  // Each call of the post answered, on `fake`, by each reply that is no success in turn (the table of
  // fakes/false_successes.h with `refusal` as the service's own, the success cut off after its value, and
  // the step's own cases), the other calls as the service answers them: none is a post (the overlay's
  // "FAILED", the alert, no login stored, none of the step's later calls made); then the call answered
  // by its success, which is one.
  void expectOnlyAnswersPost(const std::vector<PostStep>& steps, const share_fakes::CannedReply& refusal,
                             const std::function<void()>& fill) {
    for (const PostStep& step : steps) {
      auto table = share_fakes::falseSuccesses(fake, step.success, refusal);
      const std::string ownRefusal = table.front().name;
      table.push_back({"the success cut off after its value", cutAfterLast(step.success, step.valueClose)});
      table.insert(table.end(), step.more.begin(), step.more.end());
      for (const share_fakes::FalseSuccess& c : table) {
        SCOPED_TRACE(step.method + ": " + c.name);
        fake.onXmlRpcMethod(step.method, c.reply);
        const size_t before = fake.requests().size();
        open();
        fill();
        EXPECT_EQ(send(), quilt::localizedText("FAILED"));
        EXPECT_TRUE(recorder->results.empty());
        EXPECT_EQ(dismissAlert(), c.name == ownRefusal ? step.refused : failure("ERROR_UPLOAD_FAIL_MSG"));
        EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Service::kTable, "id", false));
        for (size_t i = before; i < fake.requests().size(); ++i)
          for (const std::string& call : step.later) EXPECT_NE(fake.requests()[i].route, "xmlrpc:" + call);
      }
      SCOPED_TRACE(step.method + ": the service's success");
      fake.onXmlRpcMethod(step.method, step.success);
      open();
      fill();
      EXPECT_EQ(send(), quilt::localizedText("UPLOAD_COMPLETE"));
      EXPECT_EQ(recorder->results, std::vector<bool>{true});
      EXPECT_EQ(dismissAlert(), "");
      EXPECT_TRUE(quilt::AccountStore(database).getFromDB(Service::kTable, "id", false));
      recorder->results.clear();
      std::filesystem::remove(database);
    }
  }
  static std::string failure(const std::string& message) {
    return quilt::localizedText("ERROR_FAIL") + "|" + quilt::localizedText(message);
  }
  static std::string warning(const std::string& message) {
    return quilt::localizedText("WARNING") + "|" + quilt::localizedText(message);
  }
};

// An XML-RPC reply of one value ("<string>17</string>", "17", "<array>...</array>").
inline std::string methodResponse(const std::string& value) {
  return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
         "</value></param></params></methodResponse>";
}
// A fault reply of the two member values as written ("<int>4</int>", "<string>No</string>", "4").
inline std::string faultResponse(const std::string& code, const std::string& text) {
  return "<?xml "
         "version=\"1.0\"?><methodResponse><fault><value><struct><member><name>faultCode</name><value>" +
         code + "</value></member><member><name>faultString</name><value>" + text +
         "</value></member></struct></value></fault></methodResponse>";
}
// A struct of members, each value as written.
inline std::string xmlRpcStruct(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string text = "<struct>";
  for (const auto& [name, value] : members)
    text += "<member><name>" + name + "</name><value>" + value + "</value></member>";
  return text + "</struct>";
}
// An array of values, each as written.
inline std::string xmlRpcArray(const std::vector<std::string>& values) {
  std::string text = "<array><data>";
  for (const auto& value : values) text += "<value>" + value + "</value>";
  return text + "</data></array>";
}

}  // namespace share_test
