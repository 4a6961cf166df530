#pragma once

#include <QColor>
#include <QWidget>

// The link lamp: a filled circle with a thin black border. Its fill colour is
// the palette's Window colour, which the link layer sets through the bound
// lamp widget; fillColor reads it back for checks.
class Oval : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor fillColor READ fillColor)
 public:
  explicit Oval(QWidget* parent = nullptr);
  QColor fillColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
