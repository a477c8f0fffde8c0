// The block fillers of the SPED Contribuições window: block 0 from the
// issuer, the complementary data, the customers of the period's sales and
// the recipients of its NF-e, and every product a record refers to (from
// itens.dbf, else the program's register, else the document) under one
// establishment 0140; block C from the authorised and cancelled NFC-e, one
// C175 per CFOP, CST and rate group of an authorised sale, and from the NF-e
// the shop issued, as in the SPED Fiscal (C100, cancelled ones reduced),
// each item a C170 with its PIS and COFINS; block 1 without data. Each
// raises on the first failure.
//
//   SpedContribFill::TPedido p{.ini = ini, .fim = fim, .comp = LerComplementoSpedContrib(ini)};
//   const auto notas = NFeEmitidas::DoPeriodo(con, emitente, ini, fim);
//   SpedContribFill::fGeraBloco_0(*sped.Bloco_0(), p, notas, FiscalFiles::Emitente(), con, ad);
//   SpedContribFill::fGeraBloco_C(*sped.Bloco_C(), p, notas, FiscalFiles::Emitente(), con, [&] { sped.WriteBloco_C(false); });
#pragma once

#include "fiscalfiles/issued_nfe.h"
#include "fiscalfiles/sped_complement.h"
#include "fiscal/core/date_time.h"

#include <QStringList>

#include <functional>
#include <vector>

class TIssuingService;
class TZConnection;

namespace dbf {
class DbfConnection;
}
namespace FisEPCBloco_0_Class {
class TBloco_0;
}
namespace FisEPCBloco_C_Class {
class TBloco_C;
}
namespace FisEPCBloco_1_Class {
class TBloco_1;
}

namespace SpedContribFill {

// What a generation reads of the window.
struct TPedido {
    TDateTime ini, fim;       // the days of the period
    bool retificadora = false; // "Substituto" chosen in "Tipo Arquivo"
    int versao = 6;           // the entry of "1.00" ... "3.20"
    TComplementoSpedContrib comp;
};

// Returns the lines for "Lista de erros" of the participants without an address.
QStringList fGeraBloco_0(FisEPCBloco_0_Class::TBloco_0 &b, const TPedido &p,
                         const std::vector<NFeEmitidas::TNota> &notas, const TIssuingService &emitente,
                         TZConnection &con, dbf::DbfConnection &ad);
// aposVenda runs after the C175 of each authorised sale and the C170 of
// each NF-e (the window writes what was added when generating
// concurrently). Returns the lines of the NF-e left out.
QStringList fGeraBloco_C(FisEPCBloco_C_Class::TBloco_C &b, const TPedido &p,
                         const std::vector<NFeEmitidas::TNota> &notas, const TIssuingService &emitente,
                         TZConnection &con, const std::function<void()> &aposVenda);
void fGeraBloco_1(FisEPCBloco_1_Class::TBloco_1 &b);

} // namespace SpedContribFill
