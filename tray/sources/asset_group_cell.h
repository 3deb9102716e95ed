// One album row of the library picker's album list: the album's poster, its name and photo count.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/image.h"
#include "platform/media/photo_library.h"
#include "platform/ui/controls/table_view_cell.h"

namespace quilt {

// An album as the picker lists it: what the library said, and its poster once read.
struct AssetGroup {
  media::LibraryAlbum album;
  gfx::ImagePtr poster;
};

class AssetGroupCell : public ui::TableViewCell {
 public:
  static constexpr gfx::Size kDefaultViewSize{75, 75};
  static constexpr double kDefaultRowHeight = 55;

  static std::shared_ptr<AssetGroupCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                      const std::string& reuseIdentifier);
  AssetGroupCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
      : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

  void addAssetGroup(const AssetGroup& group);
  // "name (count)"
  static std::string titleOfGroup(const AssetGroup& group);
};

}  // namespace quilt
