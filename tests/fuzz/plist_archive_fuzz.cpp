// Fuzz target for the property list reader and the keyed unarchiver: any bytes must come back as a value
// or an error, never a crash, a hang or undefined behaviour. The corpus in plist_archive_corpus/ is
// replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/keyed_archive.h"
#include "platform/core/property_list.h"

namespace {

// A class that uses every kind of decode, so archives reach each of them.
struct Node : core::Archivable {
  std::string archiveClassName() const override { return "Node"; }
  void encode(core::KeyedArchiver&) const override {}
  static core::ArchiveResult<std::shared_ptr<Node>> decode(const core::KeyedUnarchiver& u) {
    (void)u.decodeBool("flag");
    (void)u.decodeInt("count");
    (void)u.decodeDouble("ratio");
    (void)u.decodeString("name");
    (void)u.decodeData("image");
    (void)u.decodeDoubleArray("frame");
    if (u.containsValueForKey("child")) {
      auto child = u.decodeObject<Node>("child");
      if (!child) return tl::unexpected(child.error());
    }
    if (u.containsValueForKey("children")) {
      auto children = u.decodeObjectArray<Node>("children");
      if (!children) return tl::unexpected(children.error());
    }
    return std::make_shared<Node>();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (auto value = core::parsePropertyList(bytes)) {
    // Whatever was read must survive being written and read again.
    for (auto format : {core::PropertyListFormat::Xml, core::PropertyListFormat::Binary}) {
      if (auto written = core::serializePropertyList(*value, format)) {
        if (!core::parsePropertyList(*written)) __builtin_trap();
      }
    }
  }
  if (auto archive = core::KeyedUnarchiver::open(bytes, registry())) {
    (void)archive->decodeObject<Node>("root");
    (void)archive->decodeObjectArray<Node>("list");
    (void)archive->decodeString("saveVer");
  }
  return 0;
}
