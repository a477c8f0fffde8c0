#include "issuing/issuing_test_support.h"

#include "fiscal/core/date_time.h"
#include "fiscal/validation/access_key.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/report/report_test_support.h"
#include "testing/test_paths.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

class RoadTest : public IssuingFixture {
public:
    RoadTest()
    {
        conf();
    }

    int Venda10()
    {
        Venda v;
        v.itens = {Produto{u"1"_s, 6}, Produto{u"2"_s, 4}};
        v.pagamentos = {{1, 10}};
        return NovaVenda(v);
    }
    // The key the next document of this number gets today.
    static QString ChaveDe(int numero, int tpEmis = 1)
    {
        return FisDFeUtil::GerarChaveAcesso(35, Now(), u"11222333000181"_s, 1, numero, tpEmis, numero + 9, 65);
    }
    bool Enviar(int codigo) { return conf().fEnviaNFCE(codigo, false, QString(), 0, QString()); }
    // An offline issue, with the emission form switched around it as the counter does.
    bool Contingencia(int codigo)
    {
        dm.FisNFCE.Configuracoes().Geral().SetFormaEmissao(pcnConversao::teOffLine);
        const bool r = conf().fEnviaNFCE(codigo, true, QString(), 0, QString());
        dm.FisNFCE.Configuracoes().Geral().SetFormaEmissao(pcnConversao::teNormal);
        return r;
    }
    QString Lote(int reg, const char *campo)
    {
        return Consulta(QStringLiteral("select %1 from NFCE_LOTE where REG = %2").arg(QLatin1String(campo)).arg(reg))
            .FieldByName(QLatin1String(campo))
            .AsString();
    }
    std::string Erros() const
    {
        std::string s;
        for (const std::string &e : sefaz.Erros())
            s += e + "\n";
        return s;
    }

    TBoxScript caixas{TBoxScript::OthersAnswered};  // every box answered with OK, its text kept
};

TEST_F(RoadTest, AnAuthorisedSendPrintsRecordsAndLogsOnce)
{
    const int codigo = Venda10();
    EXPECT_TRUE(Enviar(codigo));
    EXPECT_EQ(sefaz.Erros().size(), 0u) << Erros();
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(recibo.impressoes, std::vector<bool>{false});

    const QString chave = conf().vChaveEnvidada;
    EXPECT_EQ(chave, ChaveDe(42));
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), chave);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s).size(), 15);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Capa(codigo, u"MODELO_NF"_s), u"65"_s);
    EXPECT_EQ(Capa(codigo, u"SERIE_NF"_s), u"1"_s);
    EXPECT_EQ(Capa(codigo, u"TP_PGTO"_s), u"0"_s);
    EXPECT_DOUBLE_EQ(Capa(codigo, u"VBASEICMS"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(Capa(codigo, u"VLR_ICMS"_s).toDouble(), 1.8);
    EXPECT_EQ(Consulta(QStringLiteral("select DT_ENVIO from NFCE_CAPA where CODIGO = %1").arg(codigo))
                  .FieldByName("DT_ENVIO")
                  .AsDate(),
              QDate::currentDate());
    const QString camXml = Capa(codigo, u"CAM_XML"_s);
    EXPECT_EQ(camXml, pasta + u"/nfe/"_s + QDate::currentDate().toString(u"yyyyMM"_s) + u'/' + chave + u"-nfe.xml"_s);
    EXPECT_TRUE(QFile::exists(camXml));
    EXPECT_EQ(Lotes(), 1);
    EXPECT_EQ(Lote(1, "COMANDO"), u"ENVIO NFCE"_s);
    EXPECT_EQ(Lote(1, "NOTA"), QString::number(codigo));
    // The synchronous answer's reason for the note.
    EXPECT_EQ(Lote(1, "RETORNO"), u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(Sequencia(), 42);
    EXPECT_EQ(dm.FisNFCE.NotasFiscais()->Count(), 0);
    // One batch, one note, the synchronous answer: no receipt queried (GAP03a-3).
    EXPECT_EQ(sefaz.EnviosSincronos(0, 1, pasta), QString());
}

// With no documents folder set, CAM_XML is still the file written.
TEST_F(RoadTest, TheStoredXmlPathIsTheFileWrittenAlsoWithoutADocumentsFolder)
{
    dm.FisNFCE.Configuracoes().Arquivos().PathNFe.clear();
    const int autorizada = Venda10();
    ASSERT_TRUE(Enviar(autorizada));
    const int offline = Venda10();
    ASSERT_TRUE(Contingencia(offline));
    for (const int codigo : {autorizada, offline}) {
        const QString camXml = Capa(codigo, u"CAM_XML"_s);
        EXPECT_TRUE(camXml.endsWith(Capa(codigo, u"CHAVE_NF"_s) + u"-nfe.xml"_s)) << Q(camXml);
        EXPECT_TRUE(QFile::exists(camXml)) << Q(camXml);
    }
}

TEST_F(RoadTest, TheAuthorisedReceiptIsOnePdfWhoseQrCodeReads)
{
    ReportTest::App();
    recibo.pdf = true;
    recibo.SetPathPDF(pasta + u"/pdf"_s);
    conf().edModImpressao.Text = (vnftest::TemplatesDir() + "/nfce-80mm.fr3");
    EXPECT_TRUE(Enviar(Venda10()));
    EXPECT_EQ(caixas.Texts(), QStringList());
    ASSERT_EQ(recibo.pdfs.size(), 1);
    EXPECT_EQ(recibo.FastFile(), conf().edModImpressao.Text);
    const QStringList simbolos = ReportTest::Simbolos(recibo.pdfs[0]);
    ASSERT_EQ(simbolos.size(), 1) << Q(simbolos.join(u'\n'));
    EXPECT_TRUE(simbolos[0].startsWith(u"QR-Code:"_s)) << Q(simbolos[0]);
    EXPECT_TRUE(simbolos[0].contains(u"p="_s + conf().vChaveEnvidada + u'|')) << Q(simbolos[0]);
    EXPECT_TRUE(ReportTest::PdfTexto(recibo.pdfs[0]).contains(u"PROTOCOLO DE AUTORIZA"_s, Qt::CaseInsensitive) ||
                ReportTest::PdfTexto(recibo.pdfs[0]).contains(u"Protocolo"_s, Qt::CaseInsensitive));
}

// Without a printer the receipt is the PDF, and the message says where.
TEST_F(RoadTest, WithoutAPrinterTheReceiptGoesToThePdfFolderWithTheMessage)
{
    ReportTest::App();
    recibo.impressora = false;
    recibo.SetPathPDF(pasta + u"/pdf"_s);
    conf().edModImpressao.Text = (vnftest::TemplatesDir() + "/nfce-80mm.fr3");
    struct Caso {
        const char *nome;
        bool contingencia;
        QString mensagem;
    } casos[] = {{"authorised", false, u"NFC-e AUTORIZADA"_s}, {"offline", true, u"NFC-e EMITIDA EM CONTINGÊNCIA"_s}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.ClearLog();
        const int codigo = Venda10();
        EXPECT_TRUE(c.contingencia ? Contingencia(codigo) : Enviar(codigo));
        EXPECT_TRUE(recibo.impressoes.empty());
        const QString pdf = pasta + u"/pdf/"_s + Capa(codigo, u"CHAVE_NF"_s) + u"-nfe.pdf"_s;
        EXPECT_TRUE(QFile::exists(pdf)) << Q(pdf);
        EXPECT_EQ(caixas.Texts(), QStringList{c.mensagem + u"\rSem impressora: recibo salvo em "_s + pdf});
    }
}

// The receipt's item lines are quantity x unit price and add up to the
// total; each discount has a line of its own.
TEST_F(RoadTest, TheReceiptItemLinesAddUpToTheTotal)
{
    ReportTest::App();
    recibo.pdf = true;
    recibo.SetPathPDF(pasta + u"/pdf"_s);
    conf().edModImpressao.Text = (vnftest::TemplatesDir() + "/nfce-80mm.fr3");
    Venda v;
    v.itens = {Produto{u"1"_s, 6}, Produto{u"2"_s, 4}};
    v.desconto = 1;
    v.pagamentos = {{1, 9}};
    ASSERT_TRUE(Enviar(NovaVenda(v)));
    ASSERT_EQ(recibo.pdfs.size(), 1);
    const QString texto = ReportTest::PdfTexto(recibo.pdfs[0]).simplified();
    EXPECT_TRUE(texto.contains(u"= 6,00"_s)) << Q(texto);
    EXPECT_TRUE(texto.contains(u"= 4,00"_s)) << Q(texto);
    EXPECT_TRUE(texto.contains(u"Desconto -0,60"_s)) << Q(texto);
    EXPECT_TRUE(texto.contains(u"Desconto -0,40"_s)) << Q(texto);
    EXPECT_TRUE(texto.contains(u"Valor total R$ 10,00"_s)) << Q(texto);
}

TEST_F(RoadTest, ARejectedSendIsPendingAndItsSaleKeepsItsNumber)
{
    const int codigo = Venda10();
    sefaz.DefinirResultado(ChaveDe(42), 225, u"Rejeicao: Falha no Schema XML do lote de NFe"_s);
    EXPECT_FALSE(Enviar(codigo));
    // No success text of the batch after the failure.
    EXPECT_EQ(caixas.Texts(), (QStringList{u"ERRO CODIGO: 225\rRejeicao: Falha no Schema XML do lote de NFe"_s}));
    EXPECT_TRUE(recibo.impressoes.empty());
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"PENDENTE"_s);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), ChaveDe(42));
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_TRUE(Capa(codigo, u"PROT_NF"_s).isEmpty());
    EXPECT_EQ(Lotes(), 1);

    // Sent again once mended: the same number, no further reservation.
    sefaz.DefinirResultado(ChaveDe(42), 100, u"Autorizado o uso da NF-e"_s);
    caixas.ClearLog();
    EXPECT_TRUE(Enviar(codigo));
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Sequencia(), 42);
    EXPECT_EQ(Lotes(), 2);
}

// Guards the lost answer: the authority authorised the sale but its answer
// never came; sent again, a 204 left the sale pending, with a success text
// after the failure, and the counter blocked. The key is queried: the
// document it holds is this sale's (its earlier attempt, whose digest the
// authority gives), so the sale is authorised with the authority's
// protocol, and the counter's next sale goes on.
TEST_F(RoadTest, ADuplicateOfThisSalesOwnDocumentEndsAuthorisedWithTheAuthoritysProtocol)
{
    const int codigo = Venda10();
    sefaz.LotesSemResposta = 1;
    sefaz.ConsultasSemResposta = 1;   // the query that settles a lost answer is lost too
    EXPECT_FALSE(Enviar(codigo));
    ASSERT_EQ(Capa(codigo, u"STATUS_NF"_s), u"PENDENTE"_s);
    const int consultas = sefaz.Contagem(u"NFeConsultaProtocolo4"_s);
    const QString chave = ChaveDe(42);
    const QString protocolo = sefaz.Protocolo(chave);
    ASSERT_EQ(protocolo.size(), 15);
    // The build again writes another emission time: wait for the clock's next second.
    const qint64 primeiro = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() != primeiro; }, 2000));

    caixas.ClearLog();
    recibo.impressoes.clear();
    EXPECT_TRUE(Enviar(codigo));
    EXPECT_EQ(caixas.Texts(), QStringList());   // neither a failure nor a success text of the batch
    // The query finds the earlier attempt's digest, not the new build's; a
    // second one merges its protocol into that earlier document.
    EXPECT_EQ(sefaz.Contagem(u"NFeConsultaProtocolo4"_s) - consultas, 2);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s), protocolo);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), chave);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(recibo.impressoes.size(), 1u);
    EXPECT_EQ(Sequencia(), 42);
    // The authorised XML recorded is the document the authority holds, with its protocol.
    QFile xml(Capa(codigo, u"CAM_XML"_s));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << Q(xml.fileName());
    const QString texto = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(texto.contains(u"<nProt>"_s + protocolo + u"</nProt>"_s)) << Q(texto.left(300));
    EXPECT_TRUE(texto.contains(u"<DigestValue>"_s + sefaz.Digest(chave) + u"</DigestValue>"_s));

    // The counter's next sale takes the next number.
    const int proxima = Venda10();
    caixas.ClearLog();
    EXPECT_TRUE(Enviar(proxima));
    EXPECT_EQ(Capa(proxima, u"NUMERO_NF"_s), u"43"_s);
    EXPECT_EQ(caixas.Texts(), QStringList());
}

// A 204 for another document under the key (the number used elsewhere): the
// sale takes the next number and code, is sent again and authorised, and
// the log notes the number used.
TEST_F(RoadTest, ADuplicateUnderAnotherDocumentTakesTheNextNumberAndIsAuthorised)
{
    const int codigo = Venda10();
    sefaz.ChavesDeOutro = 1;
    EXPECT_TRUE(Enviar(codigo));
    EXPECT_EQ(sefaz.Erros().size(), 0u) << Erros();
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"43"_s);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), ChaveDe(43));   // its code (cNF) the next one too
    EXPECT_EQ(conf().vChaveEnvidada, ChaveDe(43));
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s), sefaz.Protocolo(ChaveDe(43)));
    EXPECT_EQ(Sequencia(), 43);
    EXPECT_EQ(recibo.impressoes.size(), 1u);
    ASSERT_EQ(Lotes(), 2);
    EXPECT_EQ(Lote(1, "RETORNO"), u"NUMERO 42 JA USADO NA SEFAZ POR OUTRO DOCUMENTO: Rejeicao: Duplicidade de NF-e "_s
                                  u"[nProt:"_s + sefaz.Protocolo(ChaveDe(42)) + u"]\rREENVIADA COM O NUMERO SEGUINTE"_s);
    EXPECT_EQ(Lote(2, "RETORNO"), u"Autorizado o uso da NF-e"_s);

    const int proxima = Venda10();
    EXPECT_TRUE(Enviar(proxima));
    EXPECT_EQ(Capa(proxima, u"NUMERO_NF"_s), u"44"_s);
}

TEST_F(RoadTest, AnUnreachableAuthorityLeavesThePendingSale)
{
    const int codigo = Venda10();
    sefaz.Parar();
    EXPECT_FALSE(Enviar(codigo));
    ASSERT_GE(caixas.Texts().size(), 1);
    EXPECT_EQ(caixas.Texts()[0], u"ERRO CODIGO: 0\r"_s);
    // The authority gave no reason: the transport's error is the reason shown.
    ASSERT_EQ(caixas.Texts().size(), 2);
    EXPECT_FALSE(caixas.Texts()[1].isEmpty());
    EXPECT_TRUE(recibo.impressoes.empty());
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"PENDENTE"_s);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Lotes(), 1);
}

TEST_F(RoadTest, AnOfflineIssuePrintsAtOnceWithoutLog)
{
    const int codigo = Venda10();
    EXPECT_TRUE(Contingencia(codigo));
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(recibo.impressoes, std::vector<bool>{false});
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"CONTIGENCIA"_s);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), ChaveDe(42, 9));
    EXPECT_TRUE(Capa(codigo, u"PROT_NF"_s).isEmpty());
    TZQuery q = Consulta(QStringLiteral("select DT_ENVIO, HORA_ENVIO from NFCE_CAPA where CODIGO = %1").arg(codigo));
    EXPECT_TRUE(q.FieldByName("DT_ENVIO").IsNull());   // not sent: no send date
    EXPECT_TRUE(q.FieldByName("HORA_ENVIO").IsNull());
    EXPECT_EQ(Lotes(), 0);
    EXPECT_EQ(Sequencia(), 42);
}

TEST_F(RoadTest, AnOfflineReceiptSentLaterIsAuthorisedWithoutAnErrorBox)
{
    for (const bool comChave : {true, false}) {
        SCOPED_TRACE(comChave ? "with key" : "without key");
        const int codigo = Venda10();
        ASSERT_TRUE(Contingencia(codigo));
        const QString camXml = Capa(codigo, u"CAM_XML"_s);
        const QString chave = Capa(codigo, u"CHAVE_NF"_s);
        const int numero = Capa(codigo, u"NUMERO_NF"_s).toInt();
        ASSERT_TRUE(QFile::exists(camXml)) << Q(camXml);
        const std::size_t impressas = recibo.impressoes.size();
        const int lotes = Lotes();
        const int sequencia = Sequencia();

        EXPECT_TRUE(conf().fEnviaNFCE(codigo, true, camXml, numero, comChave ? chave : QString()));
        EXPECT_EQ(caixas.Texts(), QStringList());
        EXPECT_EQ(recibo.impressoes.size(), impressas);
        EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
        EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), chave);
        EXPECT_TRUE(Capa(codigo, u"CAM_XML"_s).endsWith(chave + u"-nfe.xml"_s));
        EXPECT_FALSE(Capa(codigo, u"PROT_NF"_s).isEmpty());
        EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s).toInt(), numero);
        EXPECT_EQ(Lotes(), lotes + 1);
        EXPECT_EQ(Sequencia(), sequencia);
        EXPECT_EQ(sefaz.Erros().size(), 0u) << Erros();
    }
}

// A state without the synchronous answer refuses the batch whole (776):
// the sale stays pending under its number, said in Portuguese, and the
// next send authorises it under that number, never a second one.
TEST_F(RoadTest, A776LeavesTheSaleUnderItsNumberAndTheNextSendAuthorisesIt)
{
    const int codigo = Venda10();
    sefaz.SemRespostaSincrona = true;
    EXPECT_FALSE(Enviar(codigo));
    const QString motivo = u"Rejeição: Solicitada resposta síncrona para UF que não disponibiliza este atendimento"_s;
    EXPECT_EQ(caixas.Texts(), QStringList{u"A SEFAZ DE SP NÃO OFERECE A RESPOSTA SÍNCRONA (776): A NFC-e 000042 NÃO "
                                          u"FOI AUTORIZADA\rA NOTA FICOU PENDENTE, COM O MESMO NÚMERO. ENVIE-A "
                                          u"NOVAMENTE MAIS TARDE; SE A RECUSA SE REPETIR, PROCURE O SUPORTE.\r"_s +
                                          motivo});
    EXPECT_TRUE(recibo.impressoes.empty());
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"PENDENTE"_s);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Lote(1, "RETORNO"), motivo);

    sefaz.SemRespostaSincrona = false;
    caixas.ClearLog();
    EXPECT_TRUE(Enviar(codigo));
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s), sefaz.Protocolo(ChaveDe(42)));
    EXPECT_EQ(Sequencia(), 42);
    EXPECT_EQ(recibo.impressoes.size(), 1u);
    EXPECT_EQ(sefaz.EnviosSincronos(0, 2, pasta), QString());
}

// The authority processed the batch but its synchronous answer never came:
// a protocol query at once finds the sale authorised, which is printed and
// recorded once, under its number, with the authority's protocol.
TEST_F(RoadTest, ALostAnswerIsSettledAtOnceByAProtocolQuery)
{
    const int codigo = Venda10();
    sefaz.LotesSemResposta = 1;
    EXPECT_TRUE(Enviar(codigo));
    const QString protocolo = sefaz.Protocolo(ChaveDe(42));
    ASSERT_EQ(protocolo.size(), 15);
    ASSERT_EQ(caixas.Texts().size(), 1);
    EXPECT_TRUE(caixas.Texts()[0].startsWith(u"A RESPOSTA DA SEFAZ AO ENVIO DA NFC-e 000042 NÃO CHEGOU\rA CONSULTA À "_s
                                             u"SEFAZ CONFIRMOU: NOTA AUTORIZADA, PROTOCOLO "_s + protocolo + u'\r'))
        << Q(caixas.Texts()[0]);
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 1);
    EXPECT_EQ(sefaz.Contagem(u"NFeConsultaProtocolo4"_s), 1);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s), protocolo);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Sequencia(), 42);
    EXPECT_EQ(recibo.impressoes.size(), 1u);
    EXPECT_TRUE(Lote(1, "RETORNO").startsWith(u"SEM RESPOSTA DO ENVIO; CONSULTA: "_s)) << Q(Lote(1, "RETORNO"));
    EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(Capa(codigo, u"CAM_XML"_s)), QString());

    const int proxima = Venda10();
    EXPECT_TRUE(Enviar(proxima));
    EXPECT_EQ(Capa(proxima, u"NUMERO_NF"_s), u"43"_s);
}

// A receipt printed in contingency whose content the authority refused is
// built again from its corrected rows and signed again under the key, the
// emission time and the contingency entry printed on it; it is not printed
// again.
TEST_F(RoadTest, AContingencyReceiptRefusedForItsContentIsSignedAgainUnderItsKey)
{
    const int codigo = Venda10();
    ASSERT_TRUE(Contingencia(codigo));
    const QString chave = Capa(codigo, u"CHAVE_NF"_s);
    ASSERT_EQ(chave, ChaveDe(42, 9));
    const auto ler = [](const QString &arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const auto campo = [](const QString &xml, const QString &tag) {
        return QRegularExpression(u'<' + tag + u">([^<]*)</"_s + tag + u'>').match(xml).captured(1);
    };
    const QString impressa = ler(Capa(codigo, u"CAM_XML"_s));
    ASSERT_FALSE(campo(impressa, u"dhCont"_s).isEmpty());

    // Transmitted as printed, its content refused.
    sefaz.ProximosResultados = {{778, u"Rejeição: Informado NCM inexistente"_s}};
    dm.FisNFCE.Configuracoes().Geral().SetFormaEmissao(pcnConversao::teOffLine);
    EXPECT_FALSE(conf().fEnviaNFCE(codigo, true, Capa(codigo, u"CAM_XML"_s), 42, chave));
    dm.FisNFCE.Configuracoes().Geral().SetFormaEmissao(pcnConversao::teNormal);
    EXPECT_EQ(caixas.Texts(), QStringList{u"ERRO CODIGO: 778\rRejeição: Informado NCM inexistente"_s});
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"PENDENTE"_s);

    // The register mended, and the sale sent again from the counter (as
    // "NFCE Anterior Pendente!" does).
    ExecSql(dm.conexFDB, "update ITENS set CLFISCAL = '22029900'");
    // A build now would write another emission time: wait for the clock's next second.
    const qint64 segundo = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() != segundo; }, 2000));
    caixas.ClearLog();
    EXPECT_TRUE(Enviar(codigo));
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), chave);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s), sefaz.Protocolo(chave));
    EXPECT_EQ(Sequencia(), 42);
    EXPECT_EQ(recibo.impressoes.size(), 1u);   // only when it was issued
    const QString assinada = ler(Capa(codigo, u"CAM_XML"_s));
    for (const QString &tag : {u"tpEmis"_s, u"dhEmi"_s, u"dhCont"_s, u"xJust"_s, u"nNF"_s, u"cNF"_s})
        EXPECT_EQ(campo(assinada, tag), campo(impressa, tag)) << Q(tag);
    EXPECT_EQ(campo(assinada, u"tpEmis"_s), u"9"_s);
    EXPECT_EQ(campo(impressa, u"NCM"_s), u"22021000"_s);
    EXPECT_EQ(campo(assinada, u"NCM"_s), u"22029900"_s);   // built from the mended register
    EXPECT_NE(campo(assinada, u"DigestValue"_s), campo(impressa, u"DigestValue"_s));
    EXPECT_EQ(campo(assinada, u"DigestValue"_s), sefaz.Digest(chave));
    EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(Capa(codigo, u"CAM_XML"_s)), QString());
    EXPECT_EQ(sefaz.EnviosSincronos(0, 2, pasta), QString());
}

// A sale never authorised withdrawn: with no number it goes; with one, the
// number is voided, or kept on the withdrawn row when the voiding fails; a
// sale the authority holds authorised, or one printed in contingency, stays.
TEST_F(RoadTest, ADiscardedSaleIsWithdrawnWithoutLosingItsNumber)
{
    struct Caso {
        const char *nome;
        std::function<void(int codigo)> preparar;
        int inutCStat;
        bool descartada;
        const char16_t *mensagem;  // the box's start
        const char *depois;        // STATUS_NF|NUMERO_NF
        int inutilizacoes;
    };
    const auto pendente = [this](int codigo) {
        sefaz.ProximosResultados = {{778, u"Rejeição: Informado NCM inexistente"_s}};
        ASSERT_FALSE(Enviar(codigo));
    };
    const Caso casos[] = {
        {"never built", [](int) {}, 102, true, u"VENDA DESCARTADA (SEM NÚMERO DE NFC-e)", "EXCLUIDA|", 0},
        {"refused, the number voided", pendente, 102, true,
         u"VENDA DESCARTADA\rO NÚMERO 000042 DA SÉRIE 1 FOI INUTILIZADO NA SEFAZ, PROTOCOLO ", "EXCLUIDA|", 1},
        {"refused, the voiding refused", pendente, 999, true,
         u"VENDA DESCARTADA\rO NÚMERO 000043 DA SÉRIE 1 NÃO FOI INUTILIZADO AGORA: FICA NA LISTA DE NÚMEROS PULADOS "
         u"DA VERIFICAÇÃO DE SEQUÊNCIA",
         "EXCLUIDA|43", 1},
        {"authorised, its answer lost",
         [this](int codigo) {
             sefaz.LotesSemResposta = 1;
             sefaz.ConsultasSemResposta = 1;
             ASSERT_FALSE(Enviar(codigo));
         },
         102, false, u"A NFC-e 000044 ESTÁ AUTORIZADA NA SEFAZ, PROTOCOLO ", "AUTORIZADA|44", 0},
        {"printed in contingency",
         [this](int codigo) {
             ASSERT_TRUE(Contingencia(codigo));
             ExecSql(dm.conexFDB, QStringLiteral("update NFCE_CAPA set STATUS_NF = 'PENDENTE' where CODIGO = %1").arg(codigo));
         },
         102, false, u"A NFC-e 000045 FOI IMPRESSA EM CONTINGÊNCIA: NÃO PODE SER DESCARTADA", "PENDENTE|45", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int codigo = Venda10();
        c.preparar(codigo);
        sefaz.InutCStat = c.inutCStat;
        const int inutilizacoes = sefaz.Contagem(u"NFeInutilizacao4"_s);
        caixas.ClearLog();
        EXPECT_EQ(conf().fDescartaNFCE(codigo), c.descartada);
        ASSERT_EQ(caixas.Texts().size(), 1) << Q(caixas.Texts().join(u'\n'));
        EXPECT_TRUE(caixas.Texts()[0].startsWith(QString::fromUtf16(c.mensagem))) << Q(caixas.Texts()[0]);
        EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s) + u'|' + Capa(codigo, u"NUMERO_NF"_s), QString::fromLatin1(c.depois));
        EXPECT_EQ(sefaz.Contagem(u"NFeInutilizacao4"_s) - inutilizacoes, c.inutilizacoes);
    }
    // The voiding asked for the one number, with the reason.
    QString pedido;
    for (const auto &ch : sefaz.Chamadas())
        if (ch.servico == u"NFeInutilizacao4" && pedido.isEmpty())
            pedido = ch.mensagem;
    EXPECT_TRUE(pedido.contains(u"<nNFIni>42</nNFIni><nNFFin>42</nNFFin>"_s)) << Q(pedido);
    EXPECT_TRUE(pedido.contains(u"<xJust>VENDA DESCARTADA NO CAIXA ANTES DA AUTORIZACAO DA NFC-E</xJust>"_s))
        << Q(pedido);
    EXPECT_EQ(Sequencia(), 45);   // no number given twice, none lost
}

TEST_F(RoadTest, AResendWhoseFileDoesNotLoadChangesNothingButTheLog)
{
    const int codigo = Venda10();
    caixas.ClearLog();
    EXPECT_FALSE(conf().fEnviaNFCE(codigo, true, pasta + u"/nao-existe.xml"_s, 42, QString()));
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"GERADA"_s);
    EXPECT_EQ(Lotes(), 1);
    // The failure is shown with its cause after the context line.
    ASSERT_EQ(caixas.Texts().size(), 1) << caixas.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(caixas.Texts()[0].startsWith(u"ERRO AO ENVIAR NFCE\r"_s)) << caixas.Texts()[0].toStdString();
    EXPECT_GT(caixas.Texts()[0].size(), 20);
}

TEST_F(RoadTest, AFailedBuildSendsNothing)
{
    Venda v;
    v.itens = {Produto{u"1"_s, 10}};
    const int codigo = NovaVenda(v);
    ExecSql(dm.conexFDB, "delete from ITENS");
    EXPECT_FALSE(Enviar(codigo));
    EXPECT_EQ(caixas.Texts(),
              (QStringList{u"CADASTRO DO PRODUTO NÃO ENCONTRADO!"_s,
                           u"ERRO EM CADASTRO OU PARAMETRO\rCADASTROS E PARAMETROS ANTES DE EMITIR A NOTA"
                           u"\rCADASTRO DO PRODUTO NÃO ENCONTRADO! COD.: 1"_s}));
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);
    EXPECT_EQ(Lotes(), 0);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"GERADA"_s);
}

TEST_F(RoadTest, AFailedBuildNamesItsCause)
{
    const QString mensagem = u"ERRO EM CADASTRO OU PARAMETRO\rCADASTROS E PARAMETROS ANTES DE EMITIR A NOTA\r"_s;
    // An item whose tax text is not a code.
    Produto ruim{u"55"_s, 10};
    ruim.cst = u"X60"_s;
    Venda v;
    v.itens = {ruim};
    EXPECT_FALSE(Enviar(NovaVenda(v)));
    EXPECT_EQ(caixas.Texts(), (QStringList{u"VERIFIQUE O PRODUTO COD.: 55"_s,
                                          mensagem + u"PRODUTO COD.: 55: 'X' is not a valid integer value"_s}));

    // A recipient whose CPF fails its check digits, named before the sale
    // takes a number; nothing is sent.
    caixas.ClearLog();
    const int sequencia = Sequencia();
    Venda cpfErrado;
    cpfErrado.itens = {Produto{u"1"_s, 10}};
    cpfErrado.cpf = u"11144477700"_s;
    const int errada = NovaVenda(cpfErrado);
    EXPECT_FALSE(Enviar(errada));
    EXPECT_EQ(caixas.Texts(), (QStringList{mensagem + uR"(CLIENTE DA VENDA: CNPJ/CPF "11144477700" INVÁLIDO (DÍGITOS VERIFICADORES))"_s}));
    EXPECT_TRUE(Capa(errada, u"NUMERO_NF"_s).isEmpty());
    EXPECT_EQ(Sequencia(), sequencia);
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);

    // A recipient without a postal code is no fault: the sale is authorised.
    caixas.ClearLog();
    Venda semCep;
    semCep.itens = {Produto{u"1"_s, 10}};
    semCep.cpf = u"11144477735"_s;
    semCep.cep.clear();
    semCep.pagamentos = {{1, 10}};
    const int codigo = NovaVenda(semCep);
    EXPECT_TRUE(Enviar(codigo)) << caixas.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(sefaz.Erros().size(), 0u) << Erros();
}

TEST_F(RoadTest, ASigningErrorStopsWithItsText)
{
    dm.FisNFCE.Configuracoes().Certificados().SetArquivoPFX(pasta + u"/outro.pfx"_s);
    const int codigo = Venda10();
    EXPECT_FALSE(Enviar(codigo));
    ASSERT_EQ(caixas.Texts().size(), 1);
    EXPECT_TRUE(caixas.Texts()[0].startsWith(u"Erro: "_s)) << Q(caixas.Texts()[0]);
    EXPECT_TRUE(caixas.Texts()[0].endsWith(u"\r\rCorrija Erro acima antes de Enviar Novamente"_s));
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);
    EXPECT_EQ(Lotes(), 0);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"GERADA"_s);
}

TEST_F(RoadTest, ASchemaErrorStopsWithTheFullValidationText)
{
    conf().emitIE = u"ABC"_s;
    EXPECT_FALSE(Enviar(Venda10()));
    ASSERT_EQ(caixas.Texts().size(), 1);
    EXPECT_TRUE(caixas.Texts()[0].startsWith(u"Erro: Falha na validação dos dados da nota: "_s)) << Q(caixas.Texts()[0]);
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);
}

TEST_F(RoadTest, APrintErrorAfterAuthorisationStillRecordsAndAdvances)
{
    recibo.falha = u"Impressora desligada"_s;
    const int codigo = Venda10();
    EXPECT_TRUE(Enviar(codigo));
    EXPECT_EQ(caixas.Texts(), QStringList{u"ERRO AO IMPRIMIR NFCE\rImpressora: padrão\rImpressora desligada"_s});
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_FALSE(Capa(codigo, u"PROT_NF"_s).isEmpty());
    EXPECT_EQ(Sequencia(), 42);
    EXPECT_EQ(Lotes(), 1);
    // The next sale takes the next number.
    recibo.falha.clear();
    const int outra = Venda10();
    EXPECT_TRUE(Enviar(outra));
    EXPECT_EQ(Capa(outra, u"NUMERO_NF"_s), u"43"_s);
}

TEST_F(RoadTest, BatchNumbers)
{
    EXPECT_EQ(TfrmConfFISTeste::Lote(conf()), 1);
    for (int reg : {3, 10, 57})
        ExecSql(dm.conexFDB,
                 QStringLiteral("insert into NFCE_LOTE values (%1, current_date, current_time, 1, 'ENVIO NFCE', 'x')")
                     .arg(reg));
    ExecSql(dm.conexFDB, "delete from NFCE_LOTE where REG = 10");
    EXPECT_EQ(TfrmConfFISTeste::Lote(conf()), 58);
}

TEST_F(RoadTest, SwitchFilesShowEachStep)
{
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pasta));
    for (const char *nome : {"LOG.TXT", "LOGCEST.TXT"}) {
        QFile f(QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Venda v;
    v.itens = {Produto{u"1"_s, 10}};
    v.pagamentos = {{1, 10}};
    const bool ok = Contingencia(NovaVenda(v));
    QFile::remove(u"LOG.TXT"_s);
    QFile::remove(u"LOGCEST.TXT"_s);
    QDir::setCurrent(antes);
    EXPECT_TRUE(ok);
    EXPECT_EQ(caixas.Texts(), (QStringList{u"GERAÇÃO NFE"_s, u"GERAÇÃO NFE - INICIO"_s, u"GERAÇÃO NFE - PASSO_B"_s,
                                          u"CEST1:0300700"_s, u"CEST1:0300700"_s, u"GERAÇÃO NFE - FINAL"_s,
                                          u"ASSINANDO"_s, u"VALIDANDO"_s}));
}

TEST_F(RoadTest, Reprint)
{
    const int semXml = Venda10();
    EXPECT_TRUE(conf().fImprimeDande(semXml));
    EXPECT_TRUE(recibo.impressoes.empty());

    const int codigo = Venda10();
    ASSERT_TRUE(Enviar(codigo));
    EXPECT_TRUE(conf().fImprimeDande(codigo));
    EXPECT_EQ(recibo.impressoes, (std::vector<bool>{false, true}));
    EXPECT_FALSE(recibo.MostraPreview);
    EXPECT_EQ(dm.FisNFCE.NotasFiscais()->Count(), 1);
}

} // namespace
