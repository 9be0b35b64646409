// Stages 2 and 3 of the EDA engine: the decomposition of the skin conductance into tonic and
// phasic parts with its three result traces, and the optimisation of the time constants with the
// application at full resolution or another pass.
#include "analysis/analysisjobqueue.h"
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edadecompdeconvoptimizehistory.h"
#include "eda/edadiscrete.h"
#include "eda/edaoptimize.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace QVornaDataProcessing {

namespace {

bool isDiscrete(const DecompositionReply& reply) {
  return reply.method == QLatin1String("Discrete");
}

// The time constants the rows store and the re-application uses, of the decomposition's method.
arma::Col<double>& timeConstants(EdaDecomp::EdaDecompDataset& eds, bool discrete) {
  return discrete ? eds.discreteTau : eds.continuousTau;
}

vornaData::vornaDataTrace* traceAt(vornaData::vornaDataSet& ds, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= ds.dataTraces.size())
    return nullptr;
  return ds.dataTraces[static_cast<std::size_t>(index)];
}

// The tonic part as the traces show it. The discrete analysis keeps it as a level that only the
// application shifts down by dist0, so before that the shift is made here.
arma::Col<double> tonicPart(const EdaDecomp::EdaDecompDataset& eds) {
  if (!eds.tonicData.is_empty())
    return eds.tonicData;
  if (!eds.tonicLevel.is_empty())
    return eds.tonicLevel - eds.dist0;
  return {};
}

arma::Col<double> reconstructionOf(const EdaDecomp::EdaDecompDataset& eds) {
  const arma::Col<double> tonic = tonicPart(eds);
  if (tonic.n_elem != eds.phasicData.n_elem)
    return eds.phasicData;
  return tonic + eds.phasicData;
}

// The decomposition's results into the three result traces; the caller holds the document mutex.
// Each trace counts the samples of its own data (the decomposition may run at a reduced rate).
void updateResultTraces(vornaData::vornaDataSet& ds, const EdaDecomp::EdaDecompDataset& eds,
                        double sampleRate) {
  const auto set = [&](int index, const arma::Col<double>& data) {
    vornaData::vornaDataTrace* t = traceAt(ds, index);
    if (!t)
      return;
    t->Data = data;
    t->DataCalc = data;
    t->NumberOfSamples = static_cast<double>(data.n_elem);
    if (sampleRate > 0.0)
      t->SampleRate = sampleRate;
  };
  set(eds.reconstructionTraceIndex, reconstructionOf(eds));
  set(eds.phasicDriverTraceIndex, eds.phasicDriver);
  set(eds.tonicDataTraceIndex, tonicPart(eds));
}

// What the optimisation dialog shows as current: the last pass's parameters, else the
// decomposition's own, with the error of the analysis the data set holds.
OptimizationReply::Reached reachedFit(const EdaDecomp::EdaDecompDataset& eds,
                                      const arma::Col<double>& pass, bool discrete) {
  OptimizationReply::Reached r;
  const arma::Col<double>& p = pass.is_empty() ? eds.resultParameters : pass;
  if (p.n_elem >= 2) {
    r.tau1 = p(0);
    r.tau2 = p(1);
  }
  // The analysis fits dist0 itself (and keeps it in the data set) unless told not to.
  if (discrete)
    r.dist = eds.dist0;
  r.error = eds.errorCompound;
  return r;
}

// "An exception was thrown in <step>: <text>" for the exception being handled.
QString exceptionText(const char* step) {
  try {
    throw;
  } catch (const std::exception& e) {
    return QVornaAnalysisThread::tr("An exception was thrown in %1: %2")
        .arg(QLatin1String(step), QString::fromLocal8Bit(e.what()));
  } catch (const char* text) {
    return QVornaAnalysisThread::tr("An exception was thrown in %1: %2")
        .arg(QLatin1String(step), QString::fromLocal8Bit(text ? text : ""));
  } catch (...) {
    return QVornaAnalysisThread::tr("An unknown error occured in %1.").arg(QLatin1String(step));
  }
}

// Samples that are no numbers break the decompositions in ways that nothing tells beforehand:
// a decomposition failing on a signal that has them names them instead of the library's text
// (empty when the signal has none).
QString nonNumbersText(const arma::Col<double>& signal, double rate) {
  arma::uword count = 0, first = 0;
  for (arma::uword k = 0; k < signal.n_elem; ++k)
    if (!std::isfinite(signal(k)) && count++ == 0)
      first = k;
  if (count == 0)
    return {};
  return QVornaAnalysisThread::tr("The decomposition failed: %1 of the %2 samples of the EDA "
                                  "signal are not numbers (NaN or infinite), the first at %3 s. "
                                  "Fill or cut them out and run the analysis again.")
      .arg(count)
      .arg(signal.n_elem)
      .arg(static_cast<double>(first) / rate, 0, 'f', 2);
}

// The discrete decomposition keeps its tonic part at least a small distance below the signal
// (and never below zero): on a signal without variation that distance is all it finds, shown as
// phasic activity under a tonic part that is not the signal. Such a signal is refused with the
// reason (empty when the signal varies, or holds no number for the other checks to name).
QString flatSignalText(const arma::Col<double>& signal, double rate) {
  const arma::Col<double> finite = signal.elem(arma::find_finite(signal));
  if (finite.is_empty())
    return {};
  const double lo = finite.min(), hi = finite.max();
  // Filtering leaves a constant constant up to rounding.
  if (hi - lo > 1e-9 * std::max({std::abs(lo), std::abs(hi), 1e-3}))
    return {};
  return QVornaAnalysisThread::tr(
             "The EDA signal does not vary: it stays at %1 uS over its %2 s and holds no "
             "responses. The discrete decomposition would show the distance it keeps between its "
             "tonic part and the signal as phasic activity. Check the recording, or choose the "
             "continuous decomposition, which gives such a signal as its tonic part.")
      .arg(QString::number(lo, 'g', 6))
      .arg(static_cast<double>(signal.n_elem) / rate, 0, 'f', 2);
}

// The text of the failure being handled in `step` on `signal`.
QString failureText(const char* step, const arma::Col<double>& signal, double rate) {
  const QString gaps = nonNumbersText(signal, rate);
  if (gaps.isEmpty())
    return exceptionText(step);
  qCDebug(logCategory) << exceptionText(step);
  return gaps;
}

} // namespace

QString QVornaAnalysisThread::decomposeEda(bool* stopRequested) {
  const QVornaData::QVornaDef& def = studyDefinition;
  if (def.EDA_DecompositionPromptForSettingsStatus) {
    appendLog({QStringLiteral("prompting for decomposition configuration ... ")});
    edaDecompositionCanceled = false;
    postGuiTask(QStringLiteral("EDA_ConfigureDecomposition"));
    // The dialog answers through the record; a GUI without it sets the flag itself.
    edaDecompositionCanceled = edaDecompositionCanceled || edaDecomposition.canceled;
  } else {
    edaDecomposition.enabled = def.EDA_DecompositionStatus;
    edaDecomposition.method = def.EDA_DecompositionMethod;
    edaDecomposition.canceled = false;
    edaDecompositionCanceled = false;
    appendLog({edaDecomposition.enabled ? tr("using predefined decomposition configuration ... ")
                                        : tr("decomposition and optimization omitted ...  ")});
  }
  if (engineStopPoint(stopRequested))
    return {};
  if (edaDecompositionCanceled)
    return {};
  // A decomposition chosen in the prompt goes on to the optimisation and the result rows: the
  // job's last stage follows what was chosen, so its end is not reported before the rows exist.
  lastStage = edaDecomposition.enabled ? 4 : 2;
  // The job keeps it for its later stages: their runs tell the log and the main window whether
  // they end the analysis.
  if (jobQueue) {
    QMutexLocker lock(&jobQueue->mutex);
    const int at = jobQueue->jobsStarted - 1;
    if (at >= 0 && at < static_cast<int>(jobQueue->jobs.size()))
      jobQueue->jobs[static_cast<std::size_t>(at)]->lastStage = lastStage;
  }
  if (!edaDecomposition.enabled)
    return saveEdaResults(stopRequested);
  const bool discrete = isDiscrete(edaDecomposition);
  if (!discrete && edaDecomposition.method != QLatin1String("Continuous"))
    return {};

  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no EDA channel.");
  const vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  appendLog({discrete ? tr("starting discrete decomposition (nonnegative deconvolution) analysis")
                      : tr("starting continuous decomposition (simple deconvolution) analysis "
                           "...")});

  auto fresh = std::make_unique<EdaDecomp::EdaDecompDataset>();
  const arma::Col<double>& x = trace->Data;
  const double rate = trace->SampleRate;
  fresh->data = x;
  fresh->time = arma::linspace<arma::Col<double>>(0.0, (static_cast<double>(x.n_elem) - 1.0) / rate,
                                                  x.n_elem);
  if (!x.is_empty()) {
    fresh->dataMinimum = x.min();
    fresh->dataMaximum = x.max();
  }
  if (x.n_elem > 1)
    fresh->measurementError = std::sqrt(0.5 * arma::mean(arma::square(arma::diff(x))));
  fresh->dist0 = 0.0;
  fresh->sampleRate = rate;
  // A signal the continuous decomposition cannot analyse is refused with the reason before
  // anything is stored.
  if (!discrete) {
    const vornaIo::vornaString problem = EdaDecomp::ContinuousDecompositionProblem(*fresh);
    if (!problem.narrow.empty())
      return problem.toQString();
  } else if (const QString flat = flatSignalText(x, rate); !flat.isEmpty()) {
    return flat;
  }
  EdaDecomp::EdaDecompDataset* eds = fresh.get();
  edaPassParameters.reset();
  {
    QMutexLocker lock(&document->documentMutex);
    delete ds->edaDataset;
    ds->edaDataset = fresh.release();
  }

  vornaIo::vornaString message;
  arma::Col<double> parameters;
  try {
    parameters = discrete ? EdaDecomp::DiscreteDecompositionAnalysis(&message, eds, 0)
                          : EdaDecomp::ContinuousDecompositionAnalysis(&message, eds, 0);
  } catch (...) {
    return failureText(
        discrete ? "DiscreteDecompositionAnalysis" : "ContinuousDecompositionAnalysis", x, rate);
  }
  eds->resultParameters = parameters;
  const QString result = message.toQString();
  if (!result.isEmpty())
    qCDebug(logCategory) << result;

  if (!discrete) {
    appendLog({tr("tau =[") + sixDigits(parameters(0)) + QStringLiteral(" ") +
               sixDigits(parameters(1)) + QStringLiteral("] ")});
    appendLog({tr("driver negativity =") + sixDigits(eds->errorNegativity)});
    appendLog({tr("driver discreteness =") + sixDigits(eds->errorDiscreteness(0)) + tr("  ...")});
  } else {
    if (result.isEmpty())
      appendLog({tr("tau=[") + sixDigits(parameters(0)) + QStringLiteral(" ") +
                 sixDigits(parameters(1)) + tr("]  dist=") + sixDigits(parameters(2)) +
                 tr("  ...")});
    appendLog({tr("driver negativity =") + sixDigits(eds->errorNegativity)});
    appendLog({tr("driver discreteness =[") + sixDigits(eds->errorDiscreteness(0)) +
               QStringLiteral(" ") + sixDigits(eds->errorDiscreteness(1)) + tr("] ...")});
  }

  {
    QMutexLocker lock(&document->documentMutex);
    const auto append = [&](const char* name, const arma::Col<double>& data) {
      auto* t = new vornaData::vornaDataTrace;
      t->Name = vornaIo::vornaString(QString::fromLatin1(name));
      t->Unit = vornaIo::vornaString(QStringLiteral("[muS]"));
      t->Data = data;
      t->DataCalc = data;
      t->SampleRate = eds->sampleRate;
      t->NumberOfSamples = static_cast<double>(data.n_elem);
      ds->dataTraces.push_back(t);
      return static_cast<int>(ds->dataTraces.size()) - 1;
    };
    eds->reconstructionTraceIndex = append("Reconstr.", reconstructionOf(*eds));
    eds->phasicDriverTraceIndex = append("phasic driver", eds->phasicDriver);
    eds->tonicDataTraceIndex = append("tonic data", tonicPart(*eds));
    vornaData::vornaDataTrace* reconstruction =
        ds->dataTraces[static_cast<std::size_t>(eds->reconstructionTraceIndex)];
    reconstruction->DrawFromAxis = true;
    // The tonic part is drawn filled into the reconstruction's axes.
    reconstruction->OverlayTraces.push_back(eds->tonicDataTraceIndex);
    reconstruction->OverlayDrawFromAxis.push_back(true);
    ds->dataTraces[static_cast<std::size_t>(eds->phasicDriverTraceIndex)]->DrawFromAxis = true;
    vornaData::vornaDataTrace* tonic =
        ds->dataTraces[static_cast<std::size_t>(eds->tonicDataTraceIndex)];
    tonic->Visible = false;
    tonic->DisplayIndex = eds->reconstructionTraceIndex;
  }
  engineStopPoint(stopRequested);
  return result;
}

QString QVornaAnalysisThread::optimizeEda(bool* stopRequested) {
  if (!edaDecomposition.enabled)
    return {};
  vornaData::vornaDataSet* ds = currentDataSet();
  // Nothing was decomposed (a method the engine does not know): nothing to optimise.
  if (!ds || !ds->edaDataset || ds->dataTraces.empty() || !ds->dataTraces.front())
    return {};
  EdaDecomp::EdaDecompDataset* eds = ds->edaDataset;
  const QVornaData::QVornaDef& def = studyDefinition;
  OptimizationReply& opt = edaOptimization;
  if (def.EDA_OptimizationPromptForSettingsStatus) {
    appendLog({tr("prompting for optimization configuration ... ")});
    edaOptimizationCanceled = false;
    opt.reached = reachedFit(*eds, edaPassParameters, isDiscrete(edaDecomposition));
    postGuiTask(QStringLiteral("EDA_ConfigureOptimization"));
    edaOptimizationCanceled = edaOptimizationCanceled || opt.choice == OptimizationReply::Canceled;
    if (edaOptimizationCanceled)
      return {};
  } else {
    appendLog({tr("using predefined otpimization configuration ... ")});
    opt.optimize = def.EDA_OptimizationStatus;
    opt.automatic = def.EDA_OptimizationAutomaticStatus;
    opt.automaticSteps = def.EDA_OptimizationAutomaticSteps;
    opt.editStartValues = def.EDA_OptimizationAutomaticEditStartParamsStatus;
    opt.startTau1SDeco = def.EDA_OptimizationAutomaticStartTau1ListSDeco;
    opt.startTau2SDeco = def.EDA_OptimizationAutomaticStartTau2ListSDeco;
    opt.startTau1NNDeco = def.EDA_OptimizationAutomaticStartTau1ListNNDeco;
    opt.startTau2NNDeco = def.EDA_OptimizationAutomaticStartTau2ListNNDeco;
    opt.manual = def.EDA_OptimizationManualStatus;
    opt.manualTau1 = def.EDA_OptimizationManualTau1;
    opt.manualTau2 = def.EDA_OptimizationManualTau2;
    opt.manualDist = def.EDA_OptimizationManualDist;
    opt.choice = OptimizationReply::Finish;
    edaOptimizationCanceled = false;
  }

  const bool discrete = isDiscrete(edaDecomposition);
  arma::Col<double>& tau = timeConstants(*eds, discrete);
  const arma::Col<double>& stageTwo = eds->resultParameters;
  QString result;
  if (opt.optimize && opt.automatic) {
    appendLog({tr("starting automatic optimization ...")});
    // The searches move the time constants through their trial values: a stopped or failed
    // search leaves those it started from.
    const arma::Col<double> keptTau = tau;
    const double keptDist0 = eds->dist0;
    EdaDecomp::EdaDecompDeconvOptimizeHistory history;
    arma::Col<double> x;
    try {
      x = optimizeEdaTau(history, eds, arma::Col<double>(stageTwo), opt.automaticSteps,
                         vornaIo::vornaString(discrete ? "nndeco" : "sdeco"), *stopRequested);
    } catch (...) {
      result = exceptionText("DeconvOptimize");
    }
    if (*stopRequested || !result.isEmpty()) {
      tau = keptTau;
      eds->dist0 = keptDist0;
      if (*stopRequested)
        return {};
      qCDebug(logCategory) << result;
      return result;
    }
    tau = {x(0), x(1)};
    if (discrete)
      eds->dist0 = x(2);
    edaPassParameters = x;
  } else if (opt.optimize && opt.manual) {
    tau = {opt.manualTau1, opt.manualTau2};
    appendLog({tr("manually setting tau=[") + sixDigits(opt.manualTau1) + QStringLiteral(" ") +
               sixDigits(opt.manualTau2) + tr("] ...")});
    arma::Col<double> scratch;
    if (discrete) {
      eds->dist0 = opt.manualDist;
      EdaDecomp::DeconvolutionAnalysis(
          &scratch, eds, arma::Col<double>{opt.manualTau1, opt.manualTau2, opt.manualDist}, true);
    } else {
      EdaDecomp::SDeconvolutionAnalysis(&scratch, eds,
                                        arma::Col<double>{opt.manualTau1, opt.manualTau2}, true);
    }
    edaPassParameters = discrete ? arma::Col<double>{opt.manualTau1, opt.manualTau2, opt.manualDist}
                                 : arma::Col<double>{opt.manualTau1, opt.manualTau2};
  } else if (!opt.optimize) {
    // Finishing ("done optimizing") applies what the last pass of this job reached; without a
    // pass, the decomposition's own time constants.
    const arma::Col<double>& applied =
        edaPassParameters.n_elem >= (discrete ? 3u : 2u) ? edaPassParameters : stageTwo;
    tau = {applied(0), applied(1)};
    if (discrete)
      eds->dist0 = applied(2);
  }

  const vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  if (opt.choice == OptimizationReply::Finish) {
    appendLog({tr("applying decomposition in full resolution ...")});
    try {
      if (discrete)
        EdaDecomp::DeconvApplyDiscrete(eds);
      else
        EdaDecomp::DeconvApplyContinuous(eds);
    } catch (...) {
      result = exceptionText("DeconvApply");
      qCDebug(logCategory) << result;
      return result;
    }
    QMutexLocker lock(&document->documentMutex);
    updateResultTraces(*ds, *eds, trace->SampleRate);
  } else if (opt.choice == OptimizationReply::AnotherPass) {
    {
      QMutexLocker lock(&document->documentMutex);
      updateResultTraces(*ds, *eds, 0.0);
    }
    // The next resume runs this stage again: the queue's counters go back by one, under the
    // mutex the GUI changes them under.
    if (jobQueue) {
      QMutexLocker lock(&jobQueue->mutex);
      if (jobQueue->currentStage > 0)
        --jobQueue->currentStage;
      if (!jobQueue->jobs.empty() && jobQueue->jobs.front()->currentStage > 0)
        --jobQueue->jobs.front()->currentStage;
    }
  }
  return {};
}

} // namespace QVornaDataProcessing
