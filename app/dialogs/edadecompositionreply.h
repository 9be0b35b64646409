#pragma once
// The decomposition dialog's answer for the EDA engine (or the study's settings without the
// prompt): whether to decompose, and by which method.

#include <QtCore/QString>

struct DecompositionReply {
  bool enabled = false; // decompose the skin conductance into tonic and phasic parts
  QString method;       // "Continuous" or "Discrete"
  bool canceled = false;
};
