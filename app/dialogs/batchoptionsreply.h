#pragma once
// The batch options dialog's answer for the engines of a batch run: what to do with unfinished
// editing data and with completed results the results database already holds for a file.

#include <cstdint>

struct BatchOptionsReply {
  uint8_t loadEditedRawData = 0; // 1: continue with the stored editing data; 0: start afresh
  uint8_t overwriteResults = 0;  // 1: replace completed results; 0: keep them, drop the new
};
