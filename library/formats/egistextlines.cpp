// Line splitting of the EGI calibration and event-history texts.

#include "formats/egistextlines.h"

namespace vornaFileTypes {

bool EgisTextLines::split(const std::string& text, std::vector<std::string>* lines) {
  std::string sep;
  if (text.find("\r\n") != std::string::npos)
    sep = "\r\n";
  else if (text.find('\n') != std::string::npos)
    sep = "\n";
  else if (text.find('\r') != std::string::npos)
    sep = "\r";
  else
    return false;
  lines->clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string::npos) {
      // A final separator ends the last line; it opens no further one.
      if (start < text.size())
        lines->push_back(text.substr(start));
      return true;
    }
    lines->push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

} // namespace vornaFileTypes
