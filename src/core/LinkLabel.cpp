/*
 * Routes Qt's mouse and hover events to the label's Event_ methods, which change cursor and font
 * or start the link's target.
 */
#include "core/LinkLabel.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "platform/shell.h"

LinkLabel::LinkLabel(QWidget* parent) : AutoSizeLabel(parent) {}

bool LinkLabel::Event_MouseDown() { return true; }

void LinkLabel::Event_MouseEnter() {
  if (!isEnabled()) return;
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
}

// Has no enabled check, unlike the enter side, so a label disabled while hovered still loses its
// underline.
void LinkLabel::Event_MouseExit() {
  setCursor(Qt::ArrowCursor);
  QFont plain = font();
  plain.setUnderline(false);
  setFont(plain);
}

void LinkLabel::Event_MouseUp() {
  if (!Url.empty())
    platform::OpenWithSystem(Url);
  else if (Action)
    Action();
}

// Accepting the press makes Qt send the matching release here as well.
void LinkLabel::mousePressEvent(QMouseEvent* event) { event->setAccepted(Event_MouseDown()); }

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  Event_MouseUp();
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  AutoSizeLabel::enterEvent(event);
  Event_MouseEnter();
}

void LinkLabel::leaveEvent(QEvent* event) {
  AutoSizeLabel::leaveEvent(event);
  Event_MouseExit();
}
