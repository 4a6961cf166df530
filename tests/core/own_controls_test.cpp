/*
 * Checks a button and a label that take their width from their text, and a link label that reacts
 * to hovering and clicking. The widths are compared with text measured in the widget's own font,
 * so the results do not depend on the fonts installed. The link cases send made-up events straight
 * to the label, and a handler in place of the system's opener records each address instead of
 * opening it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>

#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/LinkLabel.h"
#include "platform/shell.h"

namespace {

// A caption of about the wanted width in the button's font.
std::string CaptionOfWidth(const QWidget& w, double pixels) {
  // An i is added while the longer text would still fit, so the caption is at most the wanted
  // width, and empty if not even one i fits.
  std::string caption;
  while (QFontMetricsF(w.font()).horizontalAdvance(QString::fromStdString(caption + "i")) <= pixels) caption += "i";
  return caption;
}

int WidthOf(const QWidget& w, const std::string& text) {
  // Adding 0.5 before the cut rounds to the nearest pixel: 52.4 gives 52 and 52.6 gives 53.
  return int(QFontMetricsF(w.font()).horizontalAdvance(QString::fromStdString(text)) + 0.5);
}

TEST(CoreAutoSizePushButton, WidthFollowsTextWithMarginAndMinimum) {
  AutoSizePushButton button;
  EXPECT_EQ(button.MinimumWidth, 85);
  const struct {
    int minimum;
    double captionPixels;
  } kCases[] = {{85, 20}, {85, 60}, {50, 30}, {50, 5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.captionPixels);
    button.MinimumWidth = c.minimum;
    const std::string caption = CaptionOfWidth(button, c.captionPixels);
    button.SetText(caption);
    // Text width plus 40, but at least the minimum. With 85, a caption of 20 gives 60 and is
    // raised to 85, while 60 gives about 100; with 50, 30 gives about 70 and 5 is raised to 50.
    EXPECT_EQ(button.width(), std::max(WidthOf(button, caption) + 40, c.minimum));
  }
  button.MinimumWidth = 0;
  button.SetText("");
  EXPECT_EQ(button.width(), 40);

  const int before = button.width();
  // Qt's own setText changes the caption without the resizing, so code that wants the width to
  // follow must call SetText.
  button.setText("A caption written directly, much longer than before");
  EXPECT_EQ(button.width(), before);
}

TEST(CoreAutoSizeLabel, WidthFollowsTextUnlessSeveralLines) {
  AutoSizeLabel label;
  label.SetText("Template for New Scratch Project");
  EXPECT_EQ(label.width(), WidthOf(label, "Template for New Scratch Project"));
  label.SetText("");
  EXPECT_EQ(label.width(), 0);

  label.SetText("short");
  const int before = label.width();
  // With word wrap on, SetText still changes the text but leaves the width alone, so a label of
  // several lines keeps the width it was given.
  label.setWordWrap(true);
  label.SetText("a much longer text than the one before");
  EXPECT_EQ(label.width(), before);
  EXPECT_EQ(label.Text(), "a much longer text than the one before");
}

class CoreLinkLabel : public testing::Test {
 protected:
  void SetUp() override {
    // The handler holds this fixture's address, so TearDown must remove it before the fixture
    // ends.
    platform::SetOpenWithSystemHandler([this](const std::string& item) {
      opened.push_back(item);
      return true;
    });
    link.SetText("Refresh Port List");
    link.Action = [this] { ++actions; };
  }
  void TearDown() override { platform::SetOpenWithSystemHandler(nullptr); }

  void Hover() {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&link, &enter);
  }
  void Mouse(QEvent::Type type, QPointF at = QPointF(2, 2)) {
    // Qt's second button argument is the state after the event: the left button is held after a
    // press, and none is after a release.
    QMouseEvent event(type, at, link.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&link, &event);
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
  }

  LinkLabel link;
  std::vector<std::string> opened;
  int actions = 0;
};

TEST_F(CoreLinkLabel, HoverShowsFingerAndUnderline) {
  Hover();
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(link.font().underline());
  Leave();
  EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(link.font().underline());

  link.setEnabled(false);
  // Called directly, so the method's own handling of a disabled label is tested. Leave has
  // restored the arrow and the plain font, so a finger or underline could only come from this
  // call.
  link.Event_MouseEnter();
  EXPECT_NE(link.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(link.font().underline());
}

TEST_F(CoreLinkLabel, ClickRaisesActionOnReleaseOrOpensUrl) {
  Mouse(QEvent::MouseButtonPress);
  EXPECT_EQ(actions, 0);
  // Released outside the label: still a click.
  Mouse(QEvent::MouseButtonRelease, QPointF(-50, -50));
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(opened.empty());

  // Action is still set, but with a Url the click opens the address instead, so actions stays at
  // 1.
  link.Url = "https://example.org/help";
  Mouse(QEvent::MouseButtonPress);
  Mouse(QEvent::MouseButtonRelease);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
}

}  // namespace
