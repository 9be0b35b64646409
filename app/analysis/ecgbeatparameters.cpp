// The per-beat quantities of an ECG analysis (stand-in until the beat parameters are built).
#include "analysis/ecgbeatparameters.h"

namespace QVornaDataProcessing {

const QStringList& ecgBeatParameterNames() {
  static const QStringList names{QStringLiteral("ECG_RT"),         QStringLiteral("ECG_IBI"),
                                 QStringLiteral("ECG_HR"),         QStringLiteral("ECG_TWA"),
                                 QStringLiteral("ECG_PQ"),         QStringLiteral("ECG_QT"),
                                 QStringLiteral("ECG_QTC_BAZETT"), QStringLiteral("ECG_RWA"),
                                 QStringLiteral("ECG_PONSETTIME"), QStringLiteral("ECG_QONSETTIME"),
                                 QStringLiteral("ECG_RMAXTIME"),   QStringLiteral("ECG_SMINTIME"),
                                 QStringLiteral("ECG_TMAXTIME"),   QStringLiteral("ECG_TOFFTIME"),
                                 QStringLiteral("ECG_BASELEVEL"),  QStringLiteral("basestart"),
                                 QStringLiteral("baseend")};
  return names;
}

arma::Mat<double> ecgBeatParameters(const vornaData::vornaDataSet&, QString* error) {
  *error = QStringLiteral("the ECG beat parameters are not available in this version");
  return {};
}

} // namespace QVornaDataProcessing
