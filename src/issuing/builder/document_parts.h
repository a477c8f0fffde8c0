// What the NFC-e and the NF-e builders share: the issuer group, an item's
// ICMS and its PIS and COFINS, and the payment form of a payment code.
//
//   MontaEmitente(ctx.emitente, ctx.cMun, nfe.Emit);
//   IcmsItem(icms, "3", "000", Currency(18), Currency(10));   // CST 00, vBC 10.00, vICMS 1.80
//   IcmsItem(icms, "1", "102", Currency(18), Currency(10));   // CSOSN 102: no base, no rate
//   FormaPagamento(3)->tPag;                      // fpCartaoCredito
//   AdicionaPagamento(nfe.pag, *FormaPagamento(17), Currency(10), hoje);   // PIX with its card group
//   TributosDoItem(item.Imposto, item.Prod.vProd); // 1.80 + 0.17 + 0.76 for 10.00
#pragma once

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/core/currency.h"
#include "issuing/builder/nfce_document.h"

#include <QDate>
#include <QStringList>

class TpagCollection;
struct TEmit;
struct TICMS;
struct TImposto;
struct TPIS;
struct TCOFINS;

// Emit from the issuing service's issuer fields. Raises EConvertError for a
// postal code that is not eight digits (CEPDoDocumento).
void MontaEmitente(const TEmitenteNFCe &em, int cMun, TEmit &e);

// ICMS of an item: regime other than "1": CST from characters 2 and 3 of
// cst and the origin from its first; regime "1": cst is the CSOSN, origin
// national. Base (already reduced by pRedBC percent), rate, reduction and
// value when the situation carries an ICMS base (icms_bases.h) and the rate
// is above 0. Raises EConvertError for an origin that is no digit.
void IcmsItem(TICMS &icms, const QString &crt, const QString &cst, Currency aliq, Currency base,
              Currency pRedBC = Currency());

// PIS and COFINS of an item from the register's CSTs and the main window's
// parameters; the values add to the document's totals.
void PisCofinsItem(TPIS &pis, TCOFINS &cofins, const TProdutoCadastro &prod,
                   const TIssuingService::TParametrosPrincipal &principal, Currency base, Currency &totPis,
                   Currency &totCofins);

// The taxes the document gives an item (ICMS, ICMS-ST, IPI, PIS and
// COFINS), never above `limite`, the item's value.
Currency TributosDoItem(const TImposto &imposto, Currency limite);

// The payment form of a payment code, and whether it carries the card
// group (cards 03 and 04 and PIX dinâmico 17, rule YA04-10), paid outside an
// integrated terminal.
struct TFormaPgto {
    int codigo;
    pcnConversao::TpcnFormaPagamento tPag;
    bool cartao;
};
// Null for a code that adds no payment.
const TFormaPgto *FormaPagamento(int codigo);
// Codes 2, 3, 5, 14, 15 and 91 (paid later) make a term sale.
bool CodigoPrazo(int codigo);
// The payment codes offered on that day, each from its date of validity,
// as the lists show them: "17|Pagamento Instantâneo (PIX) - Dinâmico" (05,
// 19 and 22 shortened, to read whole in the payment fields).
QStringList FormasPagamentoOferecidas(const QDate &dia);
// One detPag of the document for a payment of `valor` in `forma`, on a
// document issued on `emissao`: vPag zero for 90 and 91 (rule YA03-30), the
// card group, not integrated, for 03, 04 and 17. Raises EConvertError, in
// Portuguese, for a code not yet valid on that day.
void AdicionaPagamento(TpagCollection &pag, const TFormaPgto &forma, Currency valor, const QDate &emissao);
