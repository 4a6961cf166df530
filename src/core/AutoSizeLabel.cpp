#include "core/AutoSizeLabel.h"

#include <QFontMetricsF>

#include "platform/text.h"

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {}

void AutoSizeLabel::SetText(const std::string& text) {
  mText = text;
  setText(QString::fromStdString(text));
  AutoSize();
}

void AutoSizeLabel::AutoSize() {
  if (wordWrap()) return;
  setFixedWidth(platform::ToInt32(QFontMetricsF(font()).horizontalAdvance(QString::fromStdString(mText))));
}
