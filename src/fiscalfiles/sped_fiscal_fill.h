// The block fillers of the SPED Fiscal window: block 0 from the issuer, the
// complementary data, the participants the records refer to (the recipients
// of the NF-e, the card operator) and the products; block C from the
// authorised and cancelled NFC-e (each sale's item discounts corrected
// first) and from the NF-e the shop issued (C100 with its C190, no C170 for
// an own electronic document; cancelled, denied and voided ones reduced);
// block E from the assessment of block C: the ICMS (E110, with the
// obligations to pay), the ICMS-ST retained per state of destination
// (E200, E210, E250) and, for an IPI taxpayer, the IPI (E500 to E520);
// block H from the stock on the inventory day. Each raises on the first
// failure; what the file leaves out or lacks comes back as lines for "Lista de erros".
//
//   SpedFiscalFill::TPedido p{.ini = ini, .fim = fim, .comp = LerComplementoSpedFiscal(ini)};
//   const SpedFiscalFill::TDocumentos docs = SpedFiscalFill::LerDocumentos(con, emitente, p);
//   SpedFiscalFill::fGeraBloco_0(*sped.Bloco_0(), p, docs, emitente, con, ad);
//   const SpedFiscalFill::TApuracao a = SpedFiscalFill::fGeraBloco_C(*sped.Bloco_C(), p, docs, emitente, con);
//   TObrigacoes o = SpedFiscalFill::fGeraBloco_E(*sped.Bloco_E(), a, p, emitente);
#pragma once

#include "fiscalfiles/issued_nfe.h"
#include "fiscalfiles/sped_complement.h"
#include "fiscalfiles/sped_obligations.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QMap>
#include <QStringList>

#include <vector>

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

// The documents of the period besides the counter's sales: the NF-e the shop
// issued (by their day of issue), read once for blocks 0 and C.
struct TDocumentos {
    std::vector<NFeEmitidas::TNota> nfe;
};
TDocumentos LerDocumentos(TZConnection &con, const TIssuingService &emitente, const TPedido &p);

// Returns the lines for "Lista de erros" of the participants without an address.
QStringList fGeraBloco_0(FisEFDBloco_0_Class::TBloco_0 &b, const TPedido &p, const TDocumentos &docs,
                         const TIssuingService &emitente, TZConnection &con, dbf::DbfConnection &ad);

// What block C leaves to block E: the ICMS of the exits' C190 (the debits),
// the ICMS-ST they retained by the state of destination (the recipient's;
// the issuer's without one), the IPI of the NF-e by CFOP and IPI CST, and
// the lines for "Lista de erros" of the NF-e left out.
struct TApuracao {
    Currency debitos;
    QMap<QString, Currency> stPorUf;
    std::vector<NFeEmitidas::TGrupoIpi> ipi;
    QStringList avisos;
};
TApuracao fGeraBloco_C(FisEFDBloco_C_Class::TBloco_C &b, const TPedido &p, const TDocumentos &docs,
                       const TIssuingService &emitente, TZConnection &con);
// The block's period must be set. E110 with the debits; one E200 with its
// E210 per state with ST retained; E500 with E510 and E520 when the issuer
// is an industry (an IPI taxpayer); the obligations to pay (E116, E250) with
// the due day and revenue codes of the complementary data. Returns the lines
// for "Lista de erros" of what the obligations lack, and the records written
// without their revenue code (the day raises EConvertError naming its field
// when it is no day of the month).
TObrigacoes fGeraBloco_E(FisEFDBloco_E_Class::TBloco_E &b, const TApuracao &a, const TPedido &p,
                         const TIssuingService &emitente);
// Nothing without "Gerar Inventario"; the block's period must be set. The
// stock on the last day of the period (sped_stock.h); returns the lines for
// "Lista de erros" of the products valued by the setting.
QStringList fGeraBloco_H(FisEFDBloco_H_Class::TBloco_H &b, const TPedido &p, TZConnection &con,
                         dbf::DbfConnection &ad);
// 1010 from the choices and the issuer's state; with card sales ("1600"
// "SIM") a 1600 and a 1601 with the period's card payments of authorised
// sales (the writer writes the one of the file's layout).
void fGeraBloco_1(FisEFDBloco_1_Class::TBloco_1 &b, const TPedido &p, const TIssuingService &emitente,
                  TZConnection &con);

} // namespace SpedFiscalFill
