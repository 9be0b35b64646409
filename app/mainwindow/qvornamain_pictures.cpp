// The pictures of the main window's actions and menus: the form names a bundled image for each;
// the window shows that image's drawing, or the desktop theme's standard icon of the same meaning.
#include "mainwindow/qvornamain.h"

#include "mainwindow/formpictures.h"
#include "shell/pictograms.h"

#include <QtWidgets/QMenu>

namespace QVornaMainWindow {

// Gives the window's actions and menus their icons, matched purely by object name. applyPictures
// loads the form's rows from formPictures and the themed rows below into two hashes, then looks up
// the objectName of each action and menu it finds. Object names must therefore be set before it
// runs, and an object that ends up without an image keeps the icon it has.
std::span<const FormPicture> formPictures() {
  static constexpr FormPicture table[] = {
#include "mainwindow/formpictures.inc"
  };
  return table;
}

namespace {

// The action text must equal the QAction's objectName exactly; a row whose name matches no action
// has no effect.
struct ThemePicture {
  const char* action;
  const char* themeName; // the freedesktop standard name of the meaning
  const char* image;     // the bundled picture where the form gives none, else nullptr
};

constexpr ThemePicture themePictures[] = {
    {"actionNew", "document-new", nullptr},
    {"actionOpen", "document-open", nullptr},
    {"actionOpenDataFile", "document-open", nullptr},
    {"actionSave", "document-save", nullptr},
    {"actionSaveData", "document-save", nullptr},
    {"actionSaveAs", "document-save-as", "file3_32.xpm"},
    {"actionUndo", "edit-undo", nullptr},
    {"actionRedo", "edit-redo", nullptr},
    {"actionCut", "edit-cut", nullptr},
    {"actionCopy", "edit-copy", nullptr},
    {"actionPaste", "edit-paste", nullptr},
    {"actionZoomIn", "go-next", nullptr},
    {"actionZoomOut", "go-previous", nullptr},
    {"actionZoomInOnSelection", "zoom-in", nullptr},
    {"actionTotalInterval", "zoom-fit-best", nullptr},
    {"actionResumeAnalysis", "media-playback-start", nullptr},
    {"actionRunPreProcessing", "media-playback-start", nullptr},
    {"actionPausePreProcessing", "media-playback-pause", nullptr},
    {"actionStopPreProcessing", "media-playback-stop", nullptr},
    {"actionPreferences", "preferences-system", nullptr},
    {"actionToolsOptions", "preferences-system", nullptr},
    {"actionTextEditor", "accessories-text-editor", nullptr},
    {"actionHelp", "help-contents", "HelpContents.png"},
    {"actionAbout", "help-about", "HelpAbout.png"},
    {"actionExit", "application-exit", "Exit.png"},
    {"actionQuit", "application-exit", "Exit.png"},
};

} // namespace

void QVornaMain::applyPictures() {
  QHash<QString, QString> imageOf;
  for (const FormPicture& row : formPictures())
    imageOf.insert(QLatin1String(row.object), QLatin1String(row.image));
  // Holds pointers into the constexpr table, which outlives this local hash, so no row is copied.
  QHash<QString, const ThemePicture*> themeOf;
  for (const ThemePicture& row : themePictures)
    themeOf.insert(QLatin1String(row.action), &row);
  // Looks only at actions parented directly to the window. The menu loop further down searches the
  // whole object tree, because submenus hang below the menu bar or other menus.
  for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QString name = action->objectName();
    const ThemePicture* theme = themeOf.value(name);
    QString image = imageOf.value(name);
    // A themed row's own image wins over the form's: actionSaveAs takes file3_32.xpm whatever
    // formPictures says.
    if (theme && theme->image)
      image = QLatin1String(theme->image);
    // A theme name alone is not enough. An action such as actionUndo, whose row has nullptr, is
    // skipped unless formPictures names an image for it.
    if (image.isEmpty())
      continue;
    action->setIcon(QVornaIcons::icon(image, theme ? QLatin1String(theme->themeName) : QString()));
  }
  for (QMenu* menu : findChildren<QMenu*>()) {
    const QString image = imageOf.value(menu->objectName());
    if (!image.isEmpty())
      menu->setIcon(QVornaIcons::icon(image));
  }
  setWindowIcon(QVornaIcons::icon(QStringLiteral("Vornalogo.png")));
}

} // namespace QVornaMainWindow
