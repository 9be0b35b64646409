#pragma once
// Per-session input records of a calculation from the results database: one record per
// registered session and selected modality, each column one value per database row, in row
// order, all of one record's columns equally long.

#include <QtCore/QString>

#include <armadillo>

#include <cstdint>

struct EcgSessionRecord {
  int32_t subject = 0;
  int32_t session = 0;
  QString sourceChannel;
  arma::Col<double> time;
  arma::Col<double> ibi, hr, twa, pq, qt, qtcBazett, rwa, pOnsetTime, qOnsetTime, rMaxTime,
      sMinTime, tMaxTime, tOffTime, baseLevel;
};

struct EdaSessionRecord {
  int32_t subject = 0;
  int32_t session = 0;
  QString sourceChannel;
  arma::Col<double> time;
  arma::Col<double> sclR, sclE, sclEF, ton, phas;
  double tau1 = 0.0;
  double tau2 = 0.0;
  double dist0 = 0.0;
  QString fitType;
};

struct StartleSessionRecord {
  int32_t subject = 0;
  int32_t session = 0;
  QString sourceChannel;
  arma::Col<double> time;
  arma::Col<double> amplitude, amplitudeNorm, latency, onsetLatency, baselineAmplitude, condition;
};
