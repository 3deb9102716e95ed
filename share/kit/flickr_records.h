// Plain records of what the photo service lists: a photo set (also a single photo or a pseudo set of the
// photo grids), a group and a tag of the tag list. A text the service did not give is empty.
#pragma once

#include <string>

namespace quilt {

struct PhotoSet {
  std::string _title{};
  std::string _id{};
  std::string _primary{};  // the cover photo's id
  std::string _secret{};   // the cover photo's secret, part of its image address
  std::string _farm{};     // the storage farm of the cover photo
  std::string _server{};   // the storage server of the cover photo
  std::string _photos{};   // how many photos, as the service wrote it
  std::string _video{};    // how many videos (the attribute "videos")
};

struct PhotoGroup {
  std::string _groupid{};  // the attribute "nsid"
  std::string _title{};    // the group's name
  std::string _farm{};     // of the group's icon ("iconfarm")
  std::string _server{};   // of the group's icon ("iconserver")
  std::string _photos{};   // photos in the group's pool
};

struct TagCell {
  std::string _strTitle{};
  bool _bSelected = false;
  int _nIndex = 0;  // the tag's place in the full list when it was made
};

}  // namespace quilt
