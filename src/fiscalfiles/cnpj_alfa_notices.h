// The notes "CNPJ alfanumérico em campo numérico: ..." the SPED windows list
// in "Lista de erros" for a CNPJ holding letters (an alphanumeric CNPJ) that
// block 0 carries as stored: every SPED Fiscal and SPED Contribuições layout
// at hand declares the CNPJ of 0000, 0100, 0140 and 0150 numeric (N), so the
// accountant is told. (The Sintegra writer reports its own fields.)
//
//   for (const QString &aviso : AvisosCNPJAlfanumerico(*FisSPEDFiscal.Bloco_0()))
//       memoError->appendPlainText(aviso);
//   // "CNPJ alfanumérico em campo numérico: registro 0150, C7 CLIENTE ALFA, 12ABC34501DE35"
#pragma once

#include <QString>
#include <QStringList>

namespace FisEFDBloco_0_Class {
class TBloco_0;
}
namespace FisEPCBloco_0_Class {
class TBloco_0;
}

// The note of one record's CNPJ, or empty for a numeric one.
QString AvisoCNPJAlfanumerico(const QString &registro, const QString &quem, const QString &cnpj);
// The notes of a SPED Fiscal or SPED Contribuições block 0 as filled.
QStringList AvisosCNPJAlfanumerico(const FisEFDBloco_0_Class::TBloco_0 &b);
QStringList AvisosCNPJAlfanumerico(const FisEPCBloco_0_Class::TBloco_0 &b);
