#include "share/kit/google_feeds.h"

#include <functional>
#include <map>

#include "platform/core/log.h"

namespace quilt {

namespace {

XmlEventLimits feedLimits(size_t maxBytes) {
  XmlEventLimits limits;
  limits.maxBytes = maxBytes;
  return limits;
}

std::string attributeValue(const XmlEventAttributes& attributes, std::string_view name) {
  for (const XmlEventAttribute& attribute : attributes)
    if (attribute.name == name) return attribute.value;
  return {};
}

// Reads the feed's events; a feed that cannot be read whole is logged and reads as none.
tl::expected<void, XmlEventError> readFeedEvents(const char* feedName, std::span<const uint8_t> feed,
                                                 const XmlEventHandlers& handlers, size_t maxBytes) {
  auto read = parseXmlEvents(feed, handlers, feedLimits(maxBytes));
  if (!read) core::log("%s unreadable: %s", feedName, xmlEventErrorName(read.error()));
  return read;
}

// The text of the element being read, collected from the first entry (or cover) on.
struct EntryText {
  bool collecting = false;
  std::string value;
  void start() { value.clear(); }
  void characters(std::string_view text) {
    if (collecting) value.append(text);
  }
};

// Reads a reply that is to be one Atom entry, `onStart` seeing every element's start with its depth (the
// root at 0). True only when the reply reads whole as XML and its root is an "entry" (with or without a
// prefix): a reply cut off, a web page or nothing is no entry, whatever it held before the fault.
using EntryElementStart =
    std::function<void(const std::string& name, const XmlEventAttributes& attributes, int depth)>;
bool readAtomEntry(std::span<const uint8_t> reply, const EntryElementStart& onStart) {
  int depth = 0;
  bool entry = false;
  XmlEventHandlers handlers;
  handlers.didStartElement = [&](const std::string& name, const XmlEventAttributes& attributes) {
    if (depth == 0) entry = name == "entry" || name.ends_with(":entry");
    onStart(name, attributes, depth++);
  };
  handlers.didEndElement = [&](const std::string&) { --depth; };
  return parseXmlEvents(reply, handlers, feedLimits(kGoogleFeedMaxBytes)).has_value() && entry;
}

}  // namespace

tl::expected<std::vector<WebAlbumRecord>, XmlEventError> readAlbumFeed(std::span<const uint8_t> feed,
                                                                       size_t maxBytes) {
  std::vector<WebAlbumRecord> records;
  WebAlbumRecord current;
  EntryText text;
  XmlEventHandlers handlers;
  handlers.didStartElement = [&](const std::string& name, const XmlEventAttributes& attributes) {
    if (name == "entry") {
      text.collecting = true;
    } else if (name == "media:content") {
      text.collecting = true;
      current.content = attributeValue(attributes, "url");
    } else if (name == "media:thumbnail") {
      text.collecting = true;
      current.thumbnail = attributeValue(attributes, "url");
    }
    text.start();
  };
  handlers.foundCharacters = [&](std::string_view characters) { text.characters(characters); };
  handlers.didEndElement = [&](const std::string& name) {
    if (!text.collecting) return;
    if (name == "title")
      current.title = text.value;
    else if (name == "gphoto:numphotos")
      current.numPhotos = text.value;
    else if (name == "gphoto:id")
      current.albumId = text.value;
    else if (name == "media:thumbnail")
      records.push_back(current);
  };
  if (auto read = readFeedEvents("album feed", feed, handlers, maxBytes); !read)
    return tl::unexpected(read.error());
  return records;
}

std::string blogIdOfEntryId(std::string_view entryId) {
  constexpr std::string_view kMarker = "blog-";
  const size_t at = entryId.find(kMarker);
  return at == std::string_view::npos ? std::string() : std::string(entryId.substr(at + kMarker.size()));
}

tl::expected<std::vector<BlogRecord>, XmlEventError> readBlogFeed(std::span<const uint8_t> feed,
                                                                  size_t maxBytes) {
  std::vector<BlogRecord> records;
  BlogRecord current;
  EntryText text;
  XmlEventHandlers handlers;
  handlers.didStartElement = [&](const std::string& name, const XmlEventAttributes&) {
    if (name == "entry" || name == "media:content") text.collecting = true;
    text.start();
  };
  handlers.foundCharacters = [&](std::string_view characters) { text.characters(characters); };
  handlers.didEndElement = [&](const std::string& name) {
    if (!text.collecting) return;
    if (name == "id") {
      if (std::string blogId = blogIdOfEntryId(text.value); !blogId.empty())
        current.blogId = std::move(blogId);
    } else if (name == "title") {
      current.title = text.value;
      records.push_back(current);
    }
  };
  if (auto read = readFeedEvents("blog feed", feed, handlers, maxBytes); !read)
    return tl::unexpected(read.error());
  return records;
}

std::vector<std::string> readPhotoFeedURLs(std::span<const uint8_t> feed, size_t maxBytes) {
  std::vector<std::string> urls;
  XmlEventHandlers handlers;
  handlers.didStartElement = [&](const std::string& name, const XmlEventAttributes& attributes) {
    if (name == "media:content") urls.push_back(attributeValue(attributes, "url"));
  };
  // A feed cut off is not the album: its photos are not shown as if they were all of it.
  if (!readFeedEvents("photo feed", feed, handlers, maxBytes)) urls.clear();
  return urls;
}

std::string googleThumbnailURL(std::string_view photoURL) {
  const size_t slash = photoURL.rfind('/');
  if (slash == std::string_view::npos) return "";
  return std::string(photoURL.substr(0, slash)) + "/s72/" + std::string(photoURL.substr(slash + 1));
}

std::string uploadedPhotoURL(std::span<const uint8_t> reply) {
  std::string url;
  const bool entry =
      readAtomEntry(reply, [&](const std::string& name, const XmlEventAttributes& attributes, int) {
        if (name != "media:content") return;
        if (std::string found = attributeValue(attributes, "url"); !found.empty()) url = std::move(found);
      });
  // An entry cut off is no answer of the upload, whatever it named before the break.
  return entry ? url : std::string();
}

bool atomEntryPublished(std::span<const uint8_t> reply) {
  const std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  if (text.find("<published>") == std::string_view::npos) return false;
  bool published = false;
  const bool entry = readAtomEntry(reply, [&](const std::string& name, const XmlEventAttributes&, int depth) {
    if (depth == 1 && name == "published") published = true;
  });
  return entry && published;
}

}  // namespace quilt
