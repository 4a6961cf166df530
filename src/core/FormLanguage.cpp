#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <vector>

#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace Foreign {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A window's controls in creation order, nested ones after their container.
// Unnamed widgets are Qt's own parts of composite widgets, not controls, and
// a dialog parented to the window is a window of its own, translated or not
// by its own rules.
void CollectControls(QWidget& parent, std::vector<QWidget*>& controls) {
  for (QObject* child : parent.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    if (!widget->objectName().isEmpty()) controls.push_back(widget);
    CollectControls(*widget, controls);
  }
}

std::vector<QWidget*> Controls(QWidget& window) {
  std::vector<QWidget*> controls;
  CollectControls(window, controls);
  return controls;
}

}  // namespace

std::string Foreign_SetFormLanguage_Part(CaptionDictionary& englishCaptions, const std::string& name, int32_t index,
                                         const std::string& caption) {
  if (caption.empty()) return {};
  const std::string key = index < 0 ? name : name + "(" + std::to_string(index) + ")";
  if (!englishCaptions.contains(key)) {
    const std::string context = S(Q(key).left(3).toLower());
    englishCaptions[key] = "{" + context + "}" + caption;
  }
  return Foreign(englishCaptions[key]);
}

void Foreign_SetFormLanguage(QWidget& window, CaptionDictionary& englishCaptions) {
  std::vector<std::string> groups;
  // Controls stand alone (no control arrays), so every index is -1.
  constexpr int32_t kAlone = -1;
  for (QWidget* control : Controls(window)) {
    const std::string name = S(control->objectName());
    if (auto* button = qobject_cast<QPushButton*>(control))
      button->setText(Q(Foreign_SetFormLanguage_Part(englishCaptions, name, kAlone, S(button->text()))));
    if (auto* sized = qobject_cast<AutoSizePushButton*>(control)) {
      sized->SetText(Foreign_SetFormLanguage_Part(englishCaptions, name, kAlone, sized->Text()));
      if (std::find(groups.begin(), groups.end(), sized->GroupName) == groups.end()) groups.push_back(sized->GroupName);
    }
    if (auto* label = qobject_cast<QLabel*>(control))
      label->setText(Q(Foreign_SetFormLanguage_Part(englishCaptions, name, kAlone, S(label->text()))));
    if (auto* sized = qobject_cast<AutoSizeLabel*>(control))
      sized->SetText(Foreign_SetFormLanguage_Part(englishCaptions, name, kAlone, sized->Text()));
    if (auto* group = qobject_cast<QGroupBox*>(control))
      group->setTitle(Q(Foreign_SetFormLanguage_Part(englishCaptions, name, kAlone, S(group->title()))));
  }
  for (const std::string& group : groups) Foreign_AutoSizePushButtons(window, group);
}

void Foreign_AutoSizePushButtons(QWidget& window, const std::string& groupName) {
  // 10 pixels: the narrowest a group may end up, whatever its captions.
  int widest = 10;
  std::vector<AutoSizePushButton*> members;
  for (QWidget* control : Controls(window)) {
    auto* button = qobject_cast<AutoSizePushButton*>(control);
    if (!button || !platform::TextEquals(button->GroupName, groupName)) continue;
    members.push_back(button);
    widest = std::max(widest, button->width());
  }
  for (AutoSizePushButton* button : members) button->setFixedWidth(widest);
}

}  // namespace Foreign
