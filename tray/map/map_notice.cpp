#include "tray/map/map_notice.h"

#include <algorithm>

#include "foundation/localized_text.h"
#include "foundation/ui/text_fitting.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls/label.h"

namespace quilt {

namespace {

constexpr double kWidth = 260, kPadding = 12, kGap = 6, kCornerRadius = 8;

// A white label of the text, as tall as its wrapped lines, at the top of the room left.
std::shared_ptr<ui::Label> noticeLine(const std::string& text, gfx::FontPtr font, double top) {
  auto label = std::make_shared<ui::Label>(gfx::Rect{kPadding, top, kWidth - 2 * kPadding, 0});
  label->setText(text);
  label->setFont(std::move(font));
  label->setTextColor(gfx::Color::white());
  label->setBackgroundColor(gfx::Color::clear());
  label->setTextAlignment(gfx::TextAlignment::Center);
  wrapLabelToWidth(*label, kWidth - 2 * kPadding);
  // Centred across the whole notice, not only across its widest line.
  label->setFrame({kPadding, top, kWidth - 2 * kPadding, label->frame().size.height});
  return label;
}

}  // namespace

std::shared_ptr<ui::View> makeMapNotice(const gfx::Rect& area, const std::string& titleKey,
                                        const std::string& messageKey) {
  auto notice = std::make_shared<ui::View>();
  notice->setBackgroundColor({0, 0, 0, 0.75});
  notice->setCornerRadius(kCornerRadius);
  notice->setUserInteractionEnabled(false);
  auto title = noticeLine(localizedText(titleKey), gfx::Font::boldSystemFont(16), kPadding);
  auto message =
      noticeLine(localizedText(messageKey), gfx::Font::systemFont(14), title->frame().maxY() + kGap);
  notice->addSubview(title);
  notice->addSubview(message);
  const double height = std::min(message->frame().maxY() + kPadding, area.height());
  notice->setFrame({area.midX() - kWidth / 2, area.midY() - height / 2, kWidth, height});
  notice->setHidden(true);
  return notice;
}

}  // namespace quilt
