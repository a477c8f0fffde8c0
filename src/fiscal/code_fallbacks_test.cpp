// What every code-to-value function yields for a code that is not in its
// table: the value each table names, checked by name rather than through
// the table's own first row (for several tables it is not ordinal 0).
#include "fiscal/codes_document.h"
#include "fiscal/codes_event.h"
#include "fiscal/codes_nfe_layout.h"
#include "fiscal/codes_payment_transport.h"
#include "fiscal/codes_product_detail.h"
#include "fiscal/codes_tax_situation.h"

#include "fiscal/code_tables_test.h"

#include "fiscal/test_qstring.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace pcnConversao::testing;

namespace {

// One row of the test. The enumeration is erased to int so that functions of different return
// types fit in one array.
struct Fallback {
    const char *function;
    int (*read)(bool &, const QString &);
    int expected;
};

// Takes the function's bare name: it is both stringized for the failure message and passed as the
// template argument of ReadOrdinal, whose instance has the signature that read needs.
#define PCN_FALLBACK(StrTo, value) \
    Fallback { #StrTo, &ReadOrdinal<StrTo>, static_cast<int>(value) }

} // namespace

// CheckTable compares the fallback with rows[0], so it follows a reordered table; the names
// written here do not, and the reordering fails. A conversion function is covered only once it has
// a row below.
TEST(CodeFallbacks, UnknownCodeYieldsTheNamedValueNotFound)
{
    // The expected value need not be ordinal 0: crtRegimeNormal is the third enumerator of
    // TpcnCRT, so its row expects 2.
    const Fallback cases[] = {
        PCN_FALLBACK(StrToIndpag, ipVista),
        PCN_FALLBACK(StrToTpImp, tiSemGeracao),
        PCN_FALLBACK(StrToTpEmis, teNormal),
        PCN_FALLBACK(StrToTpAmb, taProducao),
        PCN_FALLBACK(StrToprocEmi, peAplicativoContribuinte),
        PCN_FALLBACK(StrToDestinoOperacao, doInterna),
        PCN_FALLBACK(StrToConsumidorFinal, cfNao),
        PCN_FALLBACK(StrToPresencaComprador, pcNao),
        PCN_FALLBACK(StrToTpNF, tnEntrada),
        PCN_FALLBACK(StrToCRT, crtRegimeNormal),
        PCN_FALLBACK(StrToindIEDest, inContribuinte),
        PCN_FALLBACK(StrTotpIntegra, tiNaoInformado),
        PCN_FALLBACK(StrToOrig, oeNacional),
        PCN_FALLBACK(StrToCSOSNIcms, csosnVazio),
        PCN_FALLBACK(StrToCSTICMS, cstVazio),
        PCN_FALLBACK(StrTomodBC, dbiMargemValorAgregado),
        PCN_FALLBACK(StrTomodBCST, dbisPrecoTabelado),
        PCN_FALLBACK(StrTomotDesICMS, mdiTaxi),
        PCN_FALLBACK(StrToCSTIPI, ipi00),
        PCN_FALLBACK(StrToCSTPIS, pis01),
        PCN_FALLBACK(StrToCSTCOFINS, cof01),
        PCN_FALLBACK(StrToindTot, itNaoSomaTotalNFe),
        PCN_FALLBACK(StrToISSQNcSitTrib, ISSQNcSitTribVazio),
        PCN_FALLBACK(StrToRegTribISSQN, RTISSNenhum),
        PCN_FALLBACK(StrToindISS, iiExigivel),
        PCN_FALLBACK(StrToindIncentivo, iiSim),
        PCN_FALLBACK(StrToFormaPagamento, fpDinheiro),
        PCN_FALLBACK(StrToBandeiraCartao, bcVisa),
        PCN_FALLBACK(StrToindProc, ipSEFAZ),
        PCN_FALLBACK(StrToECFModRef, ECFModRefVazio),
        PCN_FALLBACK(StrToTipoViaTransp, tvMaritima),
        PCN_FALLBACK(StrToTipoIntermedio, tiContaPropria),
        PCN_FALLBACK(StrToTipoAutor, taEmpresaEmitente),
        PCN_FALLBACK(StrToTpEventoNFe, teNaoMapeado),
        PCN_FALLBACK(ServicoToLayOut, LayNfeRecepcao),
        PCN_FALLBACK(StrToFinNFe, fnNormal),
        PCN_FALLBACK(StrToModeloDF, moNFe),
        PCN_FALLBACK(StrTotpOP, toVendaConcessionaria),
        PCN_FALLBACK(StrTocondVeic, cvAcabado),
        PCN_FALLBACK(StrTotpArma, taUsoPermitido),
        PCN_FALLBACK(StrToIndEscala, ieRelevante),
        PCN_FALLBACK(StrTomodFrete, mfContaEmitente),
        PCN_FALLBACK(StrToAutorizacao, taNaoPermite),
        PCN_FALLBACK(StrToIndIntermed, iiSemOperacao),
    };
    // EXPECT does not stop the loop, so one run reports every wrong row, each by its function's
    // name.
    for (const Fallback &c : cases) {
        // Starts as true so that a function that leaves the flag untouched fails the check below.
        bool ok = true;
        // The code must stay out of all the tables; a table that took it would report it as found.
        EXPECT_EQ(c.read(ok, QStringLiteral("zz?")), c.expected) << c.function;
        EXPECT_FALSE(ok) << c.function;
    }
}
