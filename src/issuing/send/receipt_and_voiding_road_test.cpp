// Roads of the issuing service read at their far end. The NFC-e receipt of
// a sale prints quantities and unit prices with the places the document
// carries (0,437 kg and a unit price of 0,0125 as typed, read from its PDF by
// pdftotext). A sale discarded whose number the authority holds voided
// already (the range voided before, by the counter's voiding or another
// station): the authority answers 563, and the number is recorded as voided,
// the answer kept as what it is, beside the first voiding's record.
#include "issuing/issuing_test_support.h"

#include "issuing/send/voiding_answer.h"
#include "nfe/engine/nfe_inutilizacao.h"
#include "nfe/engine/web_services.h"
#include "platform/report/report_test_support.h"
#include "testing/test_paths.h"

#include <QDate>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

class SendRoadFiguresTest : public IssuingFixture {
public:
    SendRoadFiguresTest() { conf(); }
    TBoxScript caixas{TBoxScript::OthersAnswered};   // every box answered with OK, its text kept
};

QByteArray Conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(SendRoadFiguresTest, TheNfceReceiptPrintsTheFiguresAsTyped)
{
    ReportTest::App();
    recibo.pdf = true;
    recibo.SetPathPDF(pasta + u"/pdf"_s);
    conf().edModImpressao.Text = vnftest::TemplatesDir() + "/nfce-80mm.fr3";
    Venda v;
    v.itens = {Produto{.codigo = u"1"_s, .valor = 40, .quantidade = 0.437},
               Produto{.codigo = u"2"_s, .valor = 0.0125, .quantidade = 1000}};
    v.pagamentos = {{1, 29.98}};
    ASSERT_TRUE(conf().fEnviaNFCE(NovaVenda(v), false, QString(), 0, QString()))
        << caixas.Texts().join(u'\n').toStdString();
    ASSERT_EQ(recibo.pdfs.size(), 1);
    const QString texto = ReportTest::PdfTexto(recibo.pdfs[0]);
    for (const QString &figura : {u"0,437"_s, u"40,00"_s, u"17,48"_s, u"1.000,00"_s, u"0,0125"_s, u"12,50"_s})
        EXPECT_TRUE(texto.contains(figura)) << figura.toStdString() << "\n" << texto.toStdString();
    for (const QString &arredondado : {u"0,44 "_s, u"0,01 "_s})
        EXPECT_FALSE(texto.contains(arredondado)) << arredondado.toStdString() << "\n" << texto.toStdString();
}

TEST_F(SendRoadFiguresTest, ARangeVoidedBeforeIsRecordedAsVoided)
{
    Venda v;
    v.itens = {Produto{u"1"_s, 6}, Produto{u"2"_s, 4}};
    v.pagamentos = {{1, 10}};
    const int codigo = NovaVenda(v);
    sefaz.ProximosResultados = {{778, u"Rejeição: Informado NCM inexistente"_s}};
    ASSERT_FALSE(conf().fEnviaNFCE(codigo, false, QString(), 0, QString()));   // refused: number 42 kept
    ASSERT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);

    // The number voided first on its own (102), its record stored.
    TWebServices &ws = *dm.FisNFCE.WebServices();
    const TRespostaInutilizacao primeira = InutilizaFaixa(
        ws, {conf().emitCNPJ, u"NUMERO PULADO NA SEQUENCIA DO CAIXA"_s, QDate::currentDate().year(), 65, 1, 42, 42});
    ASSERT_TRUE(primeira.inutilizada) << primeira.registro.toStdString();
    ASSERT_FALSE(primeira.jaInutilizada);
    ASSERT_EQ(primeira.protocolo.size(), 15);
    const QString registroPrimeiro = ws.Inutilizacao().NomeArquivo();
    const QByteArray antes = Conteudo(registroPrimeiro);
    ASSERT_TRUE(antes.contains("<nProt>" + primeira.protocolo.toLatin1() + "</nProt>"));

    // The sale discarded: the same range again, which the authority answers 563.
    caixas.ClearLog();
    EXPECT_TRUE(conf().fDescartaNFCE(codigo));
    EXPECT_EQ(ws.Inutilizacao().cStat(), 563);
    ASSERT_EQ(caixas.Texts().size(), 1) << caixas.Texts().join(u'\n').toStdString();
    const QString resposta = u"563 - "_s + EngineTest::TAutoridadeLocal::kMotivo563;
    EXPECT_EQ(caixas.Texts()[0],
              u"VENDA DESCARTADA\rO NÚMERO 000042 DA SÉRIE 1 JÁ ESTAVA INUTILIZADO NA SEFAZ\r"_s + resposta);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"EXCLUIDA"_s);
    const TZQuery lote = Consulta(u"select RETORNO from NFCE_LOTE where NOTA = "_s + QString::number(codigo) +
                                  u" and COMANDO = 'INUTILIZACAO NFCE'"_s);
    ASSERT_FALSE(lote.IsEmpty());
    EXPECT_EQ(lote.FieldByName(u"RETORNO"_s).AsString(), resposta);   // recorded voided, not "NAO INUTILIZADO"
    // The answer under a name of its own; the first record untouched.
    const QString registro563 = ws.Inutilizacao().NomeArquivo();
    EXPECT_TRUE(registro563.endsWith(u"-563-procInutNFe.xml"_s)) << registro563.toStdString();
    EXPECT_TRUE(Conteudo(registro563).contains("<cStat>563</cStat>"));
    EXPECT_EQ(Conteudo(registroPrimeiro), antes);
    EXPECT_EQ(sefaz.Contagem(u"NFeInutilizacao4"_s), 2);
}

// An answer that leaves the range unvoided, or none at all, is no voiding.
TEST_F(SendRoadFiguresTest, OnlyTheVoidingAnswersLeaveTheRangeVoided)
{
    for (const auto &[cStat, voided] : {std::pair{102, true}, {563, true}, {241, false}, {0, false}}) {
        SCOPED_TRACE(cStat);
        EXPECT_EQ(fFaixaInutilizada(cStat), voided);
    }
    sefaz.InutCStat = 241;
    sefaz.InutMotivo = u"Rejeicao: Um numero da faixa ja foi utilizado"_s;
    const TRespostaInutilizacao r = InutilizaFaixa(
        *dm.FisNFCE.WebServices(),
        {conf().emitCNPJ, u"NUMERO PULADO NA SEQUENCIA DO CAIXA"_s, QDate::currentDate().year(), 65, 1, 50, 51});
    EXPECT_FALSE(r.inutilizada);
    EXPECT_EQ(r.registro, u"241 - Rejeicao: Um numero da faixa ja foi utilizado"_s);
    // Refused before sending: no answer, the cause kept.
    const TRespostaInutilizacao curta =
        InutilizaFaixa(*dm.FisNFCE.WebServices(), {conf().emitCNPJ, u"CURTA"_s, 2026, 65, 1, 52, 52});
    EXPECT_FALSE(curta.inutilizada);
    EXPECT_EQ(curta.cStat, 0);
    EXPECT_TRUE(curta.registro.contains(u"15 caracteres"_s)) << curta.registro.toStdString();
}
