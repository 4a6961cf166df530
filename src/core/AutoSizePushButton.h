#pragma once

#include <QPushButton>
#include <string>

// A push button whose width follows its caption plus a margin, never less
// than MinimumWidth. Buttons of one window with the same GroupName get one
// common width after a window translation.
class AutoSizePushButton : public QPushButton {
  Q_OBJECT
 public:
  explicit AutoSizePushButton(QWidget* parent = nullptr);

  std::string GroupName;
  int MinimumWidth = 85;

  const std::string& Text() const { return mText; }
  // Stores the caption, shows it, then AutoSize. Writing QPushButton::setText
  // directly changes the caption but not the width.
  void SetText(const std::string& text);
  // Width = text width + 40, at least MinimumWidth.
  virtual void AutoSize();

 private:
  std::string mText;
};
