#include "tray/sources/asset_denied_guide_view.h"

#include <span>
#include <variant>

#include "foundation/device_checks.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"

namespace quilt {

namespace {

// Every y has one value for the other screens and one for the 4-inch phone.
struct Y {
  double normal, tall;
  double at(bool tallPhone) const { return tallPhone ? tall : normal; }
};

// A bundle image at its own size ("" is the application's icon).
struct ImageAt {
  const char* name;
  double x;
  Y y;
};
// A bundle image drawn into a rect.
struct ImageIn {
  const char* name;
  double x;
  Y y;
  double width, height;
};
// Text wrapped by words and centred in a rect, in a colour (white level) and font.
struct Wrapped {
  const char* text;
  double white;
  bool bold;
  double size;
  double x;
  Y y;
  double width, height;
};
// One step line; "%@" stands for the application's name. Steps are bold 15 in white 0.46.
struct Step {
  const char* text;
  double x;
  Y y;
};
using Item = std::variant<ImageAt, ImageIn, Wrapped, Step>;

// The greys are as light as text on the white page may be and still read at 4.5:1; the message a
// shade darker than the steps.
constexpr double kGrey = 0.45;
constexpr double kStepWhite = 0.46;
constexpr double kStepFontSize = 15;
constexpr const char* kIcon = "";

constexpr const char* kLocationReason =
    "We couldn't read your albums.\niPhone OS requires apps accessing photos and videos to have permission "
    "to "
    "access location services since many of your photos may be geo-tagged.";
constexpr const char* kNoLocationKept = "This app DOES NOT collect or store any location information.";
constexpr const char* kEnableLocation = "Please, enable Location Services setting of this app.";

const Item kIOS6[] = {
    ImageAt{"AssetLock.png", 0, {20, 40}},
    Wrapped{
        "This app does not have access to your photos or videos.", kGrey, true, 17, 15, {180, 200}, 290, 45},
    Wrapped{"You can enable access in Privacy Settings.", kStepWhite, false, 15, 5, {230, 250}, 310, 40},
    ImageAt{"AssetSetting.png", 45, {280, 300}},
    Step{"1.Go to Setting App", 85, {285, 305}},
    ImageAt{"AssetPrivacy.png", 45, {320, 340}},
    Step{"2.Go to Privacy", 85, {325, 345}},
    ImageAt{"AssetPhoto.png", 45, {360, 380}},
    Step{"3.Go to Photos", 85, {365, 385}},
    ImageAt{kIcon, 45, {400, 420}},
    Step{"4.Turn on %@", 85, {405, 425}},
    ImageIn{"AssetOn.png", 255, {406, 426}, 51, 18},
};

const Item kIOS5[] = {
    ImageIn{"AssetLock.png", 80, {20, 40}, 160, 70},
    Wrapped{kLocationReason, kGrey, false, 14, 15, {100, 120}, 290, 100},
    Wrapped{kNoLocationKept, 0.4, false, 14, 10, {200, 220}, 300, 40},
    Wrapped{kEnableLocation, kStepWhite, false, 12, 5, {250, 270}, 310, 20},
    ImageAt{"AssetSetting.png", 45, {280, 300}},
    Step{"1.Go to Setting App", 85, {285, 305}},
    ImageAt{"AssetLocation.png", 45, {320, 340}},
    Step{"2.Go to Location Services", 85, {325, 345}},
    ImageAt{kIcon, 45, {360, 380}},
    Step{"3.Turn on %@", 85, {365, 385}},
    ImageIn{"AssetOn.png", 255, {366, 386}, 51, 18},
};

const Item kIOS4[] = {
    ImageIn{"AssetLock.png", 80, {10, 40}, 160, 70},
    Wrapped{kLocationReason, kGrey, false, 14, 15, {90, 120}, 290, 100},
    Wrapped{kNoLocationKept, 0.4, false, 14, 10, {190, 220}, 300, 40},
    Wrapped{kEnableLocation, kStepWhite, false, 12, 5, {240, 270}, 310, 20},
    ImageAt{"AssetSetting.png", 45, {270, 300}},
    Step{"1.Go to Setting App", 85, {275, 305}},
    ImageAt{"AssetSetting.png", 45, {310, 340}},
    Step{"2.Go to General", 85, {315, 345}},
    ImageAt{"AssetLocation.png", 45, {350, 380}},
    Step{"3.Go to Location Services", 85, {355, 385}},
    ImageAt{kIcon, 45, {390, 420}},
    Step{"4.Turn on %@", 85, {395, 425}},
    ImageIn{"AssetOn.png", 255, {396, 426}, 51, 18},
};

std::string withAppName(std::string text, const std::string& appName) {
  const auto at = text.find("%@");
  if (at != std::string::npos) text.replace(at, 2, appName);
  return text;
}

struct Painter {
  gfx::Context& context;
  const std::string& appName;
  const std::string& iconPath;
  bool tall;

  gfx::ImagePtr image(const char* name) const { return loadImage(*name ? name : iconPath); }
  void operator()(const ImageAt& item) const {
    if (auto picture = image(item.name)) {
      const gfx::Size size = picture->size();
      context.drawImage(picture, {item.x, item.y.at(tall), size.width, size.height});
    }
  }
  void operator()(const ImageIn& item) const {
    if (auto picture = image(item.name))
      context.drawImage(picture, {item.x, item.y.at(tall), item.width, item.height});
  }
  void operator()(const Wrapped& item) const {
    const gfx::FontPtr font =
        item.bold ? gfx::Font::boldSystemFont(item.size) : gfx::Font::systemFont(item.size);
    gfx::TextPaint paint;
    paint.fill = gfx::Color{item.white, item.white, item.white, 1};
    gfx::drawText(context, item.text, {item.x, item.y.at(tall), item.width, item.height}, *font,
                  gfx::LineBreakMode::WordWrap, gfx::TextAlignment::Center, paint);
  }
  void operator()(const Step& item) const {
    gfx::TextPaint paint;
    paint.fill = gfx::Color{kStepWhite, kStepWhite, kStepWhite, 1};
    gfx::drawText(context, withAppName(item.text, appName), {item.x, item.y.at(tall)},
                  *gfx::Font::boldSystemFont(kStepFontSize), paint);
  }
};

void drawItems(gfx::Context& context, std::span<const Item> items, const std::string& appName,
               const std::string& iconPath) {
  const Painter painter{context, appName, iconPath, isTallPhone()};
  for (const Item& item : items) std::visit(painter, item);
}

}  // namespace

std::shared_ptr<AssetDeniedGuideView> AssetDeniedGuideView::initWithFrame(const gfx::Rect& frame) {
  auto view = std::make_shared<AssetDeniedGuideView>(frame);
  view->setBackgroundColor(gfx::Color::white());
  return view;
}

void AssetDeniedGuideView::setAppName(std::string name) {
  appName_ = std::move(name);
  setNeedsDisplay();
}

void AssetDeniedGuideView::setIconPath(std::string path) {
  iconPath_ = std::move(path);
  setNeedsDisplay();
}

void AssetDeniedGuideView::draw(gfx::Context& context, const gfx::Rect&) {
  if (isSystemVersionAtLeast("6.0"))
    drawRectOnIOS6(context);
  else if (isSystemVersionAtLeast("5.0"))
    drawRectOnIOS5(context);
  else
    drawRectOnIOS4(context);
}

void AssetDeniedGuideView::drawRectOnIOS6(gfx::Context& context) const {
  drawItems(context, kIOS6, appName_, iconPath_);
}

void AssetDeniedGuideView::drawRectOnIOS5(gfx::Context& context) const {
  drawItems(context, kIOS5, appName_, iconPath_);
}

void AssetDeniedGuideView::drawRectOnIOS4(gfx::Context& context) const {
  drawItems(context, kIOS4, appName_, iconPath_);
}

}  // namespace quilt
