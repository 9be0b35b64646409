// The analysis worker thread.
#include "analysis/qvornaanalysisthread.h"
