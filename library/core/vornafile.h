#pragma once
// The library's file object: a path, the stream every read and write goes through, the last open
// mode, and the two settings the typed reads and writes consult. Binary form stores multi-byte
// values little-endian, or big-endian while `swapBytes` is non-zero; text form (after
// openTextFile) reads and writes decimal text. Positions and sizes are 64-bit byte offsets.
//
// Failures follow the standard stream: a read past the end sets the end-of-file and fail flags
// (eof(), fail()), a write that could not be made sets the bad flag, and a failed stream does
// nothing until it is reopened. `long` values are 32 bits wide in file layouts: the binary form
// of a `long` is its 4 value bytes plus 4 zero bytes, and a `long` that does not fit 32 bits is
// not written (the fail flag is set instead).

#include "core/vornastring.h"
#include "vorna_export.h"

#include <QtCore/QString>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vornaIo {

class VORNA_EXPORT vornaFile {
public:
  vornaFile();
  explicit vornaFile(vornaString path);
  ~vornaFile();
  vornaFile(const vornaFile&) = delete;
  vornaFile& operator=(const vornaFile&) = delete;

  // Replaces both halves of the path; an open file stays open.
  void setFilePath(vornaString path);

  // Binary open: `in` reads (with `out` too: reads and writes an existing file), `out` alone
  // creates or truncates. Every byte is read as stored (whitespace skipping off). False when the
  // file did not open or the mode holds neither `in` nor `out`. Throws the text "trying to open
  // a file without valid path!" when both halves of the path are empty.
  bool open(std::ios_base::openmode mode);
  // open(std::ios_base::out): binary writing, creating or truncating the file.
  bool openWrite();
  // Text open of the narrow half of the path, without `binary`; reading skips whitespace.
  // Throws "trying to open a textfile without valid path!" for an empty path.
  bool openTextFile(std::ios_base::openmode mode);
  void close();

  // Writing that replaces the file only once it is complete: the writes go to a new file beside
  // the path (binary, or text as openTextFile gives it), and commit() renames that over the path
  // when every write succeeded, so a failed or interrupted save leaves the old content. False
  // when the file beside could not be created or the user may not write the file. An empty path
  // throws the text of the matching open. A file never committed (a failed write, close(), an
  // exception, the object destroyed) is removed.
  bool openReplacing(bool text = false);
  // Flushes and closes the file beside and renames it over the path (keeping the old file's
  // permissions, and its owner and group where the user may set them). False, with the old file
  // untouched, when a write failed or the rename did not succeed; the file beside is removed either
  // way.
  bool commit();

  // Put position when the last open mode holds `out`, else get position; -1 when there is none.
  int64_t tell();
  // Moves to `position` bytes from the start (put position when the mode holds `out`). False
  // when the stream is failed afterwards, and when no open call gave a reading or writing mode.
  bool seek(int64_t position);
  // The stream's end-of-file flag alone.
  bool eof() const;
  // The stream's fail or bad flag: a read, seek or write failed since the last successful open.
  bool fail() const;

  // The next line without its '\n'; a '\r' before it stays. The narrow half holds the line.
  vornaString getline();
  // Every byte of the file, NUL bytes included, in the narrow half. An empty string with the
  // fail flag set when the stream is not open or already failed; when fewer bytes arrive than
  // the file's size, those that did, with the end-of-file and fail flags set.
  vornaString readAll();
  // `count` single-character extractions into `buffer` (whitespace skipped after a text open
  // for reading); a count of 0 or less reads nothing.
  void readChar(char* buffer, int64_t count);

  // File-system queries on the path; none touches the stream.
  bool exists() const;
  // Renames the file at the path; the object keeps naming the old path.
  bool rename(const QString& newPath);
  bool remove();
  // Whether the file exists, holds at least 3 bytes and is readable; the narrow half of
  // *message is emptied, or holds the reason on failure.
  bool checkRead(vornaString* message) const;
  // Whether the file can be written, or created in its folder; the reason as for checkRead.
  bool checkWrite(vornaString* message) const;

  // Single values. Binary form: 1 byte (char, bool), 2 (short), 4 (int, float), 8 (double, and
  // long: 4 value bytes and 4 zero bytes). Text form: decimal text by formatted extraction,
  // except short and unsigned short, which read 2 bytes in either form.
  vornaFile& operator>>(char& v);
  vornaFile& operator>>(unsigned char& v);
  vornaFile& operator>>(short& v);
  vornaFile& operator>>(unsigned short& v);
  vornaFile& operator>>(int& v);
  vornaFile& operator>>(unsigned int& v);
  vornaFile& operator>>(long& v);
  vornaFile& operator>>(unsigned long& v);
  vornaFile& operator>>(bool& v);
  vornaFile& operator>>(float& v);
  vornaFile& operator>>(double& v);

  // Text form: decimal text, floats with 9 and doubles with 17 significant digits, bool as
  // "1"/"0", characters as the byte; nothing before or after a value.
  vornaFile& operator<<(const char& v);
  vornaFile& operator<<(const unsigned char& v);
  vornaFile& operator<<(const short& v);
  vornaFile& operator<<(const unsigned short& v);
  vornaFile& operator<<(const int& v);
  vornaFile& operator<<(const unsigned int& v);
  vornaFile& operator<<(const long& v);
  vornaFile& operator<<(const unsigned long& v);
  vornaFile& operator<<(const bool& v);
  vornaFile& operator<<(const float& v);
  vornaFile& operator<<(const double& v);

  // Fill every element the vector already holds, one value after the other, as the single-value
  // forms do (short and unsigned short by formatted extraction in text form). Elements wholly
  // past the end of the file keep what they held.
  vornaFile& operator>>(std::vector<char>* v);
  vornaFile& operator>>(std::vector<unsigned char>* v);
  vornaFile& operator>>(std::vector<short>* v);
  vornaFile& operator>>(std::vector<unsigned short>* v);
  vornaFile& operator>>(std::vector<int>* v);
  vornaFile& operator>>(std::vector<unsigned int>* v);
  vornaFile& operator>>(std::vector<long>* v);
  vornaFile& operator>>(std::vector<bool>* v);
  vornaFile& operator>>(std::vector<float>* v);
  vornaFile& operator>>(std::vector<double>* v);

  // Every element as the single-value write gives it, nothing in between.
  vornaFile& operator<<(const std::vector<char>& v);
  vornaFile& operator<<(const std::vector<unsigned char>& v);
  vornaFile& operator<<(const std::vector<short>& v);
  vornaFile& operator<<(const std::vector<unsigned short>& v);
  vornaFile& operator<<(const std::vector<int>& v);
  vornaFile& operator<<(const std::vector<unsigned int>& v);
  vornaFile& operator<<(const std::vector<long>& v);
  vornaFile& operator<<(const std::vector<bool>& v);
  vornaFile& operator<<(const std::vector<float>& v);
  vornaFile& operator<<(const std::vector<double>& v);

  // Texts, the same in both forms: the characters alone, no length and no terminator. A null
  // pointer writes nothing and sets the bad flag.
  vornaFile& operator<<(const std::string& s);
  vornaFile& operator<<(std::string& s);
  vornaFile& operator<<(const char* s);
  // Each 16-bit unit as 2 bytes, low byte first (high byte first while swapping).
  vornaFile& operator<<(std::u16string& s);
  // The narrow half when it holds text, else the low byte of each wide unit.
  vornaFile& operator<<(const vornaString& s);
  // One whitespace-delimited word (leading whitespace skipped only after a text open).
  vornaFile& operator>>(std::string* s);
  // Fills the string's current length with 16-bit units, 2 bytes each.
  vornaFile& operator>>(std::u16string* s);

private:
  vornaString filePath;
  std::fstream fileStream;
  std::ios_base::openmode openMode{};
  bool textMode = false;
  // The file beside the path while openReplacing's writing is not committed.
  std::string replacingPath;
  std::string replacingTarget; // the file commit() replaces (a link's target)
  void dropReplacing();

public:
  // Non-zero: multi-byte values are stored most significant byte first. Set by readers and
  // writers of big-endian formats right after construction.
  int32_t swapBytes = 0;

private:
  struct typed;
  // Reads up to n bytes by single-character extraction semantics; returns how many arrived and
  // sets end-of-file and fail when fewer did.
  std::size_t readRaw(char* dst, std::size_t n);
  // Writes n bytes; sets the bad flag when they could not all be written. Returns success.
  bool writeRaw(const char* src, std::size_t n);
};

// Reverses the bytes of the value in place. `long` and `unsigned long` are 32-bit values: their
// low 4 bytes are reversed and the result is sign- or zero-extended.
VORNA_EXPORT void vornaEndianSwap(double& v);
VORNA_EXPORT void vornaEndianSwap(float& v);
VORNA_EXPORT void vornaEndianSwap(int& v);
VORNA_EXPORT void vornaEndianSwap(unsigned int& v);
VORNA_EXPORT void vornaEndianSwap(short& v);
VORNA_EXPORT void vornaEndianSwap(unsigned short& v);
VORNA_EXPORT void vornaEndianSwap(long& v);
VORNA_EXPORT void vornaEndianSwap(unsigned long& v);

} // namespace vornaIo
