// The fast schema validator: the compiled model (xsd_schema.h) run over
// the document's bytes in one pass, with no tree, through the strict walk
// of serialized_text_reader.h. It accepts only a document it is sure is
// valid (so libxml2 accepts it too); whatever it does not understand, or
// finds wrong, it refuses, and the caller asks libxml2, whose verdict and
// messages hold.
//
//   auto schema = DFeXsd::TSchema::Compilar(".../nfe_v4.00.xsd");
//   if (schema && DFeXsd::Aceita(*schema, signedNFe))
//       ...;  // valid
//   else
//       ...;  // libxml2 decides
#pragma once

#include "dfe/xsd/xsd_schema.h"

#include <QByteArrayView>

namespace DFeXsd {

// True when the document (an optional XML declaration of UTF-8 text, then
// the root element in the walk's form) is surely valid against the schema.
bool Aceita(const TSchema &schema, QByteArrayView xml);

} // namespace DFeXsd
