// The start folders of the file dialogs, per study for the session, and the stored "DefPath".
#include "shell/dialogfolders.h"

#include "shell/applicationsettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QSettings>
#include <QtCore/QThread>

namespace QVornaUi {

namespace {

// The analysis and calculator threads read and move the start folder too.
struct Folders {
  QMutex mutex;
  StudyFolderSource source;
  QString lastSeenStudy;           // the study the GUI thread last saw
  QHash<QString, QString> byStudy; // cleaned study folder -> its last used folder
};

Folders& folders() {
  static Folders f;
  return f;
}

QString studyKey(const QString& study) {
  return study.trimmed().isEmpty() ? QString() : QDir::cleanPath(study.trimmed());
}

// The current study's key; asks the main window only on the GUI thread. Called with the mutex
// held.
QString currentStudyKey(Folders& f) {
  const QCoreApplication* app = QCoreApplication::instance();
  if (f.source && app && QThread::currentThread() == app->thread())
    f.lastSeenStudy = studyKey(f.source());
  return f.lastSeenStudy;
}

QSettings defPathStore() {
  return QSettings(QString::fromLatin1(kSettingsOrganisation),
                   QString::fromLatin1(kSettingsApplication));
}

} // namespace

StudyFolderSource setStudyFolderSource(StudyFolderSource source) {
  Folders& f = folders();
  QMutexLocker lock(&f.mutex);
  StudyFolderSource previous = std::move(f.source);
  f.source = std::move(source);
  if (!f.source)
    f.lastSeenStudy.clear();
  return previous;
}

QString startFolder() {
  Folders& f = folders();
  {
    QMutexLocker lock(&f.mutex);
    const QString study = currentStudyKey(f);
    if (!study.isEmpty()) {
      if (const auto kept = f.byStudy.constFind(study); kept != f.byStudy.cend())
        return kept.value();
      // A study folder that is not there would leave the dialog in the working folder anyway.
      if (QFileInfo(study).isDir())
        return study;
    }
  }
  return defPathStore().value(QStringLiteral("DefPath")).toString();
}

void rememberFolder(const QString& folder) {
  Folders& f = folders();
  {
    QMutexLocker lock(&f.mutex);
    if (const QString study = currentStudyKey(f); !study.isEmpty()) {
      if (folder.isEmpty())
        f.byStudy.remove(study);
      else
        f.byStudy.insert(study, folder);
    }
  }
  if (!settingsStoresRetired())
    defPathStore().setValue(QStringLiteral("DefPath"), folder);
}

QString folderOfAnswer(const QString& answer) {
  const QFileInfo info(answer);
  return info.isDir() ? QDir::cleanPath(answer) : info.path();
}

} // namespace QVornaUi
