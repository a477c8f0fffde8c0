// XSD validation over libxml2 for the libxml2 signer. A schema file is
// compiled once and kept while the file stays the same (the NF-e schema
// takes far longer to compile than a document to validate); each call has
// its own validation context, and validates the document as it is read,
// without building its tree. Beside it a fast form of the schema
// (dfe/xsd/xsd_validator.h) is compiled where the schema allows: it accepts the
// common valid document by itself, and leaves every other to libxml2.
//
//   QString why;
//   if (!DFeLibXml2::ValidarSchema(xml, "/opt/vnfiscor/Schemas/nfe_v4.00.xsd", why))
//       show(why);   // "1871 - Element '{...}xNome': This element is not expected. ..."
#pragma once

#include <QByteArray>
#include <QString>

namespace DFeLibXml2 {

// True when the document is valid against the schema file. Otherwise false
// with `msgErro`: the last schema error as "<code> - <message>", or why the
// document ("Erro: Falha ao interpretar o XML \"xmlParseDoc\"") or the schema
// ("Erro: Schema inválido", ...) could not be used. Never raises for them.
bool ValidarSchema(const QByteArray &xml, const QString &arqSchema, QString &msgErro);
// The same by libxml2 alone, never the fast form: the judge it is held to.
bool ValidarSchemaLibXml2(const QByteArray &xml, const QString &arqSchema, QString &msgErro);
// The schema file compiles to a fast form too.
bool TemFormaRapida(const QString &arqSchema);
// Forgets the compiled schemas.
void LimparCacheSchemas();

} // namespace DFeLibXml2
