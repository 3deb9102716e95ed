/*
 * Builds and queries vertex index lists; a position outside the list answers -1 rather than
 * throwing, and the template turns that into its own range errors.
 */
#include "model/template/qm_vertex_index_list.h"

#include <algorithm>

namespace quilt {

QMVertexIndexList QMVertexIndexList::vertexIndexListWithIndexAndIndex(int first, int second) {
  return QMVertexIndexList({first, second});
}

QMVertexIndexList QMVertexIndexList::vertexIndexListWithIndexs(std::initializer_list<int> values) {
  std::vector<int> indexs;
  for (int value : values) {
    // The list stops at the first negative value: {3, 5, -1, 7} gives [3, 5].
    if (value < 0) break;
    indexs.push_back(value);
  }
  return QMVertexIndexList(std::move(indexs));
}

int QMVertexIndexList::vertexIndexAtIndex(int position) const {
  if (position < 0 || position >= count()) return -1;
  return indexs_[position];
}

bool QMVertexIndexList::hasVertexIndex(int index) const {
  // A linear scan, so a repeated index is found at its first occurrence.
  return std::find(indexs_.begin(), indexs_.end(), index) != indexs_.end();
}

}  // namespace quilt
