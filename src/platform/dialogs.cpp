/*
 * Shows message boxes and the save dialog through one replaceable handler. ShowModal and
 * SaveFileDialog both go through Current, which creates the Qt version on first use unless
 * SetDialogHandler has put another in place.
 */
#include "platform/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

DialogHandler::~DialogHandler() = default;

namespace {

// The explicit size keeps text after a zero byte, where a plain char pointer would end the string.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The switch has no default, so compilers can warn when an Icon value is added without a case.
QMessageBox::Icon ToQt(Icon icon) {
  switch (icon) {
    case Icon::Caution:
      return QMessageBox::Warning;
    case Icon::Stop:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Note:
      break;
  }
  return QMessageBox::Information;
}

class QtDialogs : public DialogHandler {
 public:
  DialogResult Show(const MessageDialog& d) override {
    QMessageBox box(ToQt(d.icon), Q(d.title), Q(d.message));
    box.setInformativeText(Q(d.explanation));
    QPushButton* action = box.addButton(Q(d.actionCaption), QMessageBox::AcceptRole);
    QPushButton* alternate =
        d.alternateCaption.empty() ? nullptr : box.addButton(Q(d.alternateCaption), QMessageBox::ActionRole);
    QPushButton* cancel =
        d.cancelCaption.empty() ? nullptr : box.addButton(Q(d.cancelCaption), QMessageBox::RejectRole);
    box.setDefaultButton(action);
    // Escape and the close button then count as Cancel.
    if (cancel) box.setEscapeButton(cancel);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // clicked is tested first because alternate may be null too, and a box closed without a button
    // would otherwise report Alternate.
    if (clicked && clicked == alternate) return DialogResult::Alternate;
    if (clicked && clicked == action) return DialogResult::Action;
    // Reached by the cancel button or when no known button was clicked; a box without a cancel
    // button then answers Action.
    return cancel ? DialogResult::Cancel : DialogResult::Action;
  }

  std::optional<std::string> Save(const std::string& title, const std::string& startFolder, const std::string& typeName,
                                  const std::string& extension) override {
    QString filter = Q(typeName) + " (*." + Q(extension) + ")";
    QString path = QFileDialog::getSaveFileName(nullptr, Q(title), Q(startFolder), filter);
    if (path.isEmpty()) return std::nullopt;
    // With extension "txt", "notes" becomes "notes.txt", while "notes.TXT" stays as typed.
    if (!extension.empty() && !path.endsWith("." + Q(extension), Qt::CaseInsensitive)) path += "." + Q(extension);
    return path.toStdString();
  }
};

// A static inside the function is built at the first call, so it is ready even for code that runs
// before main.
std::unique_ptr<DialogHandler>& Handler() {
  static std::unique_ptr<DialogHandler> handler;
  return handler;
}

DialogHandler& Current() {
  if (!Handler()) Handler() = std::make_unique<QtDialogs>();
  return *Handler();
}

}  // namespace

DialogResult ShowModal(const MessageDialog& dialog) { return Current().Show(dialog); }

std::optional<std::string> SaveFileDialog(const std::string& title, const std::string& startFolder,
                                          const std::string& typeName, const std::string& extension) {
  return Current().Save(title, startFolder, typeName, extension);
}

// The previous handler is destroyed here, so it must not be in the middle of showing a dialog.
// Passing null brings the Qt version back at the next dialog.
void SetDialogHandler(std::unique_ptr<DialogHandler> handler) { Handler() = std::move(handler); }

}  // namespace platform
