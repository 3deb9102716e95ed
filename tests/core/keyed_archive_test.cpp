/*
 * Tests a keyed archiver and unarchiver that turn graphs of Archivable objects into class-tagged
 * dictionaries and back. Each object writes its fields under string keys in encode, and a static
 * decode reads them back through typed decoders. The archiver wraps everything in a binary
 * property-list envelope holding $format, $version and $top. The unarchiver opens those bytes
 * against an ArchiveClassRegistry and optional limits, checking each value's type and reporting
 * failures as a path of keys and indices. Photo, Cell and Album form the sample graph, and the
 * tests cover round trips, the stored layout, type errors, corrupt input, limits and what the
 * archiver refuses to write.
 */
#include "platform/core/keyed_archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using core::ArchiveResult;
using core::KeyedArchiver;
using core::KeyedUnarchiver;
using core::Value;

// A small object graph: an album holds cells, a cell may hold a photo.
struct Photo : core::Archivable {
  std::string name;
  core::Data pixels;
  // Only written when set, so decode must test for the key before reading it, and an archive
  // without it leaves this empty.
  std::optional<std::string> filepath;

  std::string archiveClassName() const override { return "Photo"; }
  void encode(KeyedArchiver& a) const override {
    a.encodeString("name", name);
    a.encodeData("pixels", pixels);
    if (filepath) a.encodeString("filepath", *filepath);
  }
  // Both keys are read before either result is checked, so when both fail the error for name is
  // returned, not the one for pixels.
  static ArchiveResult<std::shared_ptr<Photo>> decode(const KeyedUnarchiver& u) {
    auto p = std::make_shared<Photo>();
    auto name = u.decodeString("name");
    auto pixels = u.decodeData("pixels");
    if (!name) return tl::unexpected(name.error());
    if (!pixels) return tl::unexpected(pixels.error());
    p->name = *name;
    p->pixels = *pixels;
    // Without this guard, a photo archived with no filepath would fail here with "filepath:
    // missing".
    if (u.containsValueForKey("filepath")) {
      auto path = u.decodeString("filepath");
      if (!path) return tl::unexpected(path.error());
      p->filepath = *path;
    }
    return p;
  }
};

struct Cell : core::Archivable {
  int64_t index = 0;
  double scale = 1;
  bool flipped = false;
  // May be null, and encoding a null object writes no key at all (see the last archiver test), so
  // decode treats "photo" as optional.
  std::shared_ptr<Photo> photo;

  std::string archiveClassName() const override { return "Cell"; }
  void encode(KeyedArchiver& a) const override {
    a.encodeInt("index", index);
    a.encodeDouble("scale", scale);
    a.encodeBool("flipped", flipped);
    a.encodeObject("photo", photo);
  }
  static ArchiveResult<std::shared_ptr<Cell>> decode(const KeyedUnarchiver& u) {
    auto c = std::make_shared<Cell>();
    auto index = u.decodeInt("index");
    auto scale = u.decodeDouble("scale");
    auto flipped = u.decodeBool("flipped");
    if (!index) return tl::unexpected(index.error());
    if (!scale) return tl::unexpected(scale.error());
    if (!flipped) return tl::unexpected(flipped.error());
    c->index = *index;
    c->scale = *scale;
    c->flipped = *flipped;
    if (u.containsValueForKey("photo")) {
      auto photo = u.decodeObject<Photo>("photo");
      if (!photo) return tl::unexpected(photo.error());
      c->photo = *photo;
    }
    return c;
  }
};

struct Album : core::Archivable {
  std::string title;
  std::vector<std::shared_ptr<Cell>> cells;
  std::vector<double> weights;

  std::string archiveClassName() const override { return "Album"; }
  void encode(KeyedArchiver& a) const override {
    a.encodeString("title", title);
    // A null entry in this vector makes archivedData fail, unlike a null single object, which is
    // simply left out.
    a.encodeObjectArray("cells", cells);
    a.encodeDoubleArray("weights", weights);
  }
  // Every key is required here, so an archive lacking weights fails with "root.weights: missing".
  static ArchiveResult<std::shared_ptr<Album>> decode(const KeyedUnarchiver& u) {
    auto album = std::make_shared<Album>();
    auto title = u.decodeString("title");
    // Each entry must be a dictionary whose $class the registry maps to Cell, and any failure
    // names its index, such as cells[0].
    auto cells = u.decodeObjectArray<Cell>("cells");
    auto weights = u.decodeDoubleArray("weights");
    if (!title) return tl::unexpected(title.error());
    if (!cells) return tl::unexpected(cells.error());
    if (!weights) return tl::unexpected(weights.error());
    album->title = *title;
    album->cells = *cells;
    album->weights = *weights;
    return album;
  }
};

// An object that archives itself inside itself, as a graph with a back reference would.
struct Loop : core::Archivable {
  std::string archiveClassName() const override { return "Loop"; }
  void encode(KeyedArchiver& a) const override { a.encodeObject("self", *this); }
};

// The function-local static is filled once, on the first call, by the lambda. Decoding looks up
// each stored $class tag, which encode writes from archiveClassName, so the names registered here
// match those strings.
core::ArchiveClassRegistry& registry() {
  static core::ArchiveClassRegistry r;
  static const bool filled = [] {
    r.add<Photo>("Photo");
    r.add<Cell>("Cell");
    r.add<Album>("Album");
    return true;
  }();
  (void)filled;
  return r;
}

// Builds a fresh graph on each call, so a test can compare a decoded copy against a second one.
// Tracing the loop gives indexes -1, 0 and 1, scales 0.5, 1.5 and 2.5, and flipped false, true and
// false. Cell 1 has no photo, photo0 holds 100 zero bytes, and photo2 holds 102 bytes of value 2
// plus a filepath.
std::shared_ptr<Album> sampleAlbum() {
  auto album = std::make_shared<Album>();
  album->title = "Summer \xE2\x98\x80";
  for (int i = 0; i < 3; ++i) {
    auto cell = std::make_shared<Cell>();
    cell->index = i - 1;
    cell->scale = 0.5 + i;
    cell->flipped = i % 2 == 1;
    if (i != 1) {
      cell->photo = std::make_shared<Photo>();
      cell->photo->name = "photo" + std::to_string(i);
      cell->photo->pixels = core::Data(100 + i, static_cast<uint8_t>(i));
      if (i == 2) cell->photo->filepath = "local/current/p2.jpg";
    }
    album->cells.push_back(cell);
  }
  // A negative value and a large exponent check that reals come back unchanged.
  album->weights = {0.25, -1, 1e10};
  return album;
}

// Wraps hand-made top-level values in the archive envelope.
core::Data archiveWithTop(Value top) {
  // Builds the envelope by hand, with the same $format and $version 1 the unarchiver accepts; the
  // "wrong version" case shows 2 is refused. If serialization fails, the test is marked failed and
  // empty bytes are returned.
  auto bytes = core::serializePropertyList(
      Value(core::Dictionary{
          {"$format", "quiltorama.keyed-archive"}, {"$version", 1}, {"$top", std::move(top)}}),
      core::PropertyListFormat::Binary);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(core::Data{});
}

// Adds the $class tag, replacing any $class already in values.
Value object(const char* cls, core::Dictionary values) {
  values["$class"] = cls;
  return Value(std::move(values));
}

TEST(KeyedArchive, NestedObjectGraphRoundTrips) {
  KeyedArchiver archiver;
  // Plain values can sit beside objects at the top level, and the top level itself has no class
  // name (checked below).
  archiver.encodeString("saveVer", "1.0.0.0");
  archiver.encodeInt("stageType", 2);
  archiver.encodeObject("album", *sampleAlbum());
  auto bytes = archiver.archivedData();
  ASSERT_TRUE(bytes.has_value()) << bytes.error();

  // open parses and checks the envelope, and values are decoded afterwards on demand, key by key.
  auto u = KeyedUnarchiver::open(*bytes, registry());
  ASSERT_TRUE(u.has_value()) << u.error();
  EXPECT_EQ(u->decodeString("saveVer"), "1.0.0.0");
  EXPECT_EQ(u->decodeInt("stageType"), 2);
  EXPECT_TRUE(u->className().empty());
  auto album = u->decodeObject<Album>("album");
  ASSERT_TRUE(album.has_value()) << album.error();
  const auto want = sampleAlbum();
  EXPECT_EQ((*album)->title, want->title);
  EXPECT_EQ((*album)->weights, want->weights);
  ASSERT_EQ((*album)->cells.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Cell& got = *(*album)->cells[i];
    const Cell& exp = *want->cells[i];
    EXPECT_EQ(got.index, exp.index);
    EXPECT_EQ(got.scale, exp.scale);
    EXPECT_EQ(got.flipped, exp.flipped);
    // Null-ness must match before either photo is dereferenced.
    ASSERT_EQ(got.photo == nullptr, exp.photo == nullptr) << i;
    if (exp.photo) {
      EXPECT_EQ(got.photo->name, exp.photo->name);
      EXPECT_EQ(got.photo->pixels, exp.photo->pixels);
      EXPECT_EQ(got.photo->filepath, exp.photo->filepath);
    }
  }
}

TEST(KeyedArchive, ArchiveIsABinaryListOfClassTaggedDictionaries) {
  auto bytes = KeyedArchiver::archiveRootObject(*sampleAlbum());
  ASSERT_TRUE(bytes.has_value()) << bytes.error();
  // The first eight bytes are the binary property-list header.
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
  auto plist = core::parsePropertyList(*bytes);
  ASSERT_TRUE(plist.has_value());
  // archiveRootObject stores the object under "root" in $top, and nested objects appear inline as
  // dictionaries tagged with $class.
  const Value* root = plist->find("$top")->find("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(*root->find("$class")->asString(), "Album");
  const Value& firstCell = (*root->find("cells")->asArray())[0];
  EXPECT_EQ(*firstCell.find("$class")->asString(), "Cell");
  EXPECT_EQ(*firstCell.find("photo")->find("$class")->asString(), "Photo");
  // A double array is stored as a plain array of reals.
  EXPECT_EQ(*root->find("weights"), Value(core::Array{0.25, -1.0, 1e10}));

  auto back = KeyedUnarchiver::unarchiveRootObject<Album>(*bytes, registry());
  ASSERT_TRUE(back.has_value()) << back.error();
  EXPECT_EQ((*back)->cells.size(), 3u);
}

TEST(KeyedArchive, TypedDecodersCheckTypesAndNameThePath) {
  auto bytes = archiveWithTop(Value(core::Dictionary{
      {"flag", true},
      {"count", 7},
      {"ratio", 0.5},
      {"name", "n"},
      {"blob", core::Data{1}},
      {"list", core::Array{1, "x"}},
  }));
  auto u = KeyedUnarchiver::open(bytes, registry());
  ASSERT_TRUE(u.has_value()) << u.error();
  // Widening only goes one way: decodeInt on the real "ratio" fails below.
  EXPECT_EQ(u->decodeDouble("count"), 7.0) << "integers widen to doubles";
  EXPECT_TRUE(u->containsValueForKey("flag"));
  EXPECT_FALSE(u->containsValueForKey("absent"));
  // $class is reserved, so it is never reported as a value, and the archiver refuses it as a key.
  EXPECT_FALSE(u->containsValueForKey("$class"));

  // A decode that wrongly succeeds becomes a marker string, so it shows as a mismatch instead of
  // an empty error.
  auto errorOf = [](const auto& r) { return r.has_value() ? std::string("(succeeded)") : r.error(); };
  // Messages follow "key: expected X, found Y", and array elements add their index, as in list[1].
  const std::pair<std::string, std::string> cases[] = {
      {errorOf(u->decodeBool("count")), "count: expected a boolean, found an integer"},
      {errorOf(u->decodeInt("ratio")), "ratio: expected an integer, found a real number"},
      {errorOf(u->decodeInt("flag")), "flag: expected an integer, found a boolean"},
      {errorOf(u->decodeDouble("name")), "name: expected a number, found a string"},
      {errorOf(u->decodeString("blob")), "blob: expected a string, found data"},
      {errorOf(u->decodeData("name")), "name: expected data, found a string"},
      {errorOf(u->decodeDoubleArray("list")), "list[1]: expected a number, found a string"},
      {errorOf(u->decodeDoubleArray("flag")), "flag: expected an array, found a boolean"},
      {errorOf(u->decodeObject<Photo>("count")), "count: expected an object, found an integer"},
      {errorOf(u->decodeObjectArray<Photo>("list")), "list[0]: expected an object, found an integer"},
      {errorOf(u->decodeString("absent")), "absent: missing"},
      {errorOf(u->decodeObject<Photo>("absent")), "absent: missing"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(KeyedArchive, CorruptArchivesAreRejectedWithReasons) {
  auto good = KeyedArchiver::archiveRootObject(*sampleAlbum());
  ASSERT_TRUE(good.has_value());

  // Objects nested 100 deep: cells holding photos are fine, but here each "Cell" holds another Cell.
  Value deep = object("Photo", {{"name", "x"}, {"pixels", core::Data{}}});
  // Builds 100 Cells, each holding the next under "photo", with a Photo at the bottom. The
  // expected failure is the depth limit, not the Cell found where a Photo is decoded.
  for (int i = 0; i < 100; ++i)
    deep = object("Cell", {{"index", 0}, {"scale", 1.0}, {"flipped", false}, {"photo", deep}});
  // A complete Cell without a photo, used as a root where an Album is expected.
  const Value goodCell = object("Cell", {{"index", 0}, {"scale", 1.0}, {"flipped", false}});

  struct Case {
    const char* name;
    core::Data bytes;
    std::string expected;  // a part of the error message
  } cases[] = {
      {"truncated", core::Data(good->begin(), good->begin() + good->size() / 2), "property list"},
      {"empty", core::Data{}, "empty"},
      {"plain property list",
       core::serializePropertyList(Value(core::Dictionary{{"root", 1}}), core::PropertyListFormat::Xml)
           .value(),
       "not a keyed archive"},
      {"wrong version",
       [] {
         // Version 2 is refused, even though the rest of the envelope is well formed.
         return core::serializePropertyList(Value(core::Dictionary{{"$format", "quiltorama.keyed-archive"},
                                                                   {"$version", 2},
                                                                   {"$top", core::Dictionary{}}}),
                                            core::PropertyListFormat::Binary)
             .value();
       }(),
       "version"},
      {"top not a dictionary",
       [] {
         return core::serializePropertyList(
                    Value(core::Dictionary{
                        {"$format", "quiltorama.keyed-archive"}, {"$version", 1}, {"$top", core::Array{}}}),
                    core::PropertyListFormat::Binary)
             .value();
       }(),
       "top-level"},
      {"missing class name",
       archiveWithTop(Value(core::Dictionary{{"root", core::Dictionary{{"title", "t"}}}})),
       "root: object without a class name"},
      {"class name not a string",
       archiveWithTop(Value(core::Dictionary{{"root", core::Dictionary{{"$class", 5}}}})),
       "root: object without a class name"},
      {"unknown class", archiveWithTop(Value(core::Dictionary{{"root", object("Rocket", {})}})),
       "root: unknown class \"Rocket\""},
      {"unexpected class", archiveWithTop(Value(core::Dictionary{{"root", goodCell}})),
       "root: object of class Cell is not of the expected type"},
      {"wrong type inside",
       archiveWithTop(Value(core::Dictionary{
           {"root", object("Album", {{"title", "t"},
                                     {"weights", core::Array{}},
                                     {"cells", core::Array{object("Cell", {{"index", "zero"},
                                                                           {"scale", 1.0},
                                                                           {"flipped", false}})}}})}})),
       "root.cells[0].index: expected an integer, found a string"},
      {"missing key inside",
       archiveWithTop(
           Value(core::Dictionary{{"root", object("Album", {{"title", "t"}, {"cells", core::Array{}}})}})),
       "root.weights: missing"},
      {"deep nesting",
       archiveWithTop(Value(core::Dictionary{
           {"root",
            object("Album", {{"title", "t"}, {"weights", core::Array{}}, {"cells", core::Array{deep}}})}})),
       "nested deeper than"},
      {"huge count",
       archiveWithTop(
           Value(core::Dictionary{{"root", object("Album", {{"title", "t"},
                                                            {"weights", core::Array(100'001, Value(1.0))},
                                                            {"cells", core::Array{}}})}})),
       "an array of 100001 entries, more than the 100000"},  // refused as the file is read
  };
  // Every case must fail, and its error must contain the expected fragment.
  for (const auto& c : cases) {
    auto album = KeyedUnarchiver::unarchiveRootObject<Album>(c.bytes, registry());
    ASSERT_FALSE(album.has_value()) << c.name;
    EXPECT_NE(album.error().find(c.expected), std::string::npos) << c.name << ": " << album.error();
  }
}

TEST(KeyedArchive, EveryTruncationAndByteFlipFailsCleanly) {
  auto good = KeyedArchiver::archiveRootObject(*sampleAlbum());
  ASSERT_TRUE(good.has_value());
  // Every proper prefix, from zero bytes up to one short of the full size, must be refused.
  for (size_t n = 0; n < good->size(); ++n)
    EXPECT_FALSE(
        (KeyedUnarchiver::unarchiveRootObject<Album>(std::span(good->data(), n), registry())).has_value());
  // Results are discarded because a flipped byte may still leave a readable archive. This loop
  // only requires that each decode returns.
  for (size_t i = 0; i < good->size(); ++i) {
    core::Data damaged = *good;
    // XOR with a nonzero mask always changes the byte.
    damaged[i] ^= 0x5A;
    (void)KeyedUnarchiver::unarchiveRootObject<Album>(damaged, registry());
  }
}

TEST(KeyedArchive, LimitsCanBeTightened) {
  auto good = KeyedArchiver::archiveRootObject(*sampleAlbum());
  ASSERT_TRUE(good.has_value());
  core::UnarchiveLimits shallow;
  // Depth counts each nested object: the Album is 1 and its cells are 2, so cell 0's photo at
  // depth 3 fails. Cell 1 has no photo, but cell 0 is reached first.
  shallow.maxObjectDepth = 2;  // album and cells, but not the cells' photos
  // The depth limit does not stop open; it applies while objects are decoded.
  auto u = KeyedUnarchiver::open(*good, registry(), shallow);
  ASSERT_TRUE(u.has_value());
  auto album = u->decodeObject<Album>("root");
  ASSERT_FALSE(album.has_value());
  EXPECT_NE(album.error().find("root.cells[0].photo: objects nested deeper than 2"), std::string::npos)
      << album.error();

  core::UnarchiveLimits few;
  // The sample has three cells and three weights, both over 2.
  few.maxArrayCount = 2;
  // Refused as the file is read, before anything is decoded.
  auto v = KeyedUnarchiver::open(*good, registry(), few);
  ASSERT_FALSE(v.has_value());
  EXPECT_NE(v.error().find("entries, more than the 2"), std::string::npos) << v.error();
}

TEST(KeyedArchive, ArchiverReportsWhatItCannotWrite) {
  {
    // Encoding calls return nothing; each bad input below is reported only when archivedData is
    // asked for.
    KeyedArchiver a;
    a.encodeInt("$class", 1);
    EXPECT_FALSE(a.archivedData().has_value());
  }
  {
    KeyedArchiver a;
    // An empty key is refused, as is the reserved $class above.
    a.encodeInt("", 1);
    EXPECT_FALSE(a.archivedData().has_value());
  }
  {
    KeyedArchiver a;
    std::vector<std::shared_ptr<Cell>> cells{std::make_shared<Cell>(), nullptr};
    a.encodeObjectArray("cells", cells);
    EXPECT_FALSE(a.archivedData().has_value());
  }
  {
    KeyedArchiver a;
    // A string the archiver refuses to write.
    a.encodeString("bad", "\xFF");
    EXPECT_FALSE(a.archivedData().has_value());
  }
  auto loop = KeyedArchiver::archiveRootObject(Loop());
  ASSERT_FALSE(loop.has_value());
  EXPECT_NE(loop.error().find("nested deeper"), std::string::npos) << loop.error();

  KeyedArchiver a;
  // A null object leaves the key out, and archiving still succeeds.
  a.encodeObject("nothing", std::shared_ptr<const core::Archivable>());
  auto bytes = a.archivedData();
  ASSERT_TRUE(bytes.has_value());
  auto u = KeyedUnarchiver::open(*bytes, registry());
  ASSERT_TRUE(u.has_value());
  EXPECT_FALSE(u->containsValueForKey("nothing"));
}

TEST(KeyedArchive, SharedRegistryFindsRegisteredClasses) {
  // The shared registry is process-wide, so a distinct name avoids clashing with other
  // registrations; the name need not match archiveClassName for find.
  core::ArchiveClassRegistry::shared().add<Photo>("KeyedArchiveTestPhoto");
  EXPECT_TRUE(core::ArchiveClassRegistry::shared().find("KeyedArchiveTestPhoto").has_value());
  EXPECT_FALSE(core::ArchiveClassRegistry::shared().find("KeyedArchiveTestNothing").has_value());
}

}  // namespace
