/*
 * Draws one picture stretched over the widget and passes pointer events to optional callbacks.
 */
#include "ui/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void Canvas::setBackdrop(const QPixmap* picture) {
  // A null picture clears the backdrop, and paintEvent then draws nothing.
  backdrop_ = picture ? *picture : QPixmap();
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  if (backdrop_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), backdrop_);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Without a handler, or when it returns false, the press is ignored and so goes on to the parent
  // widget.
  if (!MouseDown || !MouseDown(at.x(), at.y())) event->ignore();
}

void Canvas::enterEvent(QEnterEvent*) {
  if (MouseEnter) MouseEnter();
}

void Canvas::leaveEvent(QEvent*) {
  if (MouseExit) MouseExit();
}
