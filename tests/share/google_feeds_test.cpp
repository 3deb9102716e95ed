// The web albums' and the blogs' Atom replies read with the event reader: the album and blog lists with
// their namespaced names, the uploaded photo's address, the published entry, and hostile or broken feeds.
#include "share/kit/google_feeds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using quilt::BlogRecord;
using quilt::WebAlbumRecord;

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<uint8_t> fixture(const std::string& name) {
  std::ifstream file(std::string(QUILT_FIXTURE_DIR) + "/share/google/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return bytesOf(text.str());
}

TEST(AlbumFeed, ReadsEachAlbumWithItsOwnCover) {
  const auto albums = quilt::readAlbumFeed(fixture("album_feed.xml"));
  ASSERT_TRUE(albums);
  // The feed's own title ("maker") is no album; entries two and three share one cover, and each album
  // keeps its own (the fourth is not given the third's).
  const std::vector<WebAlbumRecord> expected = {
      {"Spring & garden", "12", "5702155566881563889", "http://lh3.example.org/spring/cover.jpg",
       "http://lh3.example.org/spring/s160-c/cover.jpg"},
      {"Drop Box", "3", "5702155566881563890", "http://lh3.example.org/shared/cover.jpg",
       "http://lh3.example.org/shared/s160-c/cover.jpg"},
      {"Quilts", "0", "5702155566881563891", "http://lh3.example.org/shared/cover.jpg",
       "http://lh3.example.org/shared/s160-c/cover.jpg"},
      {"Travel", "41", "5702155566881563892", "http://lh3.example.org/travel/cover.jpg",
       "http://lh3.example.org/travel/s160-c/cover.jpg"},
  };
  EXPECT_EQ(*albums, expected);
}

TEST(AlbumFeed, NamesAreReadAsWrittenAndGapsKeepThePreviousValue) {
  // Another prefix for the photo namespace is not "gphoto:": its id is not read, so the album keeps the
  // previous entry's id, as it keeps any value its entry lacks.
  const std::string feed =
      "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:gphoto='http://schemas.google.com/photos/2007' "
      "xmlns:p='http://schemas.google.com/photos/2007' xmlns:media='http://search.yahoo.com/mrss/'>"
      "<entry><title>One</title><gphoto:id>1</gphoto:id><gphoto:numphotos>5</gphoto:numphotos>"
      "<media:thumbnail url='t1'/></entry>"
      "<entry><title>Two</title><p:id>2</p:id><media:thumbnail url='t2'/></entry>"
      "<entry><title>No cover</title><gphoto:id>3</gphoto:id></entry></feed>";
  const auto albums = quilt::readAlbumFeed(bytesOf(feed));
  ASSERT_TRUE(albums);
  const std::vector<WebAlbumRecord> expected = {{"One", "5", "1", "", "t1"}, {"Two", "5", "1", "", "t2"}};
  EXPECT_EQ(*albums, expected);
}

TEST(BlogFeed, ReadsEachBlogsIdAndTitle) {
  const auto blogs = quilt::readBlogFeed(fixture("blog_feed.xml"));
  ASSERT_TRUE(blogs);
  const std::vector<BlogRecord> expected = {{"7701234567890123456", "Quilting notes"},
                                            {"8809876543210987654", "Garden & travel"}};
  EXPECT_EQ(*blogs, expected);

  // An entry whose id holds no "blog-" keeps the id before it (or none).
  const auto gaps =
      quilt::readBlogFeed(bytesOf("<feed><id>tag:x,1999:user-1</id><title>All</title>"
                                  "<entry><id>tag:x,1999:user-1</id><title>First</title></entry>"
                                  "<entry><id>tag:x,1999:user-1.blog-42</id><title>Second</title></entry>"
                                  "<entry><id>no id here</id><title>Third</title></entry></feed>"));
  ASSERT_TRUE(gaps);
  EXPECT_EQ(*gaps, (std::vector<BlogRecord>{{"", "First"}, {"42", "Second"}, {"42", "Third"}}));
  EXPECT_EQ(quilt::blogIdOfEntryId("tag:blogger.com,1999:user-1.blog-99"), "99");
  EXPECT_EQ(quilt::blogIdOfEntryId("tag:blogger.com,1999:user-1"), "");
}

TEST(GoogleReplies, ThePhotoAddressAndThePublishedEntry) {
  EXPECT_EQ(quilt::uploadedPhotoURL(fixture("photo_entry.xml")),
            "http://lh3.example.org/photos/quiltorama.jpg");
  EXPECT_EQ(
      quilt::uploadedPhotoURL(bytesOf("<entry><media:content url='a'/><media:content url='b'/></entry>")),
      "b");
  EXPECT_EQ(quilt::uploadedPhotoURL(bytesOf("<html><body>Bad request</body></html>")), "");
  EXPECT_EQ(quilt::uploadedPhotoURL(bytesOf("")), "");
  // Only a whole entry answers the upload: one cut off after its address names a photo the service may
  // never have finished taking.
  const auto photo = fixture("photo_entry.xml");
  const std::string photoText(photo.begin(), photo.end());
  const size_t afterAddress = photoText.find("<media:thumbnail");
  ASSERT_NE(afterAddress, std::string::npos);
  EXPECT_EQ(quilt::uploadedPhotoURL(bytesOf(photoText.substr(0, afterAddress))), "");
  EXPECT_EQ(quilt::uploadedPhotoURL(bytesOf("<feed><entry><media:content url='a'/></entry></feed>")), "");

  struct Case {
    std::string reply;
    bool published;
  };
  const std::vector<Case> cases = {
      {"<entry><published>2012-03-04</published><odd><x/></odd></entry>", true},
      {"<a:entry xmlns:a='http://www.w3.org/2005/Atom'><published>2012</published></a:entry>", true},
      // Cut off after the date: the rest of the entry never came.
      {"<entry><published>2012</published><broken", false},
      {"<entry><published>2012</published>", false},
      {"<entry><title>no date</title></entry>", false},
      // The date of something else than the entry.
      {"<feed><entry><published>2012</published></entry></feed>", false},
      {"<entry><source><published>2012</published></source></entry>", false},
      {"<html><body>&lt;published&gt; was expected</body></html>", false},
      {"<html><body><published>2012</published></body></html>", false},
      {"Invalid request: <published> missing", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::atomEntryPublished(bytesOf(c.reply)), c.published) << c.reply;
  EXPECT_TRUE(quilt::atomEntryPublished(fixture("post_entry.xml")));
  EXPECT_TRUE(quilt::atomEntryPublished(photo));
  const auto post = fixture("post_entry.xml");
  const std::string postText(post.begin(), post.end());
  const size_t afterDate = postText.find("</published>") + std::string("</published>").size();
  EXPECT_FALSE(quilt::atomEntryPublished(bytesOf(postText.substr(0, afterDate))));
}

TEST(GoogleReplies, HostileFeedsReadAsNoRecords) {
  std::string deep = "<feed>";
  for (int i = 0; i < 1000; ++i) deep += "<entry>";
  std::string big = "<feed>";
  while (big.size() < quilt::kGoogleFeedMaxBytes)
    big += "<entry><title>t</title><gphoto:id>1</gphoto:id><media:thumbnail url='u'/></entry>";
  big += "</feed>";
  struct Case {
    std::string name, feed;
    quilt::XmlEventError error;
  };
  const std::vector<Case> cases = {
      {"entities",
       "<!DOCTYPE feed [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;&a;'>]><feed><entry><title>&b;</title>"
       "<media:thumbnail url='u'/></entry></feed>",
       quilt::XmlEventError::DocumentType},
      {"external entity",
       "<!DOCTYPE feed [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><feed><entry><title>&x;"
       "</title><media:thumbnail url='u'/></entry></feed>",
       quilt::XmlEventError::DocumentType},
      {"deep", deep, quilt::XmlEventError::TooDeep},
      {"larger than a feed", big, quilt::XmlEventError::TooLarge},
      {"not XML", "<html><body>Service Unavailable", quilt::XmlEventError::Malformed},
  };
  for (const Case& c : cases) {
    const auto albums = quilt::readAlbumFeed(bytesOf(c.feed));
    ASSERT_FALSE(albums) << c.name;
    EXPECT_EQ(albums.error(), c.error) << c.name;
    const auto blogs = quilt::readBlogFeed(bytesOf(c.feed));
    ASSERT_FALSE(blogs) << c.name;
    EXPECT_EQ(blogs.error(), c.error) << c.name;
  }
  // A smaller limit holds as well.
  EXPECT_EQ(quilt::readAlbumFeed(fixture("album_feed.xml"), 100).error(), quilt::XmlEventError::TooLarge);
}

}  // namespace
