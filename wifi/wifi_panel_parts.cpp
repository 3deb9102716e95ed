/*
 * Holds the drawing, the control factories and the server start-up that the import and export
 * panels share. The panels call the drawing helpers from draw and the factories while building
 * their controls. addressFromNotification and showAddress together turn the resolved-addresses
 * notification, or a start failure, into the address line's text. startPanelServer sets the
 * connection class and then calls startConfiguredServer, which applies the Wi-Fi settings before
 * starting.
 */
#include "wifi/wifi_panel_parts.h"

#include "foundation/localized_text.h"
#include "foundation/text_format.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/drawing_helpers.h"
#include "foundation/ui/text_fitting.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/graphics/text.h"
#include "wifi/localhost_addresses.h"
#include "wifi/web_page.h"
#include "wifi/wifi_settings.h"

namespace quilt {

namespace {

// The separators' ends are fixed and do not follow the panel's width.
constexpr double kLineLeft = 40;
constexpr double kLineRight = 280;
// The description's type, set smaller, down to the minimum, where its lines would not all fit its place
// otherwise: a longer translation, or a script whose lines are taller.
constexpr const char* kDescriptionFontName = "Helvetica-Oblique";
constexpr double kDescriptionFontSize = 12, kDescriptionMinimumFontSize = 9;

}  // namespace

void drawPanelBackground(gfx::Context& context, const gfx::Rect& bounds) {
  context.save();
  context.setFillColor(kPanelGrey);
  context.beginPath();
  // Inset 20 at the sides and 24 at top and bottom, then rounded with radius 10.
  addRoundedRectPath(context, bounds.insetBy(20, 24), 10);
  context.fillPath();
  context.restore();
}

void drawPanelSeparator(gfx::Context& context, double y) {
  context.save();
  context.setShouldAntialias(false);
  context.setStrokeColor(gfx::Color{0.4, 0.4, 0.4, 1});
  context.setLineWidth(1);
  gfx::Path line;
  line.moveTo({kLineLeft, y});
  line.lineTo({kLineRight, y});
  context.strokePath(line);
  context.restore();
}

void drawPanelText(gfx::Context& context, const std::string& text, const gfx::Rect& rect,
                   const std::string& fontName, double fontSize, const gfx::Color& color) {
  gfx::TextPaint paint;
  paint.fill = color;
  gfx::drawText(context, text, rect, *gfx::Font::named(fontName, fontSize), gfx::LineBreakMode::WordWrap,
                gfx::TextAlignment::Center, paint);
}

void drawPanelDescription(gfx::Context& context, const std::string& text, double y, double width) {
  const gfx::Rect rect{20, y, width - 40, 50};
  // The fitted font only supplies the size, from 12 down to no less than 9; drawPanelText then
  // looks the font up again by name at that size.
  const gfx::FontPtr font = fontFittingBox(text, gfx::Font::named(kDescriptionFontName, kDescriptionFontSize),
                                           rect.size, 0, kDescriptionMinimumFontSize);
  drawPanelText(context, text, rect, kDescriptionFontName, font->size(), kPanelNoteGrey);
}

std::shared_ptr<ui::Label> makeAddressLabel(double width, double y) {
  return makeLabel({0, y, width, 20}, "", gfx::Font::named("Helvetica-Bold", 16), gfx::TextAlignment::Center,
                   gfx::Color::white(), gfx::Color::clear());
}

std::shared_ptr<ui::Label> makeAnnouncementLabel(double width, double y) {
  return makeLabel({0, y, width, 13}, "", gfx::Font::named("Helvetica-Oblique", 10),
                   gfx::TextAlignment::Center, kPanelNoteGrey, gfx::Color::clear());
}

std::shared_ptr<ui::Button> makeCloseButton(double width, double centreY, const std::string& titleKey) {
  // The frame is centred on (width / 2, centreY): for width 320 and centreY 380, it starts at x
  // 100, y 342.5.
  auto button = buttonWithTagFrame(1, {width / 2 - 60, centreY - 37.5, 120, 75});
  setButtonStretchBackgroundNamed(*button, "wifiReady.png", 50, 0);
  setButtonTitle(*button, localizedText(titleKey), std::string("Helvetica-Bold"), 18);
  return button;
}

std::optional<std::string> addressFromNotification(const core::Notification& notification) {
  std::map<std::string, std::string> addresses;
  // Values that are not strings are left out of the map handed to preferredAddress.
  for (const auto& [name, value] : notification.userInfo) {
    if (const std::string* text = value.asString()) addresses[name] = *text;
  }
  // The preferred address is chosen with the default-route interface; an empty choice becomes
  // nothing, which showAddress reports as no connection.
  const std::string address =
      localhostAddresses::preferredAddress(addresses, localhostAddresses::defaultRouteInterface());
  if (address.empty()) return std::nullopt;
  return address;
}

void showAddress(ui::Label& label, const std::optional<std::string>& address, uint16_t port,
                 const std::optional<std::string>& startFailure) {
  // A start failure takes precedence over any address, and an address over the no-connection
  // message.
  if (startFailure) {
    label.setTextColor(kPanelWarningRed);
    label.setText(formatText(localizedText("WIFI_SERVER_FAILED"), {*startFailure}));
  } else if (address) {
    label.setTextColor(gfx::Color::white());
    label.setText("http://" + *address + ":" + std::to_string(port) + "\n");
  } else {
    label.setTextColor(kPanelWarningRed);
    label.setText("Wifi: No Connection!\n");
  }
}

void showAnnouncement(ui::Label& label, net::BonjourService::State state, const std::string& publishedName) {
  // While publishing, the line is cleared, so the text of an earlier state does not stay.
  switch (state) {
    case net::BonjourService::State::Publishing:
      label.setText("");
      break;
    case net::BonjourService::State::Published:
      label.setText(formatText(localizedText("WIFI_PUBLISHED"), {publishedName}));
      break;
    case net::BonjourService::State::Failed:
      label.setText(localizedText("WIFI_NOT_PUBLISHED"));
      break;
  }
}

std::optional<std::string> startConfiguredServer(HTTPServer& server) {
  // Type, root, port and timeout are all set before start, which has to see them.
  server.setType("_http._tcp.");
  server.setDocumentRoot(core::documentsDirectory());
  server.setPort(wifiServerPort());
  server.setRequestTimeout(wifiRequestTimeout());
  net::SocketError error;
  std::optional<std::string> failure;
  if (!server.start(&error)) {
    core::log("Error starting HTTP Server: %s", error.description.c_str());
    // The error's own description only goes to the log; the label text names the configured port.
    failure = "port " + std::to_string(wifiServerPort()) + " is in use or not allowed";
  }
  // The web resources are copied whether or not the server started, and a copy failure is logged
  // without changing the result.
  if (auto copied = installWebResources(core::documentsDirectory()); !copied) {
    core::log("Wi-Fi pages: %s", copied.error().c_str());
  }
  return failure;
}

}  // namespace quilt
