/*
 * Paints the lamp as an ellipse filled from the widget's palette.
 */
#include "ui/Oval.h"

#include <QPainter>

Oval::Oval(QWidget* parent) : QWidget(parent) {}

QColor Oval::fillColor() const { return palette().color(QPalette::Window); }

void Oval::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(fillColor());
  // The half-pixel inset keeps the 1-pixel border inside the widget's edges.
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
