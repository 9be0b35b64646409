#pragma once
// Where the program's file dialogs start when their caller names no folder of its own: in the
// folder last used in the current study, else in the study folder; without a study, in the last
// folder any dialog used ("DefPath" of the settings store). Each study keeps its last folder for
// the session: a dialog of one study never starts in the folders of another, nor in the
// program's working folder while a study is set.

#include <QtCore/QString>

#include <functional>

namespace QVornaUi {

// The study folder the dialogs follow (empty: none). The main window installs the function that
// gives its current study folder; an empty function removes it. The function is asked on the GUI
// thread only; other threads see the study the GUI thread last saw.
using StudyFolderSource = std::function<QString()>;
StudyFolderSource setStudyFolderSource(StudyFolderSource source);

// The folder a dialog starts in when its caller names none.
QString startFolder();
// Keeps `folder` as the last used one: the current study's (an empty folder forgets it, so that
// the study folder is the start again) and the stored "DefPath". Any thread.
void rememberFolder(const QString& folder);
// The folder of a dialog's answer: the answer itself when it is a folder, else the folder that
// holds it (a file to be saved need not exist yet).
QString folderOfAnswer(const QString& answer);

} // namespace QVornaUi
