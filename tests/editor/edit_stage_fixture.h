// The Edit stage on the headless phone: a new work with photos dealt onto a page and the Edit stage shown,
// and helpers that tap the tabs, tools and palette buttons as the user taps them.
#pragma once

#include <memory>
#include <string>

#include "editor/guide_view.h"
#include "tests/editor/editor_screen_fixture.h"

namespace editor_test {

class EditStageScreen : public EditorScreen {
 protected:
  // A new work of the type with photos, dealt and on the Edit stage.
  void openOnEdit(quilt::PhotoType type, int photos) {
    open(type);
    loadPhotos(photos);
    if (type == quilt::PhotoType::Multi || type == quilt::PhotoType::PIP) {
      // These ask for a layout first; the tray's answer with the first layout's page is what follows.
      editor->browseViewControllerGotoEditWithPage(editor->photoBrowser()->requestPageBySequence(0));
      host->advance(0.6);
    } else {
      tapStage(quilt::StageBar::kEditTag);
    }
    ASSERT_EQ(editor->stage(), quilt::EditorStage::Edit);
    ASSERT_TRUE(page());
  }
  quilt::Page& pageRef() { return *canvas().page(); }
  const std::shared_ptr<quilt::Page>& page() { return canvas().page(); }
  quilt::Section& cell(int index) { return *pageRef().sections().at(static_cast<size_t>(index)); }

  std::shared_ptr<quilt::UTTabBar> editTabBar() { return editor->bars().tabBars()[1]; }
  quilt::ButtonPtr tabButton(int tabTag) {
    for (const auto& button : editTabBar()->tabArray()->buttons())
      if (button->tag() == tabTag) return button;
    return nullptr;
  }
  std::shared_ptr<quilt::UTTabBar> toolBar(int tabTag) {
    for (const auto& tool : editTabBar()->tabArray()->tools())
      if (tool->tag() == tabTag) return std::static_pointer_cast<quilt::UTTabBar>(tool);
    return nullptr;
  }
  quilt::ButtonPtr toolButton(int toolTag) {
    auto bar = toolBar(quilt::tooltag::tabTagOf(toolTag));
    const auto& tools = bar->tabArray()->tools();
    for (size_t i = 0; i < tools.size(); ++i)
      if (tools[i]->tag() == toolTag) return bar->tabArray()->buttons()[i];
    return nullptr;
  }
  std::shared_ptr<quilt::UTTabBar> palette(int toolTag) {
    for (const auto& view : editor->bars().slideViewHasTag(toolTag)->views())
      if (view->tag() == toolTag) return std::static_pointer_cast<quilt::UTTabBar>(view);
    return nullptr;
  }

  // Taps the tab (unless its tool bar is up), the tool (unless its palette is up) and palette button k.
  void usePalette(int toolTag, int k) {
    auto tab = tabButton(quilt::tooltag::tabTagOf(toolTag));
    ASSERT_TRUE(tab);
    if (!tab->isSelected()) tapAndSettle(*tab);
    auto tool = toolButton(toolTag);
    ASSERT_TRUE(tool) << std::hex << toolTag;
    if (!tool->isSelected()) tapAndSettle(*tool);
    auto bar = palette(toolTag);
    ASSERT_TRUE(quilt::EditorBars::isOnScreen(editor->bars().slideViewHasTag(toolTag)))
        << std::hex << toolTag;
    auto button = bar->tabArray()->buttons().at(static_cast<size_t>(k - 1));
    // A palette wider than the screen: the user scrolls it until the button shows.
    auto slide = editor->bars().slideViewHasTag(toolTag);
    slide->scrollView()->scrollRectToVisible(
        button->convertRectToView(button->bounds(), slide->scrollView().get()), false);
    tapAndSettle(*button);
  }
  void tapAndSettle(const ui::View& view) {
    tap(view);
    host->advance(0.5);
  }

  // The hint on screen, if any.
  std::string hintText() {
    for (const auto& view : editor->view()->subviews())
      if (auto hint = std::dynamic_pointer_cast<quilt::GuideView>(view); hint && hint->effect())
        return hint->label()->text();
    return "";
  }

  quilt::EditorColors colors = quilt::EditorColors::initColors();
};

}  // namespace editor_test
