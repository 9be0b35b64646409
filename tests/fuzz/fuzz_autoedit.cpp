// Automatic artefact-edit matrices (".aem").
#include "fuzzinput.h"

#include "formats/autoeditmat.h"

// Passes the input as an .aem file to the matrix reader and ignores the outcome, since a rejected
// file is a normal result here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const vornaIo::vornaString path(vornaFuzz::inputFile(data, size, ".aem"));
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    ReadAutoEditMat(&error, &message, path);
  });
  return 0;
}
