// The artefact-edit dialog's files: weight edit (WE) files, its AEM matrices and electrode
// status (EST) files, read as the dialog reads them (the first input byte picks the kind, so one
// corpus holds all three).
#include "fuzzinput.h"

#include "dialogs/editaem/aemfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace QVornaDialogs::EditAem;
  vornaFuzz::quietDebugOutput();
  if (size == 0)
    return 0;
  const int kind = data[0] % 3;
  static const char* const suffixes[] = {".WE", ".aem", ".4est"};
  const QString path =
      QString::fromStdString(vornaFuzz::inputFile(data + 1, size - 1, suffixes[kind]));
  vornaFuzz::readerCall([&] {
    if (kind == 0) {
      WeContents contents;
      readWeFile(path, &contents);
    } else if (kind == 1) {
      AemContents contents;
      readAemFile(path, &contents);
    } else {
      arma::Col<double> status;
      readEstFile(path, 4, &status);
    }
  });
  return 0;
}
