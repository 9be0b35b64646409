// Statistics design files (".vfd", the INI group "FactorialDesign").
#include "fuzzinput.h"

#include "dialogs/calculate/factorialdesign.h"

// Loads the input as a .vfd file into a new design object each time; a failed read is dropped, as
// the cast to void shows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornaFuzz::quietDebugOutput();
  const QString path = QString::fromStdString(vornaFuzz::inputFile(data, size, ".vfd"));
  vornaFuzz::readerCall([&] {
    FactorialDesign design;
    QString error;
    (void)design.readDesignFile(path, &error);
  });
  return 0;
}
