// Draws the language chooser's globe, a small Earth seen from space, and the
// program's icon for the desktop menu, which carries the same globe: painted
// here so the program ships no picture it did not make itself.
// Usage: veltrix_draw_globe <globe.png>
//        veltrix_draw_globe --icon <size> <icon.png>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The main window shows the globe 18 pixels square; drawing it larger keeps
// it sharp on high-density screens.
constexpr int kGlobeSize = 72;

QImage Blank(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QPolygonF Land(const QRectF& box, std::initializer_list<QPointF> points) {
  QPolygonF shape;
  for (const QPointF& p : points) shape << box.topLeft() + QPointF(p.x() * box.width(), p.y() * box.height());
  return shape;
}

// The globe fills the square box; the disc keeps a pixel from its edge.
void DrawGlobe(QPainter& painter, const QRectF& box) {
  const double size = box.width();
  const QRectF disc = box.adjusted(1, 1, -1, -1);
  QRadialGradient sea(disc.center() - QPointF(size * 0.15, size * 0.15), size * 0.6);
  sea.setColorAt(0, QColor(90, 160, 235));
  sea.setColorAt(1, QColor(20, 60, 150));
  painter.setPen(Qt::NoPen);
  painter.setBrush(sea);
  painter.drawEllipse(disc);

  QPainterPath globe;
  globe.addEllipse(disc);
  painter.save();
  painter.setClipPath(globe);
  painter.setBrush(QColor(60, 150, 70));
  painter.drawPolygon(
      Land(box, {{0.18, 0.22}, {0.42, 0.14}, {0.50, 0.30}, {0.40, 0.45}, {0.30, 0.62}, {0.22, 0.50}, {0.12, 0.40}}));
  painter.drawPolygon(Land(box, {{0.55, 0.20}, {0.80, 0.25}, {0.90, 0.45}, {0.75, 0.55}, {0.62, 0.48}, {0.58, 0.35}}));
  painter.drawPolygon(Land(box, {{0.50, 0.62}, {0.68, 0.66}, {0.66, 0.86}, {0.52, 0.92}, {0.46, 0.78}}));
  painter.restore();

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 90), size / 72));
  painter.drawEllipse(disc.adjusted(size * 0.25, 0, -size * 0.25, 0));
  painter.drawLine(QPointF(disc.left(), disc.center().y()), QPointF(disc.right(), disc.center().y()));
  painter.setPen(QPen(QColor(10, 30, 80), size / 48));
  painter.drawEllipse(disc);
}

// The icon: the globe on an orange tile, with the arcs of a radio link
// reaching out from its upper right, for a bridge between editor and robot.
QImage DrawIcon(int size) {
  QImage image = Blank(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(240, 140, 30));
  painter.drawRoundedRect(tile, size * 0.18, size * 0.18);

  DrawGlobe(painter, QRectF(size * 0.12, size * 0.30, size * 0.58, size * 0.58));

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, size * 0.06, Qt::SolidLine, Qt::RoundCap));
  const QPointF source(size * 0.62, size * 0.38);
  for (double radius : {0.14, 0.25}) {
    const QRectF arc(source.x() - size * radius, source.y() - size * radius, 2 * size * radius, 2 * size * radius);
    painter.drawArc(arc, 5 * 16, 80 * 16);  // Qt's angles are in sixteenths of a degree
  }
  painter.end();
  return image;
}

int Usage(const char* self) {
  std::fprintf(stderr, "usage: %s <globe.png>\n       %s --icon <size> <icon.png>\n", self, self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--icon") == 0) {
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) return Usage(argv[0]);
    return DrawIcon(size).save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
  }
  if (argc != 2) return Usage(argv[0]);
  QImage image = Blank(kGlobeSize);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawGlobe(painter, QRectF(0, 0, kGlobeSize, kGlobeSize));
  painter.end();
  return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
