#pragma once
// What a temporal design misses of what its settings ask at their edges: the pass ripple below
// the pass band's peak and the attenuation at the stop edges. The design dialog shows it in its
// status; the runs log it, so a design applied short of its settings says so where it is used.

#include "dialogs/qvornafilterset.h"
#include "matrix/matrixtypes.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace QVornaDialogs {

struct StoredFilter;

// One text per edge missed, e.g. "stop edge 49.5 Hz is at -17.6 dB, 27.4 dB short of the 45.0 dB
// asked", its numbers written in locale. b / a the coefficients, sos the sections (empty: through
// b / a); kind "LowPass", "HighPass", "StopBand" or "PassBand"; the edges in Hz (one each, or
// the lower and the upper); the ripple and the attenuation in dB; the rate in Hz.
QStringList designMisses(const Vector_d& b, const Vector_d& a, const Matrix_d& sos,
                         const QString& kind, const Vector_d& passHz, const Vector_d& stopHz,
                         double rPass, double rStop, double sampleRate, const QLocale& locale);

// The log line of a design filtering at sampleRate that misses what the settings ask
// ("<description>: the design misses what was asked: ..."), numbers as the log writes them
// ('.' as decimal separator); empty when it meets them or holds no coefficients.
QString shortfallNote(const QVornaFilterSet& design, const StoredFilter& asked, double sampleRate);

// Two log lines in one: the second after the first, either may be empty.
QString joinedNotes(const QString& first, const QString& second);

} // namespace QVornaDialogs
