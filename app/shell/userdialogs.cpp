// Message boxes and open-file dialogs through one entry point each that tests can answer.
#include "shell/userdialogs.h"

#include "shell/conversions.h"
#include "shell/dialogfolders.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <stdexcept>

namespace QVornaUi {

namespace {

// A picker's title bar names the action or control that opened it: an empty one leaves the user
// guessing what is being chosen. Checked builds (the tests) refuse such a call, so that a caller
// without a title is found by any test that reaches it.
void checkPickerTitle(const QString& caption) {
#if defined(VORNA_CHECKED) && VORNA_CHECKED
  if (caption.trimmed().isEmpty())
    throw std::logic_error("a file, folder, colour or font picker was opened without a title");
#else
  Q_UNUSED(caption)
#endif
}

Responder& responder() {
  static Responder r;
  return r;
}

FileResponder& fileResponder() {
  static FileResponder r;
  return r;
}

FilesResponder& filesResponder() {
  static FilesResponder r;
  return r;
}

SaveFileResponder& saveFileResponder() {
  static SaveFileResponder r;
  return r;
}

TextResponder& textResponder() {
  static TextResponder r;
  return r;
}

// The toolkit's own file dialog answers with the files selected in its list before the name
// typed in its name field, and keeps a selection the field no longer shows (six names typed,
// then one: the six). The name the user typed last is the answer: the selection follows it.
void selectTypedName(QFileDialog& dialog) {
  const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!edit)
    return; // the platform's own dialog: it answers with what it shows
  const QString typed = edit->text().trimmed();
  // Several quoted names are the dialog's own reading.
  if (typed.isEmpty() || typed.startsWith(QLatin1Char('"')))
    return;
  const QString path = QDir::cleanPath(dialog.directory().absoluteFilePath(typed));
  if (dialog.selectedFiles() != QStringList{path})
    dialog.selectFile(path);
}

// The toolkit's own file dialog takes several quoted names in its name field where one file is
// asked for, and then answers with the first alone: the others were dropped without a word.
// This one says that one file is opened at a time and stays open for the choice.
class OneFileDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;

  void accept() override {
    selectTypedName(*this);
    if (selectedFiles().size() > 1) {
      showMessage(this, QMessageBox::Warning, kBoxTitle,
                  QObject::tr("Only one file can be opened at a time: choose one of them."));
      return;
    }
    QFileDialog::accept();
  }
};

// Any file dialog whose answer is the name typed last.
class TypedNameDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;

  void accept() override {
    selectTypedName(*this);
    QFileDialog::accept();
  }
};

// A dialog whose caller names no folder starts in the study's (see dialogfolders.h), not in the
// program's working folder, and its answer moves that start: it is the folder last used.
class SharedStart {
public:
  explicit SharedStart(const QString& folder)
      : shared(folder.isEmpty()), start(shared ? startFolder() : folder) {}
  const QString& folder() const { return start; }
  // Passes the answer on, remembering its folder when the start was the shared one.
  QString answered(const QString& answer) const {
    if (shared && !answer.isEmpty())
      rememberFolder(folderOfAnswer(answer));
    return answer;
  }
  QStringList answered(const QStringList& answer) const {
    if (!answer.isEmpty())
      answered(answer.front());
    return answer;
  }

private:
  bool shared;
  QString start;
};

// The files a dialog was accepted with; none when it was cancelled.
QStringList filesChosenIn(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted)
    return {};
  return dialog.selectedFiles();
}

} // namespace

QString actionTitle(const QObject* sender, const QString& fallback) {
  // The icon text is the action's text without "&" marks and closing dots.
  const auto* action = qobject_cast<const QAction*>(sender);
  return action && !action->iconText().isEmpty() ? action->iconText() : fallback;
}

QString entryWords(const QString& text) {
  QString words;
  words.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) != QLatin1Char('&'))
      words += text.at(i);
    else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
      words += text.at(++i);
  }
  return words;
}

QString boxTitleOver(QWidget* parent, const QString& title) {
  // "VORNA (Qt version):" is the program's name as a heading, no more.
  QString bare = title.trimmed();
  while (bare.endsWith(QLatin1Char(':')))
    bare = bare.chopped(1).trimmed();
  if (bare != kBoxTitle && !bare.isEmpty())
    return title;
  // The dock or window the box is shown over names where it comes from; a docked dock's window
  // is the main window, so the dock itself is looked for first.
  QWidget* over = parent;
  while (over && !over->isWindow() && !qobject_cast<QDockWidget*>(over))
    over = over->parentWidget();
  if (over) {
    QString named = over->windowTitle();
    named.remove(QStringLiteral("[*]"));
    named = named.trimmed();
    // A heading's colon ("Configure study:") is no part of the name.
    while (named.endsWith(QLatin1Char(':')))
      named = named.chopped(1).trimmed();
    // The main window's title is the program's name, after the workspace's when one is open; a
    // form shown on its own may still carry the designer's placeholder.
    static const QStringList placeholders = {QStringLiteral("Form"), QStringLiteral("Dialog"),
                                             QStringLiteral("MainWindow"),
                                             QStringLiteral("Widget")};
    const bool programName =
        named == kBoxTitle || named.endsWith(QStringLiteral(" - ") + kBoxTitle);
    if (!named.isEmpty() && !programName && !placeholders.contains(named))
      return named;
  }
  return bare.isEmpty() ? kBoxTitle : title;
}

QString boxTitleOr(QWidget* parent, const QString& fallback) {
  const QString over = boxTitleOver(parent, kBoxTitle);
  return over == kBoxTitle ? fallback : over;
}

Responder setResponder(Responder r) {
  Responder previous = std::move(responder());
  responder() = std::move(r);
  return previous;
}

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& askedTitle, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
  const QString title = boxTitleOver(parent, askedTitle);
  if (responder())
    return responder()(icon, title, text, buttons);
  QMessageBox box(icon, title, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void warnNoStudyFolder(QWidget* parent) {
  // Over the main window the box names what is missing rather than the program.
  showMessage(parent, QMessageBox::Warning, boxTitleOr(parent, QObject::tr("No study folder")),
              QObject::tr("No study folder is selected. Select or create a study folder first."));
}

void refuseSnapshotExtension(const QString& title, const QString& what, const QString& name,
                             const QStringList& offered) {
  const QString rule =
      offered.size() == 1
          ? QObject::tr("Name the file with %1, or without an extension.").arg(offered.front())
          : QObject::tr("Name the file with one of %1, or without an extension for the format of "
                        "the filter chosen.")
                .arg(offered.join(QStringLiteral(", ")));
  showMessage(nullptr, QMessageBox::Warning, title,
              QObject::tr("The snapshot was not saved: the name\n\n%1\n\nends in .%2, a format "
                          "%3 does not write. ")
                      .arg(name, QFileInfo(name).suffix(), what) +
                  rule);
}

QMessageBox::StandardButton askToSaveChanges(QWidget* parent, const QString& title,
                                             const QString& text, bool canSave) {
  QMessageBox::StandardButtons buttons = QMessageBox::Discard | QMessageBox::Cancel;
  if (canSave)
    buttons |= QMessageBox::Save;
  return showMessage(parent, QMessageBox::Warning, title, text, buttons);
}

QMessageBox::StandardButton
askWithButtons(QWidget* parent, QMessageBox::Icon icon, const QString& askedTitle,
               const QString& text, const QString& informativeText,
               const QList<QPair<QMessageBox::StandardButton, QString>>& buttons,
               QMessageBox::StandardButton defaultButton) {
  const QString title = boxTitleOver(parent, askedTitle);
  if (responder()) {
    QMessageBox::StandardButtons all;
    for (const auto& button : buttons)
      all |= button.first;
    return responder()(icon, title, text + QStringLiteral("\n\n") + informativeText, all);
  }
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  box.setInformativeText(informativeText);
  for (const auto& button : buttons)
    box.addButton(button.first)->setText(button.second);
  box.setDefaultButton(defaultButton);
  box.exec();
  // A box closed without a click reports no button.
  return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

QMessageBox::StandardButton askWithButtons(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& askedTitle, const QString& text,
                                           const QString& informativeText,
                                           const QList<RoleButton>& buttons,
                                           QMessageBox::StandardButton defaultButton) {
  const QString title = boxTitleOver(parent, askedTitle);
  if (responder()) {
    QMessageBox::StandardButtons all;
    for (const RoleButton& button : buttons)
      all |= button.id;
    return responder()(
        icon, title,
        informativeText.isEmpty() ? text : text + QStringLiteral("\n\n") + informativeText, all);
  }
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  if (!informativeText.isEmpty())
    box.setInformativeText(informativeText);
  QList<QPair<QAbstractButton*, QMessageBox::StandardButton>> made;
  for (const RoleButton& button : buttons) {
    QPushButton* added = box.addButton(button.text, button.role);
    made.append({added, button.id});
    if (button.id == defaultButton)
      box.setDefaultButton(added);
    // The reject-role button answers Escape and the window's close button.
    if (button.role == QMessageBox::RejectRole)
      box.setEscapeButton(added);
  }
  box.exec();
  for (const auto& entry : made)
    if (entry.first == box.clickedButton())
      return entry.second;
  return QMessageBox::NoButton;
}

FileResponder setFileResponder(FileResponder r) {
  FileResponder previous = std::move(fileResponder());
  fileResponder() = std::move(r);
  return previous;
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter) {
  checkPickerTitle(caption);
  const SharedStart start(folder);
  if (fileResponder())
    return start.answered(fileResponder()(caption, start.folder(), filter));
  OneFileDialog dialog(parent, caption, start.folder(), filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return start.answered(filesChosenIn(dialog).value(0));
}

FilesResponder setFilesResponder(FilesResponder r) {
  FilesResponder previous = std::move(filesResponder());
  filesResponder() = std::move(r);
  return previous;
}

QStringList chooseOpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) {
  checkPickerTitle(caption);
  const SharedStart start(folder);
  if (filesResponder())
    return start.answered(filesResponder()(caption, start.folder(), filter));
  if (fileResponder()) {
    const QString file = start.answered(fileResponder()(caption, start.folder(), filter));
    return file.isEmpty() ? QStringList() : QStringList{file};
  }
  QFileDialog dialog(parent, caption, start.folder(), filter);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  return start.answered(filesChosenIn(dialog));
}

SaveFileResponder setSaveFileResponder(SaveFileResponder r) {
  SaveFileResponder previous = std::move(saveFileResponder());
  saveFileResponder() = std::move(r);
  return previous;
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter, QString* selectedFilter) {
  checkPickerTitle(caption);
  const SharedStart start(folder);
  if (saveFileResponder())
    return start.answered(saveFileResponder()(caption, start.folder(), filter, selectedFilter));
  // As the toolkit's save dialog, answering with the name typed last.
  TypedNameDialog dialog(parent, caption, start.folder(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog keeps its filters with runs of blanks made one ("Group  (*.jpg)" becomes
  // "Group (*.jpg)"): the caller's texts are matched and answered in that form, else the dialog
  // starts on its first filter and the caller finds none of its own in the answer.
  const QStringList offered = filter.split(
      filter.contains(QLatin1String(";;")) ? QStringLiteral(";;") : QStringLiteral("\n"),
      Qt::SkipEmptyParts);
  if (selectedFilter && !selectedFilter->isEmpty())
    dialog.selectNameFilter(selectedFilter->simplified());
  if (dialog.exec() != QDialog::Accepted)
    return {};
  if (selectedFilter) {
    const QString chosen = dialog.selectedNameFilter();
    *selectedFilter = chosen;
    for (const QString& own : offered)
      if (own.simplified() == chosen)
        *selectedFilter = own;
  }
  return start.answered(dialog.selectedFiles().value(0));
}

QString chooseDirectory(QWidget* parent, const QString& caption, const QString& folder) {
  checkPickerTitle(caption);
  const SharedStart start(folder);
  if (fileResponder())
    return start.answered(fileResponder()(caption, start.folder(), QString()));
  TypedNameDialog dialog(parent, caption, start.folder());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  return start.answered(filesChosenIn(dialog).value(0));
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& startPath) {
  checkPickerTitle(caption);
  const SharedStart start(startPath);
  if (fileResponder())
    return start.answered(fileResponder()(caption, start.folder(), QString()));
  QString folder;
  QString path = start.folder();
  const QString name = splitFilePath(folder, path);
  TypedNameDialog dialog(parent, caption, folder);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
  if (!name.isEmpty())
    dialog.selectFile(name);
  return start.answered(filesChosenIn(dialog).value(0));
}

TextResponder setTextResponder(TextResponder r) {
  TextResponder previous = std::move(textResponder());
  textResponder() = std::move(r);
  return previous;
}

std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label) {
  if (textResponder())
    return textResponder()(title, label);
  bool ok = false;
  const QString text =
      QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
  if (!ok)
    return std::nullopt;
  return text;
}

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& askedTitle, const QString& text,
                                        const QString& informativeText,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
  const QString title = boxTitleOver(parent, askedTitle);
  if (responder())
    return responder()(icon, title, text, buttons);
  QMessageBox box(icon, title, text, buttons, parent);
  box.setInformativeText(informativeText);
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

int execDialog(QDialog* dialog) {
  if (responder()) {
    responder()(QMessageBox::Information, dialog->windowTitle(), dialog->objectName(),
                QMessageBox::Ok);
    return QDialog::Accepted;
  }
  return dialog->exec();
}

namespace {
ColorResponder& colorResponder() {
  static ColorResponder r;
  return r;
}
} // namespace

ColorResponder setColorResponder(ColorResponder r) {
  ColorResponder previous = std::move(colorResponder());
  colorResponder() = std::move(r);
  return previous;
}

QColor chooseColor(QWidget* parent, const QColor& initial, const QString& title) {
  checkPickerTitle(title);
  if (colorResponder())
    return colorResponder()(initial, title);
  return QColorDialog::getColor(initial, parent, title);
}

// --- Questions with named buttons and number inputs -----------------------------------------
namespace {
NamedButtonResponder& namedButtonResponder() {
  static NamedButtonResponder r;
  return r;
}
DoubleResponder& doubleResponder() {
  static DoubleResponder r;
  return r;
}
} // namespace

NamedButtonResponder setNamedButtonResponder(NamedButtonResponder r) {
  NamedButtonResponder previous = std::move(namedButtonResponder());
  namedButtonResponder() = std::move(r);
  return previous;
}

QString askWithNamedButtons(QWidget* parent, QMessageBox::Icon icon, const QString& askedTitle,
                            const QString& text, const QList<NamedButton>& buttons,
                            const QString& defaultButton) {
  const QString title = boxTitleOver(parent, askedTitle);
  QString rejectText;
  QStringList texts;
  for (const NamedButton& button : buttons) {
    texts.append(button.text);
    if (button.role == QMessageBox::RejectRole)
      rejectText = button.text;
  }
  if (namedButtonResponder())
    return namedButtonResponder()(icon, title, text, texts);
  if (responder()) {
    const QMessageBox::StandardButton answer =
        responder()(icon, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape)
      return rejectText;
    return defaultButton.isEmpty() ? texts.value(0) : defaultButton;
  }
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  QList<QAbstractButton*> made;
  for (const NamedButton& button : buttons) {
    QPushButton* added = box.addButton(button.text, button.role);
    made.append(added);
    if (button.text == defaultButton)
      box.setDefaultButton(added);
    if (button.role == QMessageBox::RejectRole)
      box.setEscapeButton(added);
  }
  box.exec();
  const qsizetype clicked = made.indexOf(box.clickedButton());
  return clicked >= 0 ? texts.at(clicked) : rejectText;
}

DoubleResponder setDoubleResponder(DoubleResponder r) {
  DoubleResponder previous = std::move(doubleResponder());
  doubleResponder() = std::move(r);
  return previous;
}

std::optional<double> askDouble(QWidget* parent, const QString& title, const QString& label,
                                double value, double minimum, double maximum, int decimals,
                                double step) {
  if (doubleResponder())
    return doubleResponder()(title, label, value);
  if (responder())
    return value;
  bool ok = false;
  const double chosen = QInputDialog::getDouble(parent, title, label, value, minimum, maximum,
                                                decimals, &ok, Qt::WindowFlags(), step);
  if (!ok)
    return std::nullopt;
  return chosen;
}
// --- end of named buttons and number inputs ------------------------------------------------

// --- Font choice ---------------------------------------------------------------------------
namespace {
FontResponder& fontResponder() {
  static FontResponder r;
  return r;
}
} // namespace

FontResponder setFontResponder(FontResponder r) {
  FontResponder previous = std::move(fontResponder());
  fontResponder() = std::move(r);
  return previous;
}

std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial, const QString& title) {
  checkPickerTitle(title);
  if (fontResponder())
    return fontResponder()(initial, title);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, parent, title);
  if (!ok)
    return std::nullopt;
  return chosen;
}
// --- end of font choice ---------------------------------------------------------------------

} // namespace QVornaUi
