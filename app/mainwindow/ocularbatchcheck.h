#pragma once
// The ocular part of the batch start check: with predefined ocular settings, every recording of
// the batch must hold the sensors of the EOG channels switched on, or the batch would stop at
// its ocular stage for the dialog.

#include "study/qvornadef.h"

class ApplicationSettings;

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace QVornaMainWindow {

// The refusal text naming each recording and the sensors it lacks; empty when the batch may
// start (another analysis, prompting on, no correction, or every sensor present). Recordings
// are looked at as their opening will: the study's configuration for them, read from the
// settings' sensor-configuration folder, meets their own channel labels. A recording whose header
// cannot be read is left to its opening in the run, which names it with its reason.
QString ocularBatchProblem(const QVornaData::QVornaDef& def, int analysisType, int format,
                           const QStringList& files, const ApplicationSettings* settings);

} // namespace QVornaMainWindow
