#pragma once
// Shared by every reader harness: the input handed to a reader the way the program hands it a
// file (the readers take paths), and the errors a reader may report by throwing.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace vornaFuzz {

// Writes the input to this process's own scratch file (under /dev/shm when there is one, else
// TMPDIR or /tmp) whose name ends in `suffix`, and returns its path. The same path is reused by
// every call with that suffix; the folder goes when the process ends.
std::string inputFile(const uint8_t* data, std::size_t size, const std::string& suffix);

// As inputFile, with a modification time one second after the previous call's: for readers
// that go through QSettings, whose cache would take a rewritten file of the same size and time
// for the one it read before. (A new name per input would grow that cache on every input, and
// the fuzzer would check for leaks after each.)
std::string freshInputFile(const uint8_t* data, std::size_t size, const std::string& suffix);

// A QGuiApplication on the offscreen platform, made once: the readers that convert settings to
// colours, pens and fonts need one, as they have in the program.
void guiApplication();

// Switches the library's debug output off: readers report failures there, and printing them for
// every input would cost more than reading it.
void quietDebugOutput();

// Runs one reader call. The readers report malformed input by throwing a text or a standard
// exception, which the program catches and shows; anything else escapes to the fuzzer as a
// finding.
template <class F> void readerCall(F&& call) {
  try {
    call();
  } catch (const char*) {
  } catch (const std::exception&) {
  }
}

} // namespace vornaFuzz
