// Reading the text of named elements from an XML document held in memory.
#include "core/vornaxml.h"

#include <QtCore/QXmlStreamReader>
#include <QtXml/QDomDocument>

namespace vornaIo {
namespace {

QDomNodeList elementsNamed(const std::string& xml, const vornaString& tag, QDomDocument& doc) {
  QXmlStreamReader reader(QString::fromUtf8(xml.data(), static_cast<qsizetype>(xml.size())));
  // A malformed text is not an error: whatever the parser kept is searched.
  doc.setContent(&reader, false);
  return doc.elementsByTagName(tag.toQString());
}

} // namespace

vornaString ReadXmlAttribute(std::string xml, vornaString tag) {
  QDomDocument doc;
  const QDomNodeList nodes = elementsNamed(xml, tag, doc);
  return vornaString(nodes.item(0).toElement().text());
}

vornaStringList ReadXmlAttributes(std::string xml, vornaString tag) {
  QDomDocument doc;
  const QDomNodeList nodes = elementsNamed(xml, tag, doc);
  vornaStringList out;
  out.reserve(static_cast<std::size_t>(nodes.length()));
  for (int i = 0; i < nodes.length(); ++i)
    out.push_back(vornaString(nodes.item(i).toElement().text()));
  return out;
}

} // namespace vornaIo
