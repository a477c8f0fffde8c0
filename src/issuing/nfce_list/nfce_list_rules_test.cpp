/*
 * Checks the search against a temporary database, and the status and number rules without one. The
 * fixture's Venda stores a sale and returns its CODIGO; Lista returns the codes that a filter
 * finds, in query order. The expected lists are written from the codes Venda returned, so their
 * order relies on later inserts getting higher codes.
 */
#include "issuing/nfce_list/nfce_list_rules.h"

#include "data/schema/schema_test_support.h"
#include "fiscal/core/convert_error.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class NFCeListTest : public ::testing::Test {
public:
    // One stored sale; its CODIGO.
    int Venda(const QDate &gerada, const QString &status = u"GERADA"_s, int destCod = 0, int numero = 0,
              const QDate &enviada = QDate())
    {
        TZQuery q(&db.connection);
        q.SQL.Add(QStringLiteral("insert into NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, DEST_COD, NUMERO_NF, DT_ENVIO, "
                                 "CHAVE_NF, SERIE_NF) values (:D, current_time, :S, :C, :N, :E, 'CHAVE', '1') returning CODIGO"));
        q.ParamByName("D").SetAsDate(gerada);
        q.ParamByName("S").SetAsString(status);
        q.ParamByName("C").SetAsInteger(destCod);
        q.ParamByName("N").SetAsInteger(numero);
        // Without a sent date the sale counts as sent on the day it was generated, so the
        // sent-period filter has a date to compare in these rows too.
        q.ParamByName("E").SetAsDate(enviada.isValid() ? enviada : gerada);
        q.ExecSQL();
        return int(q.FieldByName("CODIGO").AsInteger());
    }
    std::vector<int> Lista(const TFiltroNFCE &f)
    {
        TZQuery q = PesquisaNFCE(db.connection, f, hoje);
        std::vector<int> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(int(q.FieldByName("CODIGO").AsInteger()));
        return r;
    }
    TempSchemaDatabase db;
    // Fixed so that the default window does not move with the clock: 30 days back from here is
    // 18/02/2021.
    const QDate hoje = QDate(2021, 3, 20);
};

TEST_F(NFCeListTest, TheFiltersSelectInclusivePeriodsAndTheLast30DaysByDefault)
{
    const int h = Venda(hoje);
    const int h30 = Venda(hoje.addDays(-30));
    // Generated on 17/02/2021, one day before the default window; its code is not kept because no
    // case expects it.
    Venda(hoje.addDays(-31));
    // Shares customer 7 with m05 and number 12 with m06, so only the two conditions together
    // single out this sale.
    const int m01 = Venda(QDate(2021, 3, 1), u"AUTORIZADA"_s, 7, 12, QDate(2021, 3, 2));
    const int m05 = Venda(QDate(2021, 3, 5), u"CANCELADA"_s, 7, 13, QDate(2021, 3, 6));
    const int f28 = Venda(QDate(2021, 2, 28));
    // Generated one day after the generated period ends (05/03) and sent one day after the sent
    // period ends (06/03), so it guards both upper bounds.
    const int m06 = Venda(QDate(2021, 3, 6), u"GERADA"_s, 8, 12, QDate(2021, 3, 7));

    TFiltroNFCE gerado;
    gerado.pIniGerada = u"01/03/2021"_s;
    gerado.pFimGerada = u"05/03/2021"_s;
    TFiltroNFCE mascara;
    mascara.pIniGerada = u"  /  /    "_s;
    mascara.status = u"CANCELADA"_s;
    TFiltroNFCE enviado;
    enviado.pIniEnviada = u"02/03/2021"_s;
    enviado.pFimEnviada = u"06/03/2021"_s;
    TFiltroNFCE codigoNumero;
    codigoNumero.codCliente = u"7"_s;
    // The zero-padded form that NumeroNotaDigitado produces; the search converts it to 12.
    codigoNumero.nrNota = u"000012"_s;
    TFiltroNFCE status;
    status.status = u"AUTORIZADA"_s;
    const struct {
        const char *caso;
        TFiltroNFCE f;
        std::vector<int> esperados;
    } casos[] = {
        {"no filter: 30 days, highest first", {}, {m06, f28, m05, m01, h30, h}},
        {"generated period", gerado, {m05, m01}},
        {"empty masks are no filter", mascara, {m05}},
        {"sent period alone", enviado, {m05, m01}},
        {"customer code and number together", codigoNumero, {m01}},
        {"status", status, {m01}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Lista(c.f), c.esperados);
    }
    TFiltroNFCE ruim;
    ruim.codCliente = u"ABC"_s;
    EXPECT_THROW(Lista(ruim), EConvertError);
    // The text has the shape of a date but names no calendar day, so it must raise and not pass as
    // an empty filter.
    TFiltroNFCE dataRuim;
    dataRuim.pIniGerada = u"31/02/2021"_s;
    EXPECT_THROW(Lista(dataRuim), EConvertError);
}

TEST_F(NFCeListTest, WithdrawAndResetClearTheNumberKeyAndSeries)
{
    const int codigo = Venda(hoje, u"GERADA"_s, 0, 42);
    pMarcaNFCE(db.connection, codigo, u"EXCLUIDA"_s);
    TZQuery q(&db.connection);
    q.SQL.Add(QStringLiteral("select STATUS_NF, NUMERO_NF, CHAVE_NF, SERIE_NF from NFCE_CAPA where CODIGO = %1").arg(codigo));
    q.Open();
    EXPECT_EQ(q.FieldByName("STATUS_NF").AsString(), u"EXCLUIDA"_s);
    EXPECT_TRUE(q.FieldByName("NUMERO_NF").IsNull());
    // QString() also equals an empty string, so key and series are checked by their text alone;
    // only the number is required to be null.
    EXPECT_EQ(q.FieldByName("CHAVE_NF").AsString(), QString());
    EXPECT_EQ(q.FieldByName("SERIE_NF").AsString(), QString());
}

TEST(NFCeListRules, ColoursAndGuardsByStatus)
{
    // One row per status, with the flags in the order of the checks below. GERADA and OUTRO both
    // lack a colour and differ in janela. CONTIGENCIA is the only status here that may be
    // transmitted, and AUTORIZADA the only one that may be cancelled.
    const struct {
        const char16_t *status;
        std::optional<TCorRGB> cor;
        bool janela, cancelar, excluir, zerar, transmitir, enviar;
    } casos[] = {
        {u"GERADA", std::nullopt, true, false, true, false, false, true},
        {u"AUTORIZADA", TCorRGB{192, 220, 192}, false, true, false, false, false, false},
        {u"PENDENTE", TCorRGB{255, 0, 255}, false, false, true, true, false, true},
        {u"CANCELADA", TCorRGB{255, 0, 0}, false, false, true, false, false, false},
        {u"EXCLUIDA", TCorRGB{255, 255, 0}, false, false, true, true, false, false},
        {u"CONTIGENCIA", TCorRGB{0, 255, 0}, false, false, false, false, true, false},
        {u"OUTRO", std::nullopt, false, false, true, false, false, false},
    };
    for (const auto &c : casos) {
        const QString st = QString::fromUtf16(c.status);
        SCOPED_TRACE(st.toStdString());
        bool janela = false;
        EXPECT_EQ(CorStatusNFCE(st, &janela), c.cor);
        EXPECT_EQ(janela, c.janela);
        EXPECT_EQ(PodeCancelarNFCE(st), c.cancelar);
        EXPECT_EQ(PodeExcluirNFCE(st), c.excluir);
        EXPECT_EQ(PodeZerarNFCE(st), c.zerar);
        EXPECT_EQ(PodeTransmitirNFCE(st), c.transmitir);
        EXPECT_EQ(PodeEnviarNoCaixa(st), c.enviar);
    }
}

TEST(NFCeListRules, TheNumberFieldIsRewrittenOnLeaving)
{
    EXPECT_EQ(NumeroNotaDigitado(u"7"_s), u"000007"_s);
    // The spaces are dropped, the comma is read as a decimal point, and 7.6 rounds up to 8.
    EXPECT_EQ(NumeroNotaDigitado(u" 7,6 "_s), u"000008"_s);
    EXPECT_EQ(NumeroNotaDigitado(u"1234567"_s), u"1234567"_s);
    EXPECT_EQ(NumeroNotaDigitado(u"ABC"_s), QString());
    EXPECT_EQ(NumeroNotaDigitado(QString()), QString());
}

} // namespace
