// What the Wi-Fi import and export panels share: their dark rounded background and separator lines, the
// centred texts, the address line, the announcement line and the close button, and how the address and a
// failed start are shown.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/notification_center.h"
#include "platform/net/bonjour_service.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "wifi/http_server.h"

namespace quilt {

// The grey of the panels' notes (the description, the announcement, the save switch's title): as light as
// it needs to be to read at 4.5:1 on the panel.
inline const gfx::Color kPanelNoteGrey = gfx::Color::fromRGB255(174, 174, 174);
// The panel's own grey, under every text of it.
inline const gfx::Color kPanelGrey = gfx::Color::fromRGB255(64, 64, 64);
// The red of the address line's warnings (no connection, the server did not start): a light red, since
// pure red reads at only 2.4:1 on the panel; this one at 4.6:1.
inline const gfx::Color kPanelWarningRed = gfx::Color::fromRGB255(255, 150, 150);

// The rounded rectangle inset 20 points at the sides and 24 at top and bottom, radius 10, grey 64/255.
void drawPanelBackground(gfx::Context& context, const gfx::Rect& bounds);
// A 1-point grey line from x 40 to x 280 at y, without antialiasing.
void drawPanelSeparator(gfx::Context& context, double y);
// A text key's localized text, centred and word-wrapped in the rect.
void drawPanelText(gfx::Context& context, const std::string& text, const gfx::Rect& rect,
                   const std::string& fontName, double fontSize, const gfx::Color& color);
// The description under the title, centred and word-wrapped in (20, y, width - 40, 50), in the note grey,
// Helvetica-Oblique 12, or smaller where its lines would not all fit there otherwise.
void drawPanelDescription(gfx::Context& context, const std::string& text, double y, double width);

// The address line: white Helvetica-Bold 16, centred, clear; empty until the address is known.
std::shared_ptr<ui::Label> makeAddressLabel(double width, double y);
// The announcement line just under the address line.
std::shared_ptr<ui::Label> makeAnnouncementLabel(double width, double y);
// The close button, tag 1: 120 x 75 centred at (half the width, centreY), "wifiReady.png" stretched
// between caps of 50, the title of the key in Helvetica-Bold 18.
std::shared_ptr<ui::Button> makeCloseButton(double width, double centreY, const std::string& titleKey);

// The address for "LocalhostAdressesResolved"'s userInfo, or nothing.
std::optional<std::string> addressFromNotification(const core::Notification& notification);

// The address line for the found address and port, "http://<address>:<port>\n" in white; without an
// address (or while the server failed to start) the red message instead.
void showAddress(ui::Label& label, const std::optional<std::string>& address, uint16_t port,
                 const std::optional<std::string>& startFailure);
void showAnnouncement(ui::Label& label, net::BonjourService::State state, const std::string& publishedName);

// Creates and starts the panels' server with their connection kind (made with the extra values) on the
// Wi-Fi port: nothing on success, the failure's text otherwise. The server serves Documents, announces
// itself as "_http._tcp.", and the bundle's web resources are copied to Documents/WebResource.
template <typename Connection, typename... Extra>
std::optional<std::string> startPanelServer(HTTPServer& server, Extra... extra);
std::optional<std::string> startConfiguredServer(HTTPServer& server);

template <typename Connection, typename... Extra>
std::optional<std::string> startPanelServer(HTTPServer& server, Extra... extra) {
  server.setConnectionClass<Connection>(std::move(extra)...);
  return startConfiguredServer(server);
}

}  // namespace quilt
