#include "tray/menu_frame.h"

#include "foundation/localized_text.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/text_fitting.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image_ops.h"
#include "platform/ui/controls/image_view.h"

namespace quilt {

namespace {

constexpr double kTitleRightMargin = 6;
constexpr double kMinimumTitleSize = 11;

}  // namespace

MenuFrame buildMenuFrame(ui::View& menu, const std::string& titleKey, double listHeightLess) {
  const double width = menu.bounds().width(), height = menu.bounds().height();

  auto background = std::make_shared<ui::ImageView>(gfx::Rect(0, 0, width, height));
  if (auto card = loadImage("bgPageStyle.png")) {
    const gfx::Size size = card->size();
    background->setImage(card);
    background->setCapInsets(
        gfx::stretchableCapInsets(size, static_cast<int>(size.width / 2), static_cast<int>(size.height / 2)));
  }
  menu.addSubview(background);

  auto title = std::make_shared<ui::Label>(gfx::Rect(15, 14, width - 30, 28));
  title->setBackgroundColor(gfx::Color::clear());
  title->setFont(gfx::Font::named("TrebuchetMS-Bold", 15));
  title->setTextAlignment(gfx::TextAlignment::Center);
  // A deep orange: the pure orange reads at only 2.4:1 on the card.
  title->setTextColor(gfx::Color::fromRGB255(180, 75, 0));
  title->setText(localizedText(titleKey));
  menu.addSubview(title);

  MenuFrame parts;
  parts.close = buttonWithTagFrame(1, {13, height - 59, width - 26, 47});
  setButtonTitle(*parts.close, localizedText("CLOSE"), std::nullopt, 0);
  setButtonStretchBackgroundNamed(*parts.close, "bgClose.png", 21, 0);
  menu.addSubview(parts.close);

  parts.list = std::make_shared<ui::ScrollView>(gfx::Rect(17, 48, width - 35, height - listHeightLess));
  parts.list->setBounces(false);
  menu.addSubview(parts.list);
  return parts;
}

ButtonPtr addMenuListButton(ui::ScrollView& list, int row, int tag, const std::string& imageName,
                            const std::string& titleKey, int titleLeft) {
  ButtonPtr button =
      buttonWithTagFrame(tag, {4, 4 + kMenuButtonPitch * row, kMenuButtonWidth, kMenuButtonHeight});
  setButtonStretchBackgroundNamed(*button, imageName, 100, 0);
  const std::string title = localizedText(titleKey);
  setButtonTitle(*button, title, std::nullopt, 0);
  // A title longer than the room right of the picture (a translation) is set smaller to show whole.
  const gfx::Size room{kMenuButtonWidth - titleLeft - kTitleRightMargin, kMenuButtonHeight};
  button->setFont(fontFittingBox(title, button->font(), room, 1, kMinimumTitleSize));
  button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  setButtonTitleInsets(*button, 0, titleLeft, 0, 0);
  list.addSubview(button);
  return button;
}

}  // namespace quilt
