// The pages of the online photo grid: a photo service reply read into a page (hostile replies too), the
// grid's page made of it, a list cut into pages of 20, and the web albums' photo feed with its thumbnails.
#include <gtest/gtest.h>

#include <string>

#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "share/kit/flickr_call.h"
#include "share/kit/google_feeds.h"
#include "share/photohosts/flickr_photo_pages.h"
#include "share/photohosts/photo_list_pages.h"

namespace {

std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(FlickrPhotoPage, ReadsCountersAndPhotosAndSurvivesHostileReplies) {
  struct Case {
    const char* name;
    std::string reply;
    const char* counters;
    bool hasCounters;
    int total, pages, page;
    std::vector<std::string> ids;
  } const cases[] = {
      {"set page",
       R"(<rsp stat="ok"><photoset id="7" page="2" pages="3" total="45"><photo id="21" secret="s" server="9" farm="1"/><photo id="22"/></photoset></rsp>)",
       "//photoset",
       true,
       45,
       3,
       2,
       {"21", "22"}},
      {"a set's further page read for photos",
       R"(<rsp stat="ok"><photoset page="2" pages="3" total="45"><photo id="21"/></photoset></rsp>)",
       "//photos",
       false,
       0,
       0,
       0,
       {"21"}},
      {"photos in no set",
       R"(<rsp stat="ok"><photos page="1" pages="1" total="3"><photo id="a"/><photo id="b"/><photo id="c"/></photos></rsp>)",
       "//photos",
       true,
       3,
       1,
       1,
       {"a", "b", "c"}},
      {"counters that are no numbers",
       R"(<rsp stat="ok"><photos page="-2" pages="x" total="99999999999999999999"/></rsp>)",
       "//photos",
       true,
       0,
       0,
       0,
       {}},
      {"empty", "", "//photos", false, 0, 0, 0, {}},
      {"not XML", "\xff\xfe<<>>&&", "//photos", false, 0, 0, 0, {}},
      {"cut short",
       R"(<rsp stat="ok"><photos page="1" pages="2" total="30"><photo id="a"/><pho)",
       "//photos",
       true,
       30,
       2,
       1,
       {"a"}},
      {"an entity declared (the whole reply is refused)",
       R"(<!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/passwd">]><rsp><photos total="&e;"/></rsp>)",
       "//photos",
       false,
       0,
       0,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = quilt::readFlickrPhotoPage(bytesOf(c.reply), c.counters);
    EXPECT_EQ(page.hasCounters, c.hasCounters);
    EXPECT_EQ(page.total, c.total);
    EXPECT_EQ(page.pages, c.pages);
    EXPECT_EQ(page.page, c.page);
    std::vector<std::string> ids;
    for (const auto& photo : page.photos) ids.push_back(photo._id);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST(FlickrPhotoPage, PhotoAddressesAreOnTheFarmsStaticHost) {
  core::UserDefaults::standard().set(quilt::kFlickrStaticPhotoHostSetting,
                                     core::Value(std::string("http://farm{farm}.example")));
  quilt::PhotoSet photo;
  photo._id = "21";
  photo._secret = "ab";
  photo._server = "9";
  photo._farm = "4";
  EXPECT_EQ(quilt::flickrSquarePhotoURL(photo), "http://farm4.example/9/21_ab_s.jpg");
  EXPECT_EQ(quilt::flickrFullPhotoURL(photo), "http://farm4.example/9/21_ab.jpg");
  // A value of the reply cannot leave its path segment.
  photo._server = "../x?y";
  EXPECT_EQ(quilt::flickrFullPhotoURL(photo), "http://farm4.example/..%2Fx%3Fy/21_ab.jpg");
  core::UserDefaults::standard().remove(quilt::kFlickrStaticPhotoHostSetting);
}

TEST(FlickrPhotoPage, TheGridsPageKeepsCountersARepliesLacks) {
  quilt::FlickrPhotoPage first{.hasCounters = true, .total = 45, .pages = 3, .page = 1, .photos = {}};
  first.photos.resize(25);  // more than a page: only 20 show
  const auto shown = quilt::FlickrPhotoPages::toPhotoPage(first, {}, 1);
  EXPECT_EQ(shown.photos.size(), 20u);
  EXPECT_EQ(shown.pages, 3);
  quilt::FlickrPhotoPage further{.hasCounters = false, .total = 0, .pages = 0, .page = 0, .photos = {}};
  further.photos.resize(5);
  const auto next = quilt::FlickrPhotoPages::toPhotoPage(further, shown, 2);
  EXPECT_EQ(next.page, 2);
  EXPECT_EQ(next.pages, 3);
  EXPECT_EQ(next.total, 45);
  EXPECT_EQ(next.photos.size(), 5u);
}

TEST(PhotoListPages, CutsTheListIntoPagesOfTwenty) {
  struct Case {
    int records;
    int page;
    int pages;
    int first;  // the index of the page's first photo
    int count;
    quilt::PhotoListPages::LastPage last = quilt::PhotoListPages::LastPage::AfterTheList;
  };
  constexpr auto kWithLast = quilt::PhotoListPages::LastPage::WithTheLastPhoto;
  const Case cases[] = {{45, 1, 3, 0, 20},
                        {45, 3, 3, 40, 5},
                        {40, 2, 3, 20, 20},
                        {40, 3, 3, 0, 0},
                        {20, 2, 2, 0, 0},
                        {7, 1, 1, 0, 7},
                        {0, 1, 1, 0, 0},
                        {45, 0, 3, 0, 0},
                        {45, 9, 3, 0, 0},
                        // Ending with the page of the last photo: no empty page after a full one.
                        {20, 1, 1, 0, 20, kWithLast},
                        {40, 2, 2, 20, 20, kWithLast},
                        {41, 3, 3, 40, 1, kWithLast},
                        {45, 3, 3, 40, 5, kWithLast},
                        {0, 1, 1, 0, 0, kWithLast},
                        {20, 2, 1, 0, 0, kWithLast}};
  for (const Case& c : cases) {
    std::vector<quilt::OnlinePhoto> list;
    for (int i = 0; i < c.records; ++i) list.push_back({"t" + std::to_string(i), "o" + std::to_string(i)});
    const auto page = quilt::PhotoListPages(list, c.last).pageAt(c.page);
    SCOPED_TRACE(std::to_string(c.records) + " page " + std::to_string(c.page) +
                 (c.last == kWithLast ? " ending with the last photo" : ""));
    EXPECT_EQ(page.pages, c.pages);
    EXPECT_EQ(page.total, c.records);
    ASSERT_EQ(page.photos.size(), static_cast<size_t>(c.count));
    if (c.count) {
      EXPECT_EQ(page.photos.front().originalURL, "o" + std::to_string(c.first));
    }
  }
}

TEST(WebAlbumPhotoFeed, ListsEveryContentAddressAndItsThumbnail) {
  const std::string feed =
      "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/'>"
      "<entry><media:group><media:content url='http://h/abc/photo.jpg'/><media:thumbnail "
      "url='x'/></media:group></entry>"
      "<entry><media:content url='http://h/abc/photo.jpg'/></entry>"
      "<entry><media:content url='http://h/d/e/f.png?imgmax=800'/></entry></feed>";
  EXPECT_EQ(quilt::readPhotoFeedURLs(bytesOf(feed)),
            (std::vector<std::string>{"http://h/abc/photo.jpg", "http://h/abc/photo.jpg",
                                      "http://h/d/e/f.png?imgmax=800"}))
      << "duplicates stay";
  EXPECT_EQ(quilt::googleThumbnailURL("http://h/abc/photo.jpg"), "http://h/abc/s72/photo.jpg");
  EXPECT_EQ(quilt::googleThumbnailURL("photo.jpg"), "");
  EXPECT_TRUE(quilt::readPhotoFeedURLs(
                  bytesOf("<!DOCTYPE f [<!ENTITY e 'x'>]><feed><media:content url='&e;'/></feed>"))
                  .empty());
  EXPECT_TRUE(quilt::readPhotoFeedURLs(bytesOf("not a feed")).empty());
  // A feed cut off is no list of the album's photos: the part before the break is not shown as all of it.
  EXPECT_TRUE(quilt::readPhotoFeedURLs(bytesOf("<feed><media:content url='a/b'/><media:con")).empty());
  EXPECT_TRUE(quilt::readPhotoFeedURLs(bytesOf(feed.substr(0, feed.size() - 7))).empty());
  EXPECT_TRUE(quilt::readPhotoFeedURLs(bytesOf(feed), 16).empty()) << "larger than a feed may be";
}

}  // namespace
