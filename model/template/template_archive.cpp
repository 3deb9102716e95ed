/*
 * Converts layout templates, their vertices and their vertex-index lists to and from keyed
 * archives, and registers the three classes by name. Indexes are stored as arrays of doubles and
 * are read back only as whole numbers in int range. Objects are stored as arrays of shared
 * pointers and copied into plain vectors when read. QMTemplate::decode reads the ratio, photo
 * count, vertices, lines, cells and optional strips in turn. It then rejects the whole template if
 * findBrokenReference reports a problem, so callers can index a decoded template without further
 * checks.
 */
#include "model/template/template_archive.h"

#include <climits>
#include <cmath>

#include "foundation/enum_names.h"
#include "model/page_archive_values.h"
#include "model/template/qm_template.h"
#include "platform/graphics/archive_values.h"

namespace quilt {

namespace {

using core::ArchiveResult;

// Wraps a message as the error side of an ArchiveResult, which converts to a result of any value
// type.
tl::unexpected<std::string> failure(const std::string& message) {
  return tl::unexpected(message);
}

// Indexes are archived as numbers; only whole numbers from 0 to INT_MAX are indexes.
ArchiveResult<std::vector<int>> decodeIndexes(const core::KeyedUnarchiver& unarchiver,
                                              const std::string& key) {
  auto numbers = unarchiver.decodeDoubleArray(key);
  if (!numbers) return tl::unexpected(numbers.error());
  std::vector<int> indexes;
  indexes.reserve(numbers->size());
  for (double n : *numbers) {
    // The negated form also rejects NaN, because every comparison with NaN is false: 3.0 gives 3,
    // while 2.5, -1 and NaN fail with the key named in the message.
    if (!(n >= 0 && n <= INT_MAX && n == std::floor(n)))
      return failure(key + ": " + std::to_string(n) + " is no index");
    indexes.push_back(static_cast<int>(n));
  }
  return indexes;
}

// Every int converts to a double exactly, so decodeIndexes reads these numbers back unchanged.
std::vector<double> asNumbers(const std::vector<int>& indexes) {
  return {indexes.begin(), indexes.end()};
}

template <typename T>
ArchiveResult<std::vector<T>> decodeValues(const core::KeyedUnarchiver& unarchiver, const std::string& key) {
  // Any error from decoding the array is passed on unchanged; otherwise each element is copied out
  // of its shared pointer into a plain value.
  auto objects = unarchiver.decodeObjectArray<T>(key);
  if (!objects) return tl::unexpected(objects.error());
  std::vector<T> values;
  values.reserve(objects->size());
  for (const auto& object : *objects) values.push_back(*object);
  return values;
}

template <typename T>
void encodeValues(core::KeyedArchiver& archiver, const std::string& key, const std::vector<T>& values) {
  std::vector<std::shared_ptr<const T>> objects;
  objects.reserve(values.size());
  // encodeObjectArray takes shared pointers, so each value is copied into its own shared object
  // for the write.
  for (const T& value : values) objects.push_back(std::make_shared<const T>(value));
  archiver.encodeObjectArray(key, objects);
}

bool validIndex(int index, size_t count) {
  // The sign is tested before the cast, so a negative index is rejected rather than converted to
  // size_t; with a count of 3, only 0, 1 and 2 pass.
  return index >= 0 && static_cast<size_t>(index) < count;
}

// Everything a template's users index without checking must exist.
std::string findBrokenReference(const QMTemplate& tmpl) {
  // Returns a description of the first problem found, checking lines, then vertices, cells, strips
  // and numPhoto in that order; an empty string means there is none.
  const size_t vertexCount = tmpl.vertexs().size(), lineCount = tmpl.lines().size();
  for (size_t l = 0; l < lineCount; ++l) {
    const auto& ends = tmpl.lines()[l].indexs();
    if (ends.size() != 2) return "line " + std::to_string(l) + " does not have two ends";
    for (int v : ends) {
      if (!validIndex(v, vertexCount)) return "line " + std::to_string(l) + " names a missing vertex";
    }
  }
  for (size_t v = 0; v < vertexCount; ++v) {
    const QMVertex& vertex = tmpl.vertexs()[v];
    // An Attach vertex needs at least one line and a Cross vertex at least two; other kinds need
    // none, but any lines they list must still exist.
    const size_t needed = vertex.type() == VertexType::Attach  ? 1
                          : vertex.type() == VertexType::Cross ? 2
                                                               : 0;
    if (vertex.lineIndexs().size() < needed) return "vertex " + std::to_string(v) + " lacks its lines";
    for (int l : vertex.lineIndexs()) {
      if (!validIndex(l, lineCount)) return "vertex " + std::to_string(v) + " rests on a missing line";
    }
  }
  for (size_t s = 0; s < tmpl.sections().size(); ++s) {
    for (int v : tmpl.sections()[s].indexs()) {
      if (!validIndex(v, vertexCount)) return "cell " + std::to_string(s) + " names a missing vertex";
    }
  }
  if (const auto& strips = tmpl.strips()) {
    // Strips are optional, but when present there must be one per cell, each with the same vertex
    // count as its cell.
    if (strips->size() != tmpl.sections().size()) return "the strips do not match the cells one for one";
    for (size_t s = 0; s < strips->size(); ++s) {
      if ((*strips)[s].count() != tmpl.sections()[s].count()) {
        return "strip " + std::to_string(s) + " does not match its cell";
      }
      for (int v : (*strips)[s].indexs()) {
        if (!validIndex(v, vertexCount)) return "strip " + std::to_string(s) + " names a missing vertex";
      }
    }
  }
  // numPhoto may be anything from 0 up to the cell count, so a numPhoto of 5 on a template with 4
  // cells fails.
  if (tmpl.numPhoto() < 0 || static_cast<size_t>(tmpl.numPhoto()) > tmpl.sections().size()) {
    return "numPhoto " + std::to_string(tmpl.numPhoto()) + " does not fit its " +
           std::to_string(tmpl.sections().size()) + " cells";
  }
  return {};
}

}  // namespace

void QMVertexIndexList::encode(core::KeyedArchiver& archiver) const {
  archiver.encodeDoubleArray("vertexIndexs", asNumbers(indexs_));
}

ArchiveResult<std::shared_ptr<QMVertexIndexList>> QMVertexIndexList::decode(
    const core::KeyedUnarchiver& unarchiver) {
  auto indexs = decodeIndexes(unarchiver, "vertexIndexs");
  if (!indexs) return tl::unexpected(indexs.error());
  return std::make_shared<QMVertexIndexList>(std::move(*indexs));
}

void QMVertex::encode(core::KeyedArchiver& archiver) const {
  // The kind is written only when set, and lineIndexs only when non-empty; decode mirrors this by
  // checking for each key before reading it.
  if (type_) encodeName(archiver, "vertexType", *type_);
  gfx::encodePoint(archiver, "vertexPosition", position_);
  archiver.encodeDouble("vertexRatio", ratio_);
  if (!lineIndexs_.empty()) archiver.encodeDoubleArray("lineIndexs", asNumbers(lineIndexs_));
  archiver.encodeBool("onEdge", onEdge_);
}

ArchiveResult<std::shared_ptr<QMVertex>> QMVertex::decode(const core::KeyedUnarchiver& unarchiver) {
  // An unknown or missing kind name gives no kind (logged): such a vertex is never moved.
  std::optional<std::string> name;
  if (unarchiver.containsValueForKey("vertexType")) {
    auto text = unarchiver.decodeString("vertexType");
    if (!text) return tl::unexpected(text.error());
    name = std::move(*text);
  }
  auto vertex = std::make_shared<QMVertex>(enumFromName<VertexType>(name));

  // The position has no fallback, so any error from decodePoint ends the decode. vertexRatio falls
  // back to 0, and lineIndexs and onEdge keep the values the new vertex was constructed with.
  auto position = gfx::decodePoint(unarchiver, "vertexPosition");
  if (!position) return tl::unexpected(position.error());
  vertex->position_ = *position;

  auto ratio = decodeFloatOr(unarchiver, "vertexRatio", 0);
  if (!ratio) return tl::unexpected(ratio.error());
  vertex->ratio_ = *ratio;

  if (unarchiver.containsValueForKey("lineIndexs")) {
    auto lines = decodeIndexes(unarchiver, "lineIndexs");
    if (!lines) return tl::unexpected(lines.error());
    vertex->lineIndexs_ = std::move(*lines);
  }
  if (unarchiver.containsValueForKey("onEdge")) {
    auto onEdge = unarchiver.decodeBool("onEdge");
    if (!onEdge) return tl::unexpected(onEdge.error());
    vertex->onEdge_ = *onEdge;
  }
  return vertex;
}

void QMTemplate::encode(core::KeyedArchiver& archiver) const {
  archiver.encodeDouble("paperRatio", paperRatio_);
  archiver.encodeInt("numPhoto", numPhoto_);
  encodeValues(archiver, "templateVertexs", vertexs_);
  encodeValues(archiver, "templateLines", lines_);
  encodeValues(archiver, "templateSections", sections_);
  // Strips are written only when the template has them, and decode calls setStrips only when the
  // key is present.
  if (strips_) encodeValues(archiver, "templateStrips", *strips_);
}

ArchiveResult<std::shared_ptr<QMTemplate>> QMTemplate::decode(const core::KeyedUnarchiver& unarchiver) {
  auto tmpl = std::make_shared<QMTemplate>(createWithEmpty());

  auto paperRatio = decodeFloatOr(unarchiver, "paperRatio", 0);
  if (!paperRatio) return tl::unexpected(paperRatio.error());
  // A missing paperRatio reads as 0, which passes; only a negative value fails, and the message
  // names its full key path.
  if (*paperRatio < 0) return failure(unarchiver.keyPath("paperRatio") + ": negative");
  tmpl->paperRatio_ = *paperRatio;

  // numPhoto is optional; when it is present, a value outside 0 to INT_MAX fails before the cast
  // narrows it to int.
  if (unarchiver.containsValueForKey("numPhoto")) {
    auto numPhoto = unarchiver.decodeInt("numPhoto");
    if (!numPhoto) return tl::unexpected(numPhoto.error());
    if (*numPhoto < 0 || *numPhoto > INT_MAX) return failure("numPhoto: out of range");
    tmpl->numPhoto_ = static_cast<int>(*numPhoto);
  }

  auto vertexs = decodeValues<QMVertex>(unarchiver, "templateVertexs");
  if (!vertexs) return tl::unexpected(vertexs.error());
  // Vertices, lines and cells are installed through their setters before any reference between
  // them is checked, because each part refers to the others by index.
  tmpl->setVertexs(std::move(*vertexs));
  auto lines = decodeValues<QMVertexIndexList>(unarchiver, "templateLines");
  if (!lines) return tl::unexpected(lines.error());
  tmpl->setLines(std::move(*lines));
  auto sections = decodeValues<QMVertexIndexList>(unarchiver, "templateSections");
  if (!sections) return tl::unexpected(sections.error());
  tmpl->setSections(std::move(*sections));
  if (unarchiver.containsValueForKey("templateStrips")) {
    auto strips = decodeValues<QMVertexIndexList>(unarchiver, "templateStrips");
    if (!strips) return tl::unexpected(strips.error());
    tmpl->setStrips(std::move(*strips));
  }

  // Validation runs only once every part is in place; a template with any broken reference is
  // discarded whole and never returned partly built.
  if (std::string broken = findBrokenReference(*tmpl); !broken.empty()) return failure("template: " + broken);
  return tmpl;
}

void registerTemplateArchiveClasses(core::ArchiveClassRegistry& registry) {
  // QMTemplate archives hold QMVertex and QMVertexIndexList objects as well, so all three names
  // must be registered to read a template back.
  registry.add<QMTemplate>("QMTemplate");
  registry.add<QMVertex>("QMVertex");
  registry.add<QMVertexIndexList>("QMVertexIndexList");
}

}  // namespace quilt
