// Fuzz target for the property list reader and the keyed unarchiver: any bytes must come back as a value
// or an error, never a crash, a hang or undefined behaviour. Whatever is read must also survive a save:
// the value written in either format (settings are saved as XML, archives as binary) and read again is
// equal to the first, and an archive's objects written back and read again write an equal archive.
// The corpus in plist_archive_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/property_list.h"

namespace {

// A class that uses every kind of decode, so archives reach each of them, and writes back what it read.
struct Node : core::Archivable {
  std::optional<bool> flag;
  std::optional<int64_t> count;
  std::optional<double> ratio;
  std::optional<std::string> name;
  std::optional<core::Data> image;
  std::optional<std::vector<double>> frame;
  std::shared_ptr<Node> child;
  std::optional<std::vector<std::shared_ptr<Node>>> children;

  std::string archiveClassName() const override { return "Node"; }
  void encode(core::KeyedArchiver& a) const override {
    if (flag) a.encodeBool("flag", *flag);
    if (count) a.encodeInt("count", *count);
    if (ratio) a.encodeDouble("ratio", *ratio);
    if (name) a.encodeString("name", *name);
    if (image) a.encodeData("image", *image);
    if (frame) a.encodeDoubleArray("frame", *frame);
    if (child) a.encodeObject("child", *child);
    if (children) a.encodeObjectArray("children", *children);
  }
  static core::ArchiveResult<std::shared_ptr<Node>> decode(const core::KeyedUnarchiver& u) {
    auto node = std::make_shared<Node>();
    if (auto v = u.decodeBool("flag")) node->flag = *v;
    if (auto v = u.decodeInt("count")) node->count = *v;
    if (auto v = u.decodeDouble("ratio")) node->ratio = *v;
    if (auto v = u.decodeString("name")) node->name = *v;
    if (auto v = u.decodeData("image")) node->image = *v;
    if (auto v = u.decodeDoubleArray("frame")) node->frame = *v;
    if (u.containsValueForKey("child")) {
      auto child = u.decodeObject<Node>("child");
      if (!child) return tl::unexpected(child.error());
      node->child = *child;
    }
    if (u.containsValueForKey("children")) {
      auto children = u.decodeObjectArray<Node>("children");
      if (!children) return tl::unexpected(children.error());
      node->children = *children;
    }
    return node;
  }
};

const core::ArchiveClassRegistry& registry() {
  static core::ArchiveClassRegistry r;
  static const bool filled = [] {
    r.add<Node>("Node");
    return true;
  }();
  (void)filled;
  return r;
}

void checkPropertyListRoundTrip(const core::Value& value) {
  for (auto format : {core::PropertyListFormat::Xml, core::PropertyListFormat::Binary}) {
    auto written = core::serializePropertyList(value, format);
    fuzzCheck(written.has_value(), "a property list that was read can be written");
    auto again = core::parsePropertyList(*written);
    fuzzCheck(again.has_value(), "a property list that was written can be read");
    fuzzCheck(sameValue(value, *again), "a property list reads back equal after a save");
  }
}

// The archive of the objects read from `archive`, as the application would save them again.
std::optional<core::Data> rewrite(const core::KeyedUnarchiver& archive) {
  core::KeyedArchiver archiver;
  if (auto root = archive.decodeObject<Node>("root")) archiver.encodeObject("root", **root);
  if (auto list = archive.decodeObjectArray<Node>("list")) archiver.encodeObjectArray("list", *list);
  if (auto version = archive.decodeString("saveVer")) archiver.encodeString("saveVer", *version);
  auto bytes = archiver.archivedData();
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

void checkArchiveRoundTrip(const core::KeyedUnarchiver& archive) {
  auto first = rewrite(archive);
  fuzzCheck(first.has_value(), "objects that were read can be archived");
  auto reopened = core::KeyedUnarchiver::open(*first, registry());
  fuzzCheck(reopened.has_value(), "an archive that was written can be opened");
  auto second = rewrite(*reopened);
  fuzzCheck(second.has_value() && sameList(*second, *first), "archived objects read back equal after a save");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (auto value = core::parsePropertyList(bytes)) checkPropertyListRoundTrip(*value);
  if (auto archive = core::KeyedUnarchiver::open(bytes, registry())) checkArchiveRoundTrip(*archive);
  return 0;
}
