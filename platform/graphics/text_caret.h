// Where the caret stands in text laid out as drawText lays it out.
#pragma once

#include <string>

#include "platform/graphics/text.h"

namespace gfx {

// Where a caret after the text's last character stands when the text is drawn wrapped and aligned into
// rect by drawText (without a line limit): its x, the top of its line and the line's height, as a rect of
// width 0. After a trailing line break it starts the empty line below, placed by the alignment.
Rect caretRectAtEnd(const std::string& text, const Rect& rect, const Font& font, LineBreakMode mode,
                    TextAlignment alignment);

}  // namespace gfx
