/*
 * Gives the localized title of a standard bar item by choosing one row of a fixed nine-language
 * table with entryForLanguage and reading the field for the requested item.
 */
#include "platform/ui/controls/system_item_titles.h"

#include <array>
#include <string_view>

#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/language_table.h"

namespace ui {

namespace {

// One row per language; language identifies the row and the other fields hold that language's
// titles.
struct Titles {
  std::string_view language;
  const char* done;
  const char* cancel;
  const char* edit;
  const char* save;
};

constexpr std::array<Titles, 9> kTitles = {{
    {"English", "Done", "Cancel", "Edit", "Save"},
    {"zh-Hans", "完成", "取消", "编辑", "保存"},
    {"zh-Hant", "完成", "取消", "編輯", "儲存"},
    {"fr", "Terminé", "Annuler", "Modifier", "Enregistrer"},
    {"de", "Fertig", "Abbrechen", "Bearbeiten", "Speichern"},
    {"ja", "完了", "キャンセル", "編集", "保存"},
    {"ko", "완료", "취소", "편집", "저장"},
    {"es", "Listo", "Cancelar", "Editar", "Guardar"},
    {"th", "เสร็จสิ้น", "ยกเลิก", "แก้ไข", "บันทึก"},
}};

}  // namespace

std::string systemItemTitle(BarButtonSystemItem item, const std::string& language) {
  // Items with no field in the table fall through to default and get an empty string.
  const Titles* titles = &entryForLanguage(kTitles, language);
  switch (item) {
    case BarButtonSystemItem::Done:
      return titles->done;
    case BarButtonSystemItem::Cancel:
      return titles->cancel;
    case BarButtonSystemItem::Edit:
      return titles->edit;
    case BarButtonSystemItem::Save:
      return titles->save;
    default:
      return {};
  }
}

}  // namespace ui
