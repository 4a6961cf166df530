#include "core/AutoSizePushButton.h"

#include <QFontMetricsF>
#include <algorithm>

#include "platform/text.h"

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
  setFixedWidth(std::max(platform::ToInt32(captionWidth + kCaptionMargin), int32_t(MinimumWidth)));
}
