#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

// A small picture that reports mouse presses and the pointer entering and
// leaving it (the language globe). It takes no keyboard focus.
class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent = nullptr);

  void setBackdrop(const QPixmap* picture);

  std::function<bool(int x, int y)> MouseDown;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap backdrop_;
};
