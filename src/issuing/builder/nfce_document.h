// The NFC-e of a stored sale, built from plain values and no database: the
// identification, issuer and recipient, then each item with its ICMS, PIS
// and COFINS, the totals and the payments. What is to be written back and
// shown comes out as values, for the issuing service to store and show.
//
//   TContextoNFCe ctx;                 // issuer, number, clock, defaults
//   ctx.emitente.CRT = "3";  ctx.numero = {65, 1, 42};
//   TNFe nfe;
//   const TMontagemNFCe m = MontaNFCe(venda, ctx, nfe);
//   m.itens[0].figuras->VlrIcms;       // 1.8 for 10.00 at 18%
#pragma once

#include "fiscal/core/date_time.h"
#include "issuing/builder/ibscbs_default_class.h"
#include "issuing/builder/ibscbs_item.h"
#include "issuing/builder/ibscbs_rates.h"
#include "issuing/builder/nfce_sale.h"
#include "issuing/builder/number_reservation.h"
#include "issuing/issuing_service.h"

#include <optional>

class TNFe;

// The issuer's fields of the issuing service.
struct TEmitenteNFCe {
    QString UF, CNPJ, IE, Razao, Fantasia, Fone, CEP, Logradouro, Numero, Comp, Bairro, Cidade, CRT;
};

// Everything the build takes besides the sale.
struct TContextoNFCe {
    TEmitenteNFCe emitente;
    int cMun = 0;                    // the issuer's municipality code, 0 when not listed
    TIssuingService::TParametrosPrincipal principal;
    TNumeroNFCe numero;              // model, series and nNF
    TDateTime agora;
    bool homologacao = false;        // else production
    bool contingencia = false;       // offline issue
    QString falhaItens;              // when not empty, every item fails with this cause (the legacy folder did not open)
    std::vector<TAliquotaDatada> aliquotasIbsCbs; // the IBS/CBS rates the settings give
    TClassificacaoIbsCbs classeIbsCbsPadrao = ClassificacaoIbsCbsSemConfiguracao(); // the settings' default
};

// One item of the sale as the build left it.
struct TItemMontado {
    QString COD_PROD;
    bool cadastrado = false;         // its product was looked up and found
    QString CEST;                    // the register's CEST (shown by the LOGCEST switch)
    std::optional<TFigurasItemNFCe> figuras;  // the figures to write back; none when the item failed
    QString falha;                   // why it failed; empty when it did not
};

struct TMontagemNFCe {
    std::vector<TItemMontado> itens;  // in the sale's order, up to a product missing from the register
    QString produtoAusente;           // COD_PROD of that product: the build ended there; empty when none
    TIbsCbsNota ibscbs;               // the items' IBS/CBS and the totals; no group when the items failed
    bool ItensOk() const;             // no product missing and no item failed
};

// The sale's payment type: 1 (term) when a payment has code 2, 3, 5, 14 or 15, else 0 (cash).
int TipoPagamentoNFCe(const std::vector<TPagamentoVendaNFCe> &pagamentos);

// Ide, Emit and Dest; an empty postal code of the recipient leaves its tag
// out. Raises EConvertError for a postal code that is not eight digits.
void MontaCabecalhoNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe);
// Det, the totals, Transp, pag and InfAdic; stops at a product missing from the register.
TMontagemNFCe MontaItensNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe);
// Both in turn.
TMontagemNFCe MontaNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe);
