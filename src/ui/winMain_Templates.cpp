// The template list and its Open and Save buttons.
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/App.h"
#include "core/Kestrom.h"
#include "platform/text.h"
#include "projects/Templates.h"
#include "ui/TemplateList.h"
#include "ui/winMain.h"

namespace {

// Held without the extension, which popTemplateFiles_Open appends when matching, so this selects
// the row "zerpin-t4.sb2".
constexpr const char* kDefaultTemplate = "zerpin-t4";

// Keeps the list's order, so an index into the result is also a row of the list;
// SetTemplateSelection depends on that.
std::vector<std::string> RowsOf(const QComboBox* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->itemText(i).toStdString());
  return rows;
}

}  // namespace

void winMain::popTemplateFiles_Open() {
  popTemplateFiles->clear();
  // Kept in the member so that Open and Save work on the folder the rows were read from.
  templateDirectory = Kestrom::NamedFolder("templates", "", false);
  for (const std::string& name : TemplateList::Rows(templateDirectory))
    popTemplateFiles->addItem(QString::fromStdString(name));
  // Stored at exit even when no template is ever opened.
  if (App::useTemplate.empty()) App::useTemplate = kDefaultTemplate;
  const bool any = popTemplateFiles->count() > 0;
  if (any) {
    int chosen = -1;
    // Runs to the end, so the last of several matches wins; with no match row 0 is selected.
    for (int i = 0; i < popTemplateFiles->count(); ++i)
      if (platform::TextEquals(popTemplateFiles->itemText(i).toStdString(), App::useTemplate + ".sb2")) chosen = i;
    popTemplateFiles->setCurrentIndex(chosen >= 0 ? chosen : 0);
  }
  popTemplateFiles->setEnabled(any);
  btnOpenTemplateFile->setEnabled(any);
  btnSaveTemplateFile->setEnabled(any);
}

void winMain::SetTemplateSelection() {
  if (popBoard->count() == 0 || popTemplateFiles->count() == 0) return;
  // A negative row means that no template fits the board, and the present selection stays.
  const int row = TemplateList::RowForBoard(RowsOf(popTemplateFiles), popBoard->currentText().toStdString());
  if (row >= 0) popTemplateFiles->setCurrentIndex(row);
}

void winMain::btnOpenTemplateFile_Action() {
  Templates::OpenNewProject(templateDirectory, popTemplateFiles->currentText().toStdString());
}

void winMain::btnSaveTemplateFile_Action() {
  Templates::SaveProjectAs(templateDirectory, popTemplateFiles->currentText().toStdString());
}
