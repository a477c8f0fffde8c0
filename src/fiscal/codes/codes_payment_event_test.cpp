/*
 * Pins the texts that the payment, transport and event conversions write, read and print. The
 * payment half runs sample values through both directions of a conversion, then covers unknown
 * codes, printed names and first days of validity. The event half checks the code table by index,
 * the short names, and the NF-e reader, which needs its own function because event codes are not
 * unique. Reading functions report success through a bool passed first, and the returned value
 * alone cannot show a failure.
 */
#include "fiscal/codes/codes_event.h"
#include "fiscal/codes/codes_payment_transport.h"

#include "fiscal/codes/code_tables_test.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace pcnConversao::testing;

TEST(CodesPaymentTransport, HeaderExample)
{
    // These expectations repeat the usage examples at the top of codes_payment_transport.h, so a
    // change to either text has to be made in both places.
    EXPECT_EQ(FormaPagamentoToStr(fpSemPagamento), QStringLiteral("90"));
    EXPECT_EQ(BandeiraCartaoToDescStr(bcDinersClub), QStringLiteral("Diners Club"));
}

TEST(CodesPaymentTransport, Samples)
{
    // The payment rows stand on both sides of every jump in the numbering: 05/10, 22/90 and 91/98.
    // Enumerator and code are different numbers, which is why a table is needed: fpValeAlimentacao
    // has the value 5 but the code "10".
    const Sample samples[] = {
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpDinheiro, "01"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpCreditoLoja, "05"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpValeAlimentacao, "10"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpProgramaFidelidade, "19"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpPagamentoInstantaneoEstatico, "20"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpCreditoEmLoja, "21"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpPagamentoEletronicoNaoInformado, "22"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpSemPagamento, "90"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpPagamentoPosterior, "91"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpRegimeEspecial, "98"),
        PCN_SAMPLE(FormaPagamentoToStr, StrToFormaPagamento, fpOutro, "99"),
        PCN_SAMPLE(BandeiraCartaoToStr, StrToBandeiraCartao, bcVisa, "01"),
        PCN_SAMPLE(BandeiraCartaoToStr, StrToBandeiraCartao, bcGrenCard, "16"),
        PCN_SAMPLE(BandeiraCartaoToStr, StrToBandeiraCartao, bcTicket, "27"),
        PCN_SAMPLE(BandeiraCartaoToStr, StrToBandeiraCartao, bcOutros, "99"),
        PCN_SAMPLE(indProcToStr, StrToindProc, ipSEFAZ, "0"),
        PCN_SAMPLE(indProcToStr, StrToindProc, ipSecexRFB, "3"),
        PCN_SAMPLE(indProcToStr, StrToindProc, ipOutros, "9"),
        PCN_SAMPLE(ECFModRefToStr, StrToECFModRef, ECFModRefVazio, ""),
        PCN_SAMPLE(ECFModRefToStr, StrToECFModRef, ECFModRef2B, "2B"),
        PCN_SAMPLE(ECFModRefToStr, StrToECFModRef, ECFModRef2D, "2D"),
        PCN_SAMPLE(TipoViaTranspToStr, StrToTipoViaTransp, tvMaritima, "1"),
        PCN_SAMPLE(TipoViaTranspToStr, StrToTipoViaTransp, tvMeiosProprios, "9"),
        PCN_SAMPLE(TipoViaTranspToStr, StrToTipoViaTransp, tvHandcarry, "12"),
        PCN_SAMPLE(TipoIntermedioToStr, StrToTipoIntermedio, tiContaPropria, "1"),
        PCN_SAMPLE(TipoIntermedioToStr, StrToTipoIntermedio, tiEncomenda, "3"),
        PCN_SAMPLE(TipoAutorToStr, StrToTipoAutor, taEmpresaEmitente, "1"),
        PCN_SAMPLE(TipoAutorToStr, StrToTipoAutor, taFisco, "5"),
        PCN_SAMPLE(TipoAutorToStr, StrToTipoAutor, taOutros, "9"),
    };
    CheckSamples(samples);
}

TEST(CodesPaymentTransport, UnknownCodes)
{
    // The flag starts as the opposite of the expected result and is set again before each call, so
    // a reader that forgot to write it would fail here.
    bool ok = true;
    // "06" falls in the gap between 05 and 10. The result is the first row of the table, which is
    // also the genuine answer for "01"; only the flag tells the two apart.
    EXPECT_EQ(StrToFormaPagamento(ok, QStringLiteral("06")), fpDinheiro);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToBandeiraCartao(ok, QStringLiteral("28")), bcVisa);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToTipoAutor(ok, QStringLiteral("4")), taEmpresaEmitente);
    EXPECT_FALSE(ok);
    ok = false;
    // Lower case is accepted on reading, although the table holds "2B" and writing gives upper
    // case.
    EXPECT_EQ(StrToECFModRef(ok, QStringLiteral("2b")), ECFModRef2B);
    EXPECT_TRUE(ok);
    ok = false;
    // A null string matches the row whose code is empty, so a missing model is a successful read
    // and not an unknown code.
    EXPECT_EQ(StrToECFModRef(ok, QString()), ECFModRefVazio);
    EXPECT_TRUE(ok);
}

TEST(CodesPaymentTransport, PrintedNames)
{
    // 16 to 22 and 91 as the official table words them (IT 2024.002 v1.10).
    EXPECT_EQ(FormaPagamentoToDescricao(fpPagamentoInstantaneo), QStringLiteral("Pagamento Instantâneo (PIX) - Dinâmico"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpPagamentoInstantaneoEstatico),
              QStringLiteral("Pagamento Instantâneo (PIX) - Estático"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpPagamentoPosterior), QStringLiteral("Pagamento Posterior"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpCartaoCredito), QStringLiteral("Cartão de Crédito"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpDepositoBancario), QStringLiteral("Depósito Bancário"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpRegimeEspecial), QStringLiteral("Regime Especial NFF"));
    // The enumeration runs from 0 to 21, so 40 has no row. Its underlying type is fixed as int,
    // which makes the cast well defined, and the lookup gives an empty text.
    EXPECT_EQ(FormaPagamentoToDescricao(static_cast<TpcnFormaPagamento>(40)), QString());
    EXPECT_EQ(BandeiraCartaoToDescStr(bcAmericanExpress), QStringLiteral("AmericanExpress"));
    EXPECT_EQ(BandeiraCartaoToDescStr(bcJcB), QStringLiteral("JcB"));
    EXPECT_EQ(BandeiraCartaoToDescStr(bcOutros), QStringLiteral("Outros"));
    EXPECT_EQ(indProcToDescrStr(ipSecexRFB), QStringLiteral("SECEX / RFB"));
    EXPECT_EQ(indProcToDescrStr(ipJusticaFederal), QStringLiteral("JUSTIÇA FEDERAL"));
}

// Each code of the official table from its dIniVig (a day before it is not
// yet a code a document may carry).
TEST(CodesPaymentTransport, DatesOfValidityOfTheOfficialTable)
{
    const struct {
        TpcnFormaPagamento forma;
        QDate inicio;
    } casos[] = {
        {fpDinheiro, QDate(2020, 1, 1)},
        {fpPagamentoInstantaneo, QDate(2020, 1, 1)},
        {fpPagamentoInstantaneoEstatico, QDate(2024, 7, 1)},
        {fpCreditoEmLoja, QDate(2024, 7, 1)},
        {fpPagamentoEletronicoNaoInformado, QDate(2024, 7, 1)},
        {fpSemPagamento, QDate(2020, 1, 1)},
        {fpPagamentoPosterior, QDate(2025, 11, 3)},
        {fpOutro, QDate(2020, 1, 1)},
    };
    // Four of these values have no case of their own in FormaPagamentoInicioVigencia and check its
    // default date. The streamed code names the failing row, since the loop reports the same
    // source line for all of them.
    for (const auto &c : casos)
        EXPECT_EQ(FormaPagamentoInicioVigencia(c.forma), c.inicio) << FormaPagamentoToStr(c.forma).toStdString();
}

TEST(CodesEvent, HeaderExample)
{
    EXPECT_EQ(TpEventoToStr(teCancelamento), QStringLiteral("110111"));
    EXPECT_EQ(TpEventoToDescStr(teCancelamento), QStringLiteral("Cancelamento"));
    bool ok = false;
    // Two event types write "110112": teEncerramento and teCancSubst. The code alone is therefore
    // ambiguous, and the NF-e reader settles it as teCancSubst.
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("110112")), teCancSubst);
    EXPECT_TRUE(ok);
}

TEST(CodesEvent, CodesByDirectIndex)
{
    struct Case {
        TpcnTpEvento value;
        const char *code;
    };
    const Case cases[] = {
        {teNaoMapeado, "-99999"}, {teCCe, "110110"}, {teManifDestOperNaoRealizada, "210240"},
        {teEncerramento, "110112"}, {teCancSubst, "110112"}, {teVistoriaSuframa, "990900"},
        {teCTeAutorizado, "000000"}, {teGTV, "110170"}, {teAverbacaoExportacao, "790700"},
        {teautorizadoServMultimodal, "440160"}, {tePagamentoOperacao, "110116"},
        {teEncerramentoFisco, "310112"}, {teCancComprEntregaCTe, "610131"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TpEventoToStr(c.value), QString::fromLatin1(c.code)) << c.value;
    // An assertion that ends the test, because the loop below indexes the table and must not run
    // over one of unexpected length. Adding an event type means raising this number.
    ASSERT_EQ(TpcnTpEventoString.size(), 69u);
    for (int v = 0; v < TpcnTpEventoCount; ++v) {
        // The unmapped marker "-99999" also has six characters, sign included, so it needs no
        // exception here.
        EXPECT_EQ(TpcnTpEventoString[v].size(), 6) << v;
        EXPECT_EQ(TpEventoToStr(static_cast<TpcnTpEvento>(v)), TpcnTpEventoString[v].toString());
    }
}

TEST(CodesEvent, ShortNames)
{
    struct Case {
        TpcnTpEvento value;
        const char *name;
    };
    // Short names cannot be derived from the enumerators. Some types give an empty text,
    // teCancSubst is spelled out in full, and teComprEntregaNFe keeps its "te" prefix while
    // teCancComprEntregaNFe loses it. Code that uses the name has to cope with an empty one.
    const Case cases[] = {
        {teNaoMapeado, "NaoMapeado"},
        {teCCe, "CCe"},
        {teEPECNFe, "EPECNFe"},
        {teautorizadoRedespIntermed, "AutorizadoRedespIntermed"},
        {teautorizadoServMultimodal, "AutorizadoServMultimodal"},
        {teCancSubst, "CancelamentoPorSubstituicao"},
        {teAlteracaoPoltrona, "AlteracaoPoltrona"},
        {teComprEntrega, ""},
        {teCancComprEntrega, ""},
        {teInclusaoDFe, ""},
        {teAutorizadoSubstituicao, ""},
        {teAutorizadoAjuste, ""},
        {teLiberacaoPrazoCancelado, ""},
        {tePagamentoOperacao, ""},
        {teExcessoBagagem, "ExcessoBagagem"},
        {teComprEntregaNFe, "teComprEntregaNFe"},
        {teCancComprEntregaNFe, "CancComprEntregaNFe"},
        {teComprEntregaCTe, "teComprEntregaCTe"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TpEventoToDescStr(c.value), QString::fromLatin1(c.name)) << c.value;
}

TEST(CodesEvent, NfeEventReading)
{
    bool ok = false;
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("110111")), teCancelamento);
    EXPECT_TRUE(ok);
    // An event of another document type is still read here, because it can be registered on an
    // NF-e.
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("610601")), teCTeCancelado);
    EXPECT_TRUE(ok);
    // The unmapped marker is a code in its own right and reads successfully. The unknown "110113"
    // below yields the same teNaoMapeado, but with the flag false.
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("-99999")), teNaoMapeado);
    EXPECT_TRUE(ok);
    ok = true;
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("110113")), teNaoMapeado); // EPEC of CT-e
    EXPECT_FALSE(ok);
}
