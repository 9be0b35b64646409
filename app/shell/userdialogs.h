#pragma once
// Every message box of the program goes through these functions, so that tests answer them
// without a modal loop: with a responder installed, it gives the answer instead of the box.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QMessageBox>

#include <functional>
#include <optional>
#include <utility>

class QDialog;
class QWidget;

namespace QVornaUi {

// The program's name as the title of its message boxes and its main window show it.
inline const QString kBoxTitle = QStringLiteral("VORNA (Qt version)");

// The title a box asked with `title` over `parent` gets: a box asked with the program's name (with
// or without a heading's colon, or none) takes the title of the dock or window it is shown over,
// unless that is the main window or untitled; then it keeps the program's name. Every box below
// is titled this way.
QString boxTitleOver(QWidget* parent, const QString& title);
// The title of the dock or window `parent` stands in, else `fallback` (what the box is about):
// for boxes of a part that may stand over the main window, on its own or nowhere.
QString boxTitleOr(QWidget* parent, const QString& fallback);
// The title of a box a slot asks: the text of the action that triggered it (`sender`), else
// `fallback`.
QString actionTitle(const QObject* sender, const QString& fallback);
// An entry's words as the user reads them: its mnemonic marks gone, a doubled "&&" one "&"
// ("Reduce && Decimate" reads "Reduce & Decimate").
QString entryWords(const QString& text);

// The answer a test gives for a box of this icon, title and text among these buttons.
using Responder = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons)>;

// Installs (or, with an empty function, removes) the responder; returns the previous one.
Responder setResponder(Responder responder);

// Shows a box (or asks the responder) and returns the button the user chose.
QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The one question asked before unsaved work is replaced or closed, `text` naming the work:
// Save, Discard or Cancel; without Save when the work has no save.
QMessageBox::StandardButton askToSaveChanges(QWidget* parent, const QString& title,
                                             const QString& text, bool canSave = true);

// The warning that a step needing the study folder was asked for while none is selected (its
// files would otherwise land in the filesystem root or the working folder).
void warnNoStudyFolder(QWidget* parent);

// The refusal of a snapshot name whose extension names a format the snapshot (`what`: "the
// snapshot", "the 3D snapshot") does not write; `offered` lists the extensions it writes
// (".bmp, .png"). Nothing is written under such a name: a second extension would be appended.
void refuseSnapshotExtension(const QString& title, const QString& what, const QString& name,
                             const QStringList& offered);

// A box with an informative text whose standard buttons carry the given texts (a button keeps
// its role: Yes the yes role, Ok the accept role, Discard the destructive role, Cancel the
// reject role) and the given default button. A responder sees the text and the informative text
// joined by an empty line.
QMessageBox::StandardButton
askWithButtons(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QString& informativeText,
               const QList<QPair<QMessageBox::StandardButton, QString>>& buttons,
               QMessageBox::StandardButton defaultButton);

// A button of askWithButtons that needs a role its standard button lacks (an "Edit" among
// standard buttons): `id` is what the call returns when it is clicked.
struct RoleButton {
  // Three parts always: a pair {id, text} stays the plain overload's.
  RoleButton(QMessageBox::StandardButton button, QString buttonText,
             QMessageBox::ButtonRole buttonRole)
      : id(button), text(std::move(buttonText)), role(buttonRole) {}
  QMessageBox::StandardButton id;
  QString text;
  QMessageBox::ButtonRole role;
};

// As above, each button with its own role. Without an informative text a responder sees the text
// alone.
QMessageBox::StandardButton askWithButtons(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           const QString& informativeText,
                                           const QList<RoleButton>& buttons,
                                           QMessageBox::StandardButton defaultButton);

// Every file, folder, colour and font picker below is titled (caption, title) with the name of
// the action or control that opened it; checked builds throw std::logic_error for an empty one.
// A file or folder picker given an empty folder starts in QVornaUi::startFolder (the folder last
// used in the current study, else the study folder; dialogfolders.h) and remembers the folder of
// its answer there; one given a folder starts in it and moves nothing. Responders are asked with
// the folder the dialog starts in.

// The file a test chooses for an open-file dialog of this caption, folder and filter ("" cancels).
using FileResponder =
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)>;

// Installs (or, with an empty function, removes) the file responder; returns the previous one.
FileResponder setFileResponder(FileResponder responder);

// Shows an open-file dialog (or asks the file responder); an empty text when cancelled.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter);

// The files a test chooses in an open-files dialog of this caption, folder and filter (none
// cancels). Without one installed, chooseOpenFiles asks the file responder for one file.
using FilesResponder = std::function<QStringList(const QString& caption, const QString& folder,
                                                 const QString& filter)>;
FilesResponder setFilesResponder(FilesResponder responder);

// An open-file dialog in which several existing files may be chosen, in the order the dialog
// gives them; none when cancelled.
QStringList chooseOpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter);

// Save-file dialogs (snapshots): a test's answer for this caption, folder and filter list; it
// may change *selectedFilter as the dialog does ("" cancels).
using SaveFileResponder = std::function<QString(const QString& caption, const QString& folder,
                                                const QString& filter, QString* selectedFilter)>;
SaveFileResponder setSaveFileResponder(SaveFileResponder responder);
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter, QString* selectedFilter);

// A folder chooser starting at `folder`. The file responder answers it, with an empty filter.
QString chooseDirectory(QWidget* parent, const QString& caption, const QString& folder = QString());

// A folder chooser that opens at startPath: its folder shown, its last component preselected;
// folders only, hidden ones included, in the detail view of the toolkit's own dialog. The file
// responder answers it with startPath as the folder and an empty filter ("" cancels).
QString chooseFolder(QWidget* parent, const QString& caption, const QString& startPath);

// The text a test types into a text-input dialog of this title and label (nullopt cancels).
using TextResponder =
    std::function<std::optional<QString>(const QString& title, const QString& label)>;

// Installs (or, with an empty function, removes) the text responder; returns the previous one.
TextResponder setTextResponder(TextResponder responder);

// A one-line text-input dialog with an empty initial text; nullopt when it is cancelled.
std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label);

// A box with an informative text and a default button; the responder gets the main text.
QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        const QString& informativeText,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton);

// Runs a modal dialog; with a responder installed it answers instead (Information icon, the
// dialog's window title and object name, OK) and the dialog counts as accepted.
int execDialog(QDialog* dialog);

// The colour a test picks in a colour dialog of this initial colour and title (an invalid colour
// cancels).
using ColorResponder = std::function<QColor(const QColor& initial, const QString& title)>;
ColorResponder setColorResponder(ColorResponder responder);
// The standard colour dialog (or the colour responder); an invalid colour when cancelled.
QColor chooseColor(QWidget* parent, const QColor& initial, const QString& title);

// --- Questions with named buttons and number inputs -----------------------------------------
// A button of askWithNamedButtons: its text is what the call returns when it is clicked.
struct NamedButton {
  QString text;
  QMessageBox::ButtonRole role;
};
// The text of the button a test clicks in a box of this icon, title, text and buttons ("" closes
// the box without a click).
using NamedButtonResponder =
    std::function<QString(QMessageBox::Icon icon, const QString& title, const QString& text,
                          const QStringList& buttonTexts)>;
NamedButtonResponder setNamedButtonResponder(NamedButtonResponder responder);
// A question whose up to four buttons are told apart by their texts; returns the clicked text
// (the reject-role button's text when the box is closed otherwise, "" without one). Without a
// named-button responder but with the plain responder installed, the plain responder is shown the
// box and its Cancel or Escape answer picks the reject-role button, any other the default one.
QString askWithNamedButtons(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                            const QString& text, const QList<NamedButton>& buttons,
                            const QString& defaultButton);
// The number a test types into a number input of this title, label and initial value (nullopt
// cancels).
using DoubleResponder =
    std::function<std::optional<double>(const QString& title, const QString& label, double value)>;
DoubleResponder setDoubleResponder(DoubleResponder responder);
// A number input (QInputDialog::getDouble); nullopt when cancelled. With only the plain responder
// installed it accepts the initial value.
std::optional<double> askDouble(QWidget* parent, const QString& title, const QString& label,
                                double value, double minimum, double maximum, int decimals,
                                double step);
// --- end of named buttons and number inputs ------------------------------------------------

// --- Font choice ---------------------------------------------------------------------------
// The font a test picks in a font dialog of this initial font and title (nullopt cancels).
using FontResponder =
    std::function<std::optional<QFont>(const QFont& initial, const QString& title)>;
FontResponder setFontResponder(FontResponder responder);
// The standard font dialog (or the font responder); nullopt when cancelled.
std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial, const QString& title);
// --- end of font choice ---------------------------------------------------------------------

} // namespace QVornaUi
