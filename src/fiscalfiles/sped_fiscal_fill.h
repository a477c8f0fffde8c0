// The block fillers of the SPED Fiscal window: block 0 from the issuer, the
// complementary data, the customers of the period's sales and the legacy
// products; block C from the authorised and cancelled NFC-e (each sale's
// item discounts corrected first); block E from the debits of block C with
// the obligations to pay; block H from the stock of the legacy products and
// of the program's register. Each raises on the first failure.
//
//   SpedFiscalFill::TPedido p{.ini = ini, .fim = fim, .comp = LerComplementoSpedFiscal(ini)};
//   SpedFiscalFill::fGeraBloco_0(*sped.Bloco_0(), p, FiscalFiles::Emitente(), con, ad);
//   const Currency debitos = SpedFiscalFill::fGeraBloco_C(*sped.Bloco_C(), p, con);
//   TObrigacoes o = SpedFiscalFill::fGeraBloco_E(*sped.Bloco_E(), debitos, p, FiscalFiles::Emitente());
#pragma once

#include "fiscalfiles/sped_complement.h"
#include "fiscalfiles/sped_obligations.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QStringList>

class TIssuingService;
class TZConnection;

namespace dbf {
class DbfConnection;
}
namespace FisEFDBloco_0_Class {
class TBloco_0;
}
namespace FisEFDBloco_C_Class {
class TBloco_C;
}
namespace FisEFDBloco_E_Class {
class TBloco_E;
}
namespace FisEFDBloco_H_Class {
class TBloco_H;
}
namespace FisEFDBloco_1_Class {
class TBloco_1;
}

namespace SpedFiscalFill {

// What a generation reads of the window.
struct TPedido {
    TDateTime ini, fim;       // the days of the period
    bool substituto = false;  // "Substituto" chosen in "Tipo Arquivo"
    int perfil = 1;           // "Perfil A" 0, "Perfil B" 1, "Perfil C" 2, "Outros" 3
    bool inventario = false;  // "Gerar Inventario"
    TComplementoSpedFiscal comp;
};

void fGeraBloco_0(FisEFDBloco_0_Class::TBloco_0 &b, const TPedido &p, const TIssuingService &emitente,
                  TZConnection &con, dbf::DbfConnection &ad);
// Returns the ICMS of the C190 records, the debits of block E.
Currency fGeraBloco_C(FisEFDBloco_C_Class::TBloco_C &b, const TPedido &p, TZConnection &con);
// The block's period must be set. The ICMS to pay gets its E116 (due day
// and revenue code of the complementary data; the day raises EConvertError
// naming its field when it is no day of the month); returns what the
// obligations lack.
TObrigacoes fGeraBloco_E(FisEFDBloco_E_Class::TBloco_E &b, Currency debitos, const TPedido &p,
                         const TIssuingService &emitente);
// Nothing without "Gerar Inventario"; the block's period must be set.
void fGeraBloco_H(FisEFDBloco_H_Class::TBloco_H &b, const TPedido &p, TZConnection &con, dbf::DbfConnection &ad);
// 1010 from the choices and the issuer's state; with card sales ("1600"
// "SIM") a 1600 and a 1601 with the period's card payments of authorised
// sales (the writer writes the one of the file's layout).
void fGeraBloco_1(FisEFDBloco_1_Class::TBloco_1 &b, const TPedido &p, const TIssuingService &emitente,
                  TZConnection &con);

} // namespace SpedFiscalFill
