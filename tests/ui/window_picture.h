#pragma once
// What a picture of the opened main window must show, wherever its texts
// fall in the language and font at hand: its size, and controls of fixed
// colour at their design places.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

namespace uitest {

inline bool AnyPixel(const QImage& picture, const QRect& area, bool (*wanted)(QColor)) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (wanted(picture.pixelColor(x, y))) return true;
  return false;
}

// The disconnected window that a serial board shows: the port links visible.
inline void ExpectDisconnectedWindowDrawn(const QImage& picture) {
  ASSERT_EQ(picture.size(), QSize(741, 440));
  EXPECT_EQ(picture.pixelColor(43, 334), QColor(255, 0, 0)) << "the lamp's middle, red before Connect";
  EXPECT_EQ(picture.pixelColor(600, 200), QColor(255, 255, 255)) << "the empty live panel";
  EXPECT_EQ(picture.pixelColor(420, 335), QColor(255, 255, 255)) << "the status line, right of its text";
  const QColor globe = picture.pixelColor(27, 419);
  EXPECT_TRUE(globe.blue() > globe.red() + 40 || globe.green() > globe.red() + 40)
      << "the globe's middle is sea or land, not " << globe.name().toStdString();
  EXPECT_TRUE(AnyPixel(picture, QRect(29, 133, 150, 20), [](QColor c) {
    return c.blue() > 180 && c.red() < 100 && c.green() < 100;
  })) << "the port list's link text is drawn in link blue";
  EXPECT_TRUE(AnyPixel(picture, QRect(30, 41, 150, 26), [](QColor c) { return c.lightness() < 80; }))
      << "the board list shows its board's name in dark text";
}

}  // namespace uitest
