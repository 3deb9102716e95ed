// An ordered list of vertex indexes: a line (two indexes), a cell outline or a triangle strip.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/keyed_archive.h"

namespace quilt {

class QMVertexIndexList : public core::Archivable {
 public:
  QMVertexIndexList() = default;
  explicit QMVertexIndexList(std::vector<int> indexs) : indexs_(std::move(indexs)) {}

  // A line from vertex `first` to vertex `second`.
  static QMVertexIndexList vertexIndexListWithIndexAndIndex(int first, int second);
  // The values before the first negative one, in order; the negative value ends the list and is not kept,
  // so a list that starts with a negative value is empty.
  static QMVertexIndexList vertexIndexListWithIndexs(std::initializer_list<int> values);

  // The index stored at `position`; -1 when the list has no such position.
  int vertexIndexAtIndex(int position) const;
  bool hasVertexIndex(int index) const;
  int count() const { return static_cast<int>(indexs_.size()); }

  const std::vector<int>& indexs() const { return indexs_; }
  void setIndexs(std::vector<int> indexs) { indexs_ = std::move(indexs); }

  // Archived as "vertexIndexs". Reading refuses anything but whole numbers from 0 up.
  std::string archiveClassName() const override { return "QMVertexIndexList"; }
  void encode(core::KeyedArchiver& archiver) const override;
  static core::ArchiveResult<std::shared_ptr<QMVertexIndexList>> decode(
      const core::KeyedUnarchiver& unarchiver);

 private:
  std::vector<int> indexs_;
};

}  // namespace quilt
