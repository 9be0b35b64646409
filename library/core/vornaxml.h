#pragma once
// Text content of named elements of an XML document held in memory (the g.tec recording
// descriptions). Despite the names they read element text, not XML attributes.

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

#include <string>

namespace vornaIo {

// The text of the first element named tag (exact, case-sensitive, prefix included), with the
// text of nested elements and resolved entities; an empty string when there is none. The XML
// is read as UTF-8 whatever its declaration says; a malformed document is not an error, only
// the elements the parser keeps are found.
VORNA_EXPORT vornaString ReadXmlAttribute(std::string xml, vornaString tag);
// The texts of every element named tag, in document order (an element before those nested in
// it); an empty element gives an empty entry.
VORNA_EXPORT vornaStringList ReadXmlAttributes(std::string xml, vornaString tag);

} // namespace vornaIo
