#pragma once

#include <functional>
#include <string>

#include "core/AutoSizeLabel.h"

// A label that looks like a hyperlink under the mouse: finger cursor and
// underline while hovered (when enabled). A click opens Url with the system,
// or calls Action when Url is empty. The press is taken, and the release
// completes the click wherever the mouse is.
class LinkLabel : public AutoSizeLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(QWidget* parent = nullptr);

  std::string Url;
  std::function<void()> Action;

  bool Event_MouseDown();
  void Event_MouseEnter();
  void Event_MouseExit();
  void Event_MouseUp();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};
