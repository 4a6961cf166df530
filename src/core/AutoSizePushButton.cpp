#include "core/AutoSizePushButton.h"

#include <QFontMetricsF>
#include <cmath>
#include <algorithm>

namespace {

// Room for the button's frame and padding on both sides of the caption.
constexpr double kCaptionMargin = 40;

}  // namespace

AutoSizePushButton::AutoSizePushButton(QWidget* parent) : QPushButton(parent) {}

void AutoSizePushButton::SetText(const std::string& text) {
  mText = text;
  setText(QString::fromStdString(text));
  AutoSize();
}

void AutoSizePushButton::AutoSize() {
  const double captionWidth = QFontMetricsF(font()).horizontalAdvance(QString::fromStdString(mText));
  // A text width in whole pixels, the nearest one.
  setFixedWidth(std::max(int32_t(std::lround(captionWidth + kCaptionMargin)), int32_t(MinimumWidth)));
}
