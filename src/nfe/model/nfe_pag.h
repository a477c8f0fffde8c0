// Billing (`Cobr`: invoice and instalments) and payment (`pag`: one item
// per means of payment, plus the change given).
//
//   TpagCollectionItem *p = nfe.pag.New();
//   p->tPag = pcnConversao::fpDinheiro;
//   p->vPag = Currency(50);
//   nfe.pag.vTroco = Currency(5);
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

// Invoice (fat).
struct TFat {
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
};

// Instalment (dup).
struct TDupCollectionItem {
    QString nDup;
    TDateTime dVenc;
    Currency vDup;
};
class TDupCollection : public TFisObjectList<TDupCollectionItem> {};

struct TCobr {
    TFat Fat;
    TDupCollection Dup;
};

// One means of payment (detPag).
struct TpagCollectionItem {
    pcnConversao::TpcnIndicadorPagamento indPag = pcnConversao::ipNenhum;
    pcnConversao::TpcnFormaPagamento tPag = pcnConversao::fpDinheiro;
    QString xPag;
    Currency vPag;
    pcnConversao::TtpIntegra tpIntegra = pcnConversao::tiNaoInformado;
    QString CNPJ;        // card processor
    pcnConversao::TpcnBandeiraCartao tBand = pcnConversao::bcVisa;
    QString cAut;        // authorisation code
};

class TpagCollection : public TFisObjectList<TpagCollectionItem> {
public:
    Currency vTroco;     // change given; belongs to the list, not to an item
};
