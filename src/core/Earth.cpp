/*
 * Loads into a local pixmap and fills the static cache only on success, so every non-null pointer
 * returned leads to the same picture.
 */
#include "core/Earth.h"

#include <QPixmap>
#include <QString>
#include <optional>

#include "core/Kestrom.h"
#include "platform/folders.h"

const QPixmap* Earth() {
  static std::optional<QPixmap> held;
  if (!held) {
    const std::filesystem::path folder = Kestrom::ApplicationFolder();
    if (folder.empty()) return nullptr;
    QPixmap picture;
    if (!picture.load(QString::fromStdString(platform::AbsolutePath(folder / "Earth.png")))) return nullptr;
    held = std::move(picture);
  }
  return &*held;
}
