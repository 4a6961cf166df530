/*
 * Fixes the label's width to its measured text, rounded to the nearest pixel: 57.6 gives 58. A
 * later font change needs another AutoSize call.
 */
#include "core/AutoSizeLabel.h"

#include <QFontMetricsF>
#include <cmath>

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {}

void AutoSizeLabel::SetText(const std::string& text) {
  mText = text;
  setText(QString::fromStdString(text));
  AutoSize();
}

void AutoSizeLabel::AutoSize() {
  if (wordWrap()) return;
  setFixedWidth(int(std::lround(QFontMetricsF(font()).horizontalAdvance(QString::fromStdString(mText)))));
}
