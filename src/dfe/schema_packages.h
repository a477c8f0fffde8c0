// The official schema packages the program validates against, named here and
// nowhere else: the reform package for the NF-e and NFC-e and the status,
// query and voiding messages (it accepts the alphanumeric CNPJ and every
// document written before it), and the official event schemas with the
// alphanumeric CNPJ's patterns for the events. A program's Schemas folder
// holds both: the documents' package whole, then each file of the events'
// package that it lacks.
//
//   const QString pacotes = shared + "/schemas";   // the folder holding both packages
//   SchemaPackages::ArquivoOficial(pacotes, "nfe_v4.00.xsd");               // ".../PL_010e_v1.01/nfe_v4.00.xsd"
//   SchemaPackages::ArquivoOficial(pacotes, "envEventoCancNFe_v1.00.xsd");  // ".../PL_009_V4_eventos_cnpj_alfa/..."
//   SchemaPackages::CopiarPara(pacotes, home + "/Schemas");
#pragma once

#include <QString>

namespace SchemaPackages {

inline constexpr char16_t kDocumentos[] = u"PL_010e_v1.01";
inline constexpr char16_t kEventos[] = u"PL_009_V4_eventos_cnpj_alfa";

// The file of that name a Schemas folder holds: the documents' package's when
// it has one, else the events' package's (whether it exists or not).
QString ArquivoOficial(const QString &pastaPacotes, const QString &nome);
// Copies the two packages' schemas into `destino` (made when missing) by that
// rule. Raises std::runtime_error naming a package that is missing or a file
// that could not be written.
void CopiarPara(const QString &pastaPacotes, const QString &destino);

} // namespace SchemaPackages
