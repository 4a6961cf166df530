// Draws the language chooser's globe: a small Earth seen from space, painted
// here so the program ships no picture it did not make itself.
// Usage: veltrix_draw_globe <output.png>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cstdio>

namespace {

// The main window shows the globe 18 pixels square; drawing it larger keeps
// it sharp on high-density screens.
constexpr int kSize = 72;

QPolygonF Land(std::initializer_list<QPointF> points) {
  QPolygonF shape;
  for (const QPointF& p : points) shape << QPointF(p.x() * kSize, p.y() * kSize);
  return shape;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
    return 2;
  }
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  const QRectF disc(1, 1, kSize - 2, kSize - 2);
  QRadialGradient sea(disc.center() - QPointF(kSize * 0.15, kSize * 0.15), kSize * 0.6);
  sea.setColorAt(0, QColor(90, 160, 235));
  sea.setColorAt(1, QColor(20, 60, 150));
  painter.setPen(Qt::NoPen);
  painter.setBrush(sea);
  painter.drawEllipse(disc);

  QPainterPath globe;
  globe.addEllipse(disc);
  painter.setClipPath(globe);
  painter.setBrush(QColor(60, 150, 70));
  painter.drawPolygon(
      Land({{0.18, 0.22}, {0.42, 0.14}, {0.50, 0.30}, {0.40, 0.45}, {0.30, 0.62}, {0.22, 0.50}, {0.12, 0.40}}));
  painter.drawPolygon(Land({{0.55, 0.20}, {0.80, 0.25}, {0.90, 0.45}, {0.75, 0.55}, {0.62, 0.48}, {0.58, 0.35}}));
  painter.drawPolygon(Land({{0.50, 0.62}, {0.68, 0.66}, {0.66, 0.86}, {0.52, 0.92}, {0.46, 0.78}}));

  painter.setClipping(false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
  painter.drawEllipse(disc.adjusted(kSize * 0.25, 0, -kSize * 0.25, 0));
  painter.drawLine(QPointF(1, kSize / 2.0), QPointF(kSize - 1, kSize / 2.0));
  painter.setPen(QPen(QColor(10, 30, 80), 1.5));
  painter.drawEllipse(disc);
  painter.end();

  return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
