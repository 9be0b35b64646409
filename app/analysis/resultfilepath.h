#pragma once
// Where a recording's MAT result file lies in the study folder: the analysis table's folder, the
// channel's folder, then the study folder's name with subject and session, e.g.
// "<study>/ecg/ECG/Study00700200.mat". The database stage looks for it and the ECG export writes
// it.

#include <QtCore/QString>

namespace QVornaDataProcessing {

// A channel name as one path component: separators become "_" and leading points "_", so a
// channel named "../x" or "a/b" stays inside its table's folder. An empty name gives "_".
QString safePathComponent(const QString& name);

// `studyFolder` (with or without a final separator), `table` ("ecg"; may be empty), the
// channel, subject and session numbers (three digits each, zero-padded).
QString resultMatPath(const QString& studyFolder, const QString& table, const QString& channel,
                      int subject, int session);

} // namespace QVornaDataProcessing
