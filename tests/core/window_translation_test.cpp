/*
 * Translates a small window and checks captions, shared widths and the remembered English, then
 * the caption of a message box's button. The first translation stores each control's English
 * caption under its object name, and later ones start from that store, not from what the control
 * shows. The dictionaries and the language name are global, while the store of captions belongs to
 * the fixture and has to be the same one in both calls.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/Foreign.h"
#include "core/LinkLabel.h"
#include "core/PoFile.h"
#include "core_test_support.h"
#include "sim/dialog_recorder.h"

namespace {

// The object name is more than a label: it is the key of the remembered caption, and its first
// three letters become the context, so "btnConnect" gives "{btn}Connect". The parent owns the new
// widget and deletes it.
template <typename W>
W* Make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}

void UseLanguageText(const std::string& po) {
  Foreign::ReadPoText(po, Foreign::dEnglishToForeign, Foreign::dForeignToEnglish);
  Foreign::useLanguage = "Test";
}

class CoreWindowTranslation : public testing::Test {
 protected:
  // The two buttons share a group name, which ties their widths together. The labels lblVersion
  // and lblEmpty start without a caption.
  void SetUp() override {
    group = Make<QGroupBox>(&window, "grpConnectedMode");
    group->setTitle("Connection");
    connect = Make<AutoSizePushButton>(group, "btnConnect");
    connect->GroupName = "Connected";
    connect->MinimumWidth = 50;
    connect->SetText("Connect");
    disconnect = Make<AutoSizePushButton>(group, "btnDisconnect");
    disconnect->GroupName = "Connected";
    disconnect->MinimumWidth = 50;
    disconnect->SetText("Disconnect");
    test = Make<QPushButton>(group, "btnTest");
    test->setText("Test");
    port = Make<AutoSizeLabel>(&window, "lblComPort");
    port->SetText("COM Port");
    link = Make<LinkLabel>(&window, "lnkRefresh");
    link->SetText("Refresh Port List");
    version = Make<QLabel>(&window, "lblVersion");
    empty = Make<QLabel>(&window, "lblEmpty");
    dialog = Make<QWidget>(&window, "winTest");
    // The flag makes this child a window of its own, though it still belongs to the outer one. Its
    // button has a caption with an entry, so translating it by mistake would show.
    dialog->setWindowFlag(Qt::Window);
    dialogButton = Make<QPushButton>(dialog, "btnClose");
    dialogButton->setText("Connect");
  }

  int TextWidth(QWidget* w, const char* text) {
    // Adding 0.5 before the cut to int rounds to the nearest pixel: 41.5 gives 42, 41.4 gives 41.
    return int(QFontMetricsF(w->font()).horizontalAdvance(QString::fromUtf8(text)) + 0.5);
  }

  // Owns the widgets the pointers below refer to, directly or through the group and the dialog, so
  // none is deleted by hand.
  QWidget window;
  QGroupBox* group;
  AutoSizePushButton *connect, *disconnect;
  QPushButton* test;
  AutoSizeLabel* port;
  LinkLabel* link;
  QLabel *version, *empty;
  QWidget* dialog;
  QPushButton* dialogButton;
  Foreign::CaptionDictionary english;
};

// "Disconnect" has two entries. The button must take the one with the btn context; "wrong one"
// appears if the context is ignored.
const char* const kFrench = R"(
msgid "Connect"
msgstr "Se connecter maintenant"

msgctxt "btn"
msgid "Disconnect"
msgstr "Déconnecter"

msgid "Disconnect"
msgstr "wrong one"

msgctxt "grp"
msgid "Connection"
msgstr "Connexion"

msgid "Test"
msgstr "Essai"

msgid "COM Port"
msgstr "Port série"

msgid "Refresh Port List"
msgstr "Actualiser"
)";

TEST_F(CoreWindowTranslation, TranslatesFromTheFirstEnglishCaptions) {
  UseLanguageText(kFrench);
  Foreign::Foreign_SetFormLanguage(window, english);
  EXPECT_EQ(connect->text().toStdString(), "Se connecter maintenant");
  EXPECT_EQ(disconnect->text().toStdString(), "Déconnecter") << "the btn context entry";
  EXPECT_EQ(group->title().toStdString(), "Connexion");
  EXPECT_EQ(test->text().toStdString(), "Essai");
  EXPECT_EQ(port->Text(), "Port série");
  EXPECT_EQ(link->Text(), "Actualiser");
  EXPECT_EQ(english.at("btnConnect"), "{btn}Connect");
  EXPECT_EQ(english.at("lnkRefresh"), "{lnk}Refresh Port List");
  EXPECT_FALSE(english.contains("lblEmpty"));
  EXPECT_EQ(dialogButton->text().toStdString(), "Connect") << "a window of its own is not this window's control";

  // One group, one width: the wider caption's.
  const int wider = TextWidth(connect, "Se connecter maintenant") + 40;
  EXPECT_EQ(connect->width(), wider);
  EXPECT_EQ(disconnect->width(), wider);

  // Code changes a caption between two translations; a caption that was
  // empty at the first translation is remembered at the next.
  port->SetText("USB Serial Port");
  // The two changes end differently. The port label already has a remembered caption, so "COM
  // Port" returns and "USB Serial Port" is lost; the empty label had none, so "Later" becomes its
  // English caption.
  empty->setText("Later");
  Foreign::useLanguage = "English";
  Foreign::Foreign_SetFormLanguage(window, english);
  EXPECT_EQ(connect->text().toStdString(), "Connect");
  EXPECT_EQ(disconnect->text().toStdString(), "Disconnect");
  EXPECT_EQ(port->Text(), "COM Port");
  EXPECT_EQ(empty->text().toStdString(), "Later");
  EXPECT_EQ(english.at("lblEmpty"), "{lbl}Later");
}

// Both 0 and 64 lead to the same note with a single button. The recorder has to exist before the
// first message, and the count is asserted first because the loop would pass on an empty list.
TEST(CoreMessageBox, NoteWithOneTranslatedOk) {
  sim::DialogRecorder dialogs;
  UseLanguageText("msgid \"OK\"\nmsgstr \"D'accord\"\n");
  Foreign::Say("Message", 0, "Veltrix");
  Foreign::Say("Message", 64, "Veltrix");
  ASSERT_EQ(dialogs.shown.size(), 2u);
  for (const platform::MessageDialog& shown : dialogs.shown) {
    EXPECT_EQ(shown.message, "Message");
    EXPECT_EQ(shown.explanation, "");
    EXPECT_EQ(shown.title, "Veltrix");
    EXPECT_EQ(shown.icon, platform::Icon::Note);
    EXPECT_EQ(shown.actionCaption, "D'accord");
    EXPECT_EQ(shown.alternateCaption, "");
    EXPECT_EQ(shown.cancelCaption, "");
  }
}

}  // namespace
