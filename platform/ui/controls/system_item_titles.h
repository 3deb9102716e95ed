// The titles of the standard bar items (Done, Cancel, Edit, Save) in the language the application's texts
// are in, as the system gives them to every application whatever the application's own tables hold.
#pragma once

#include <string>

namespace ui {

enum class BarButtonSystemItem : int;

// The title of a standard item in a strings folder's language ("ko", "zh-Hant", "English" ...); English for
// a language the system has no titles in, empty for an item drawn as a pictogram.
std::string systemItemTitle(BarButtonSystemItem item, const std::string& language);

}  // namespace ui
