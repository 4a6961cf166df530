// The language globe and its list.
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "bridge/ComLink.h"
#include "bridge/SocketHandler.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/Kestrom.h"
#include "core/LinkLabel.h"
#include "platform/text.h"
#include "core/BoardCatalogue.h"
#include "ui/Canvas.h"
#include "ui/LanguageList.h"
#include "ui/winMain.h"

void winMain::popupLanguages_Open() {
  int chosen = -1;
  {
    // Emptying and refilling the list is no choice of a language.
    const QSignalBlocker quiet(popupLanguages);
    popupLanguages->clear();
    // The folder the language files are read from, so every row can load.
    for (const std::string& name : LanguageList::Rows(Kestrom::LanguagesFolder("", false)))
      popupLanguages->addItem(QString::fromStdString(name));
    if (App::useLanguage.empty()) App::useLanguage = "English";
    // No early exit: of two equal rows the later one is chosen.
    for (int i = 0; i < popupLanguages->count(); ++i)
      if (platform::TextEquals(popupLanguages->itemText(i).toStdString(), App::useLanguage)) chosen = i;
    popupLanguages->setCurrentIndex(-1);
  }
  // The selection is a change like the user's: for a language whose file has
  // gone, row 0 takes over.
  popupLanguages->setCurrentIndex(chosen >= 0 ? chosen : 0);
  popupLanguages->setEnabled(true);
}

bool winMain::imgLanguages_MouseDown(int, int) {
  if (!popupLanguages->isHidden()) {
    popupLanguages->setVisible(false);
    imgLanguages->setCursor(Qt::PointingHandCursor);
  } else {
    const int left = imgLanguages->x() + imgLanguages->width();
    // Reaches from the globe's right edge to the template list's right edge.
    const int templateRight = popTemplateFiles->mapTo(this, QPoint(popTemplateFiles->width(), 0)).x();
    popupLanguages->setGeometry(left, imgLanguages->y(), templateRight - left, popupLanguages->height());
    popupLanguages->setVisible(true);
    popupLanguages->raise();
    imgLanguages->setCursor(Qt::ArrowCursor);
  }
  return false;
}

void winMain::imgLanguages_MouseEnter() { imgLanguages->setCursor(Qt::PointingHandCursor); }

void winMain::imgLanguages_MouseExit() { imgLanguages->setCursor(Qt::ArrowCursor); }

void winMain::popupLanguages_Change() {
  const std::string chosen = popupLanguages->currentText().toStdString();
  if (!platform::TextEquals(App::useLanguage, chosen)) {
    App::useLanguage = chosen;
    Foreign::SetLanguage(App::useLanguage);
    Foreign::Foreign_SetFormLanguage(*this, dEnglish);
    SetTitleFromPort();
    ShowVersion();
    lnkOpenDeviceManager->SetText(Foreign::Foreign("USB setup"));
    // The window translation gives the port label its first caption back;
    // the chosen board's own port text is the one that fits.
    if (const BoardCatalogue::Board* row = BoardCatalogue::Find(popBoard->currentText().toStdString()))
      lblComPort->SetText(Foreign::Foreign(row->portLabel));
    ComLink::SetCommsLinkStatusArgs(ComLink::useComPortStatus, ComLink::useComPortStatusArgs, true);
  }
  popupLanguages->setVisible(false);
}
