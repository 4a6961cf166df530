#pragma once

#include <QLabel>
#include <string>

// A single-line label whose width follows its text. Translated captions are
// longer or shorter than the English ones, so the width is measured, not designed.
// SetText is the label's own text property (QLabel::setText writes the shown
// text only and does not resize).
class AutoSizeLabel : public QLabel {
  Q_OBJECT
 public:
  explicit AutoSizeLabel(QWidget* parent = nullptr);

  const std::string& Text() const { return mText; }
  // Stores and shows the text, then AutoSize.
  void SetText(const std::string& text);
  // Width = the text's width in the label's font, no margin; a word-wrapping
  // (several-line) label keeps its width.
  virtual void AutoSize();

 private:
  std::string mText;
};
