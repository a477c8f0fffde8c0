// The rules of the NFC-e import that need neither window nor database: the
// payment type from the payment codes, the payment descriptions, the CST
// stored for an item, the status of a protocol code, the stored XML path.
//
//   fTipoPagamento({"03", "01"});             // 1 (term)
//   fDescFormaPagamento(4);                   // "CARTÃO DE DEBITO"
//   fCstGravado("102", "0", "");              // "102"
//   fCstGravado("0", "0", "60");              // "060"
//   fStatusNF(101);                           // "CANCELADA"
//   fCamXML("/home/loja/xml/", "/home/loja/xml/n.xml");   // "/home/loja/xml/n.xml"
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// NFCE_CAPA.TP_PGTO: 1 when a code is 02, 03, 05, 14 or 15; else 0 when one
// is 01, 04, 10, 11, 12 or 13; else 4 for 90 and 2 for 99 (the later code
// decides); none when no code sets it.
std::optional<int> fTipoPagamento(const QStringList &codigos);

// NFCE_PGTO.DESC_FORMA of a payment code; "OUTROS" for the codes outside
// the table (16 to 19, 98), as the column may not be empty.
QString fDescFormaPagamento(int codigo);

// NFCE_ITENS.CST: the CSOSN when it is neither empty nor "0", else the
// origin followed by the CST.
QString fCstGravado(const QString &csosn, const QString &orig, const QString &cst);

// NFCE_CAPA.STATUS_NF of a protocol status: 100 "AUTORIZADA", 101
// "CANCELADA", 0 (no protocol) "GERADA", any other "DESCONHECIDO".
QString fStatusNF(int cStat);
bool fStatusConhecido(int cStat);

// The file name of a path: what follows its last "/".
QString fObterNomeXML(const QString &caminho);
// NFCE_CAPA.CAM_XML: the folder, a "/" unless it ends with one, the file's
// name (also the folder's file mask: fCamXML(pasta, "*.XML")).
QString fCamXML(const QString &pasta, const QString &arquivo);
