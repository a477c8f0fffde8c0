#include "issuing/nfe_note_test_support.h"

#include "fiscal/core/ini_file.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"

#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

class NFeRoadTest : public IssuingFixture {
public:
    NFeRoadTest()
    {
        conf().edModImpressaoNFe.Text = pasta + u"/NFe.fr3"_s;
    }
    QString Sai(int nota, const QString &campo)
    {
        return Consulta(QStringLiteral("select %1 from ARQ_SAI where NR_NF = '%2'")
                            .arg(campo)
                            .arg(nota, 6, 10, QLatin1Char('0')))
            .FieldByName(campo)
            .AsString();
    }
    bool Enviar(int nota) { return conf().fEnviaNFe(nota, false, QString(), 0, QString()); }

    TBoxScript caixas{TBoxScript::OthersAnswered};  // every box answered with OK, its text kept
};

TEST_F(NFeRoadTest, AnAuthorisedNoteGetsItsProtocolPreviewAndBatch)
{
    NotaTeste n;
    n.frete = 10;
    NovaNotaNFe(dm.conexFDB, n);
    EXPECT_TRUE(Enviar(n.numero));
    EXPECT_TRUE(sefaz.Erros().empty()) << (sefaz.Erros().empty() ? std::string() : sefaz.Erros()[0]);
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(recibo.impressoes, std::vector<bool>{true});
    EXPECT_FALSE(recibo.MostraPreview);
    EXPECT_EQ(recibo.FastFile(), conf().edModImpressaoNFe.Text);

    const QString proto = Sai(n.numero, u"PROTO"_s);
    static const QRegularExpression forma(uR"(^\d{15} \d{44} \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \S+=$)"_s);
    EXPECT_TRUE(forma.match(proto).hasMatch()) << Q(proto);
    const QString chave = proto.mid(16, 44);
    EXPECT_EQ(chave.mid(20, 2), u"55"_s);
    EXPECT_EQ(chave.mid(25, 9), u"000000123"_s);
    EXPECT_EQ(Sai(n.numero, u"OBS"_s), u"P"_s);
    EXPECT_EQ(Sai(n.numero, u"CHAVE_NF"_s), chave);
    EXPECT_EQ(Sai(n.numero, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    const QString camXml = Sai(n.numero, u"CAM_XML"_s);
    EXPECT_TRUE(camXml.endsWith(chave + u"-nfe.xml"_s)) << Q(camXml);
    EXPECT_TRUE(QFile::exists(camXml)) << Q(camXml);
    EXPECT_EQ(TMemIniFile(ini).ReadInteger(u"NFE"_s, u"LOTE"_s, 0), TfrmConfFISTeste::Lote(conf()) + 1);
    EXPECT_EQ(dm.FisNFCE.NotasFiscais()->Count(), 0);
    EXPECT_EQ(conf().ProtocoloNFe(), proto.left(15));
    // One batch, one note, the synchronous answer: no receipt queried (GAP03a-3).
    EXPECT_EQ(sefaz.EnviosSincronos(0, 1, pasta), QString());
    EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(camXml), QString());

    // The reprint loads the stored file and previews it.
    EXPECT_TRUE(conf().fImprimeDandeNFe(n.numero));
    EXPECT_EQ(recibo.impressoes, (std::vector<bool>{true, true}));
    EXPECT_EQ(dm.FisNFCE.NotasFiscais()->Items(0).NFe().procNFe.chNFe, chave);
    EXPECT_FALSE(recibo.MostraPreview);
}

TEST_F(NFeRoadTest, ARefusedNoteShowsTheReasonAndKeepsNoProtocol)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    sefaz.LoteCStat = 225;
    sefaz.LoteMotivo = u"Rejeicao: Falha no Schema XML do lote de NFe"_s;
    EXPECT_FALSE(Enviar(n.numero));
    EXPECT_EQ(caixas.Texts(), QStringList{u"Rejeicao: Falha no Schema XML do lote de NFe"_s});
    EXPECT_TRUE(recibo.impressoes.empty());
    EXPECT_TRUE(Sai(n.numero, u"PROTO"_s).isEmpty());
    EXPECT_TRUE(Sai(n.numero, u"OBS"_s).isEmpty());
    EXPECT_EQ(TMemIniFile(ini).ReadInteger(u"NFE"_s, u"LOTE"_s, 0), 0);
}

// A DANFE that fails to print is shown with its cause; the note stays
// authorised, with its protocol, to be reprinted.
TEST_F(NFeRoadTest, ADanfeThatFailsToPrintSaysSoAndTheNoteStaysAuthorised)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    recibo.falha = u"Impressora desligada"_s;
    EXPECT_TRUE(Enviar(n.numero));
    EXPECT_EQ(caixas.Texts(), QStringList{u"ERRO AO IMPRIMIR NFE\rImpressora: padrão\rImpressora desligada"_s});
    EXPECT_EQ(Sai(n.numero, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Sai(n.numero, u"OBS"_s), u"P"_s);
    EXPECT_FALSE(Sai(n.numero, u"CHAVE_NF"_s).isEmpty());
    EXPECT_EQ(TMemIniFile(ini).ReadInteger(u"NFE"_s, u"LOTE"_s, 0), TfrmConfFISTeste::Lote(conf()) + 1);
}

// Guards the failed record after authorisation: it is shown, not dropped.
TEST_F(NFeRoadTest, AFailedProtocolRecordIsShown)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    ExecSql(dm.conexFDB, "create exception E_BLOQUEIO 'ARQ_SAI BLOQUEADA'");
    ExecSql(dm.conexFDB, "create trigger T_BLOQUEIO for ARQ_SAI before update as begin "
                         "if (new.PROTO is distinct from old.PROTO) then exception E_BLOQUEIO; end");
    EXPECT_TRUE(Enviar(n.numero));
    ASSERT_EQ(caixas.Texts().size(), 1);
    EXPECT_TRUE(caixas.Texts()[0].startsWith(u"ERRO AO EXECUTAR SQL\r"_s)) << Q(caixas.Texts()[0]);
    EXPECT_TRUE(caixas.Texts()[0].contains(u"ARQ_SAI BLOQUEADA"_s)) << Q(caixas.Texts()[0]);
}

// Guards the resend of a stored file that does not load: the cause is shown
// and the note stays as it was.
TEST_F(NFeRoadTest, AResendWhoseFileDoesNotLoadIsShownWithItsCause)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    caixas.ClearLog();
    EXPECT_FALSE(conf().fEnviaNFe(n.numero, false, pasta + u"/nao-existe.xml"_s, n.numero, QString()));
    ASSERT_EQ(caixas.Texts().size(), 1) << Q(caixas.Texts().join(u'\n'));
    const QStringList linhas = caixas.Texts()[0].split(u'\r');
    EXPECT_EQ(linhas[0], u"ERRO AO ENVIAR NFE"_s);
    ASSERT_EQ(linhas.size(), 2) << Q(caixas.Texts()[0]);
    EXPECT_TRUE(linhas[1].contains(u"nao-existe.xml"_s)) << Q(linhas[1]);
    EXPECT_TRUE(recibo.impressoes.empty());
    EXPECT_TRUE(Sai(n.numero, u"PROTO"_s).isEmpty());
    EXPECT_TRUE(Sai(n.numero, u"OBS"_s).isEmpty());
    EXPECT_EQ(TMemIniFile(ini).ReadInteger(u"NFE"_s, u"LOTE"_s, 0), 0);
}

// Guards the lost answer of an NF-e: sent again, a 204 was a refusal. The
// note built again is the same document, the one the authority holds: it is
// authorised with the authority's protocol.
TEST_F(NFeRoadTest, ADuplicateOfThisNotesOwnDocumentEndsAuthorisedWithTheAuthoritysProtocol)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    sefaz.LotesSemResposta = 1;
    sefaz.ConsultasSemResposta = 1;   // the query that settles a lost answer is lost too
    EXPECT_FALSE(Enviar(n.numero));
    EXPECT_TRUE(Sai(n.numero, u"PROTO"_s).isEmpty());
    const int consultas = sefaz.Contagem(u"NFeConsultaProtocolo4"_s);
    // Sent again in a later second: built again, it is still the document
    // first sent, under its emission time.
    const qint64 primeiro = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > primeiro; }, 3000));

    caixas.ClearLog();
    EXPECT_TRUE(Enviar(n.numero));
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(sefaz.Contagem(u"NFeConsultaProtocolo4"_s) - consultas, 1);
    const QString chave = Sai(n.numero, u"CHAVE_NF"_s);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(Sai(n.numero, u"PROTO"_s).left(15), sefaz.Protocolo(chave));
    EXPECT_EQ(Sai(n.numero, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Sai(n.numero, u"OBS"_s), u"P"_s);
    EXPECT_EQ(recibo.impressoes, std::vector<bool>{true});
}

// A 204 for another document under the key: the note, with its items,
// moves to the next number, is sent again and authorised; the log notes the
// number used, and the window learns the note's number.
TEST_F(NFeRoadTest, ADuplicateUnderAnotherDocumentMovesTheNoteToTheNextNumber)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    sefaz.ChavesDeOutro = 1;
    EXPECT_TRUE(Enviar(n.numero));
    EXPECT_TRUE(sefaz.Erros().empty()) << (sefaz.Erros().empty() ? std::string() : sefaz.Erros()[0]);
    EXPECT_EQ(caixas.Texts(), QStringList());
    EXPECT_EQ(conf().numero, 124u);
    EXPECT_EQ(Consulta(u"select count(*) as N from ARQ_SAI where NR_NF = '000123'"_s).FieldByName("N").AsInteger(), 0);
    EXPECT_EQ(Consulta(u"select count(*) as N from ARQ_SAI1 where NR_NF = '000124'"_s).FieldByName("N").AsInteger(),
              int(n.itens.size()));
    const QString chave = Sai(124, u"CHAVE_NF"_s);
    EXPECT_EQ(chave.mid(25, 9), u"000000124"_s);
    EXPECT_EQ(Sai(124, u"PROTO"_s).left(15), sefaz.Protocolo(chave));
    EXPECT_EQ(Sai(124, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    const TZQuery log = Consulta(u"select NOTA, RETORNO from NFCE_LOTE"_s);
    EXPECT_EQ(log.FieldByName("NOTA").AsInteger(), 124);
    EXPECT_TRUE(log.FieldByName("RETORNO").AsString().startsWith(u"NUMERO 000123 JA USADO NA SEFAZ POR OUTRO DOCUMENTO"_s))
        << Q(log.FieldByName("RETORNO").AsString());
}

} // namespace

// UB12-10: a Simples Nacional shop is told, once before the send, that its
// notes issued from 04/01/2027 need the IBS/CBS rules of a later technical
// note; not for a note issued before that day.
TEST_F(NFeRoadTest, ASimplesNacionalNoteOf2027IsSentAfterTheIbsCbsNotice)
{
    conf().emitCRT = u"1"_s;
    const struct {
        int numero;
        QString emissao;   // the note's date of issue (ARQ_SAI.DTEMI)
        QStringList caixas;
    } casos[] = {
        {301, u"2027-01-04"_s, {TextoAvisoIbsCbsSimples()}},
        {302, u"2027-01-03"_s, {}},
    };
    for (const auto &c : casos) {
        caixas.ClearLog();
        NotaTeste n;
        n.numero = c.numero;
        NovaNotaNFe(dm.conexFDB, n);
        TZQuery q(&dm.conexFDB);
        q.SQL.Add(u"update ARQ_SAI set DTEMI = :DH, DTENT = :DH where NR_NF = :NR"_s);
        q.ParamByName("DH").SetAsString(c.emissao);
        q.ParamByName("NR").SetAsString(QStringLiteral("%1").arg(c.numero, 6, 10, QLatin1Char('0')));
        q.ExecSQL();
        const std::size_t antes = sefaz.TotalChamadas();
        Enviar(c.numero);
        // The notice first, then the note sent all the same (whatever the authority answers).
        EXPECT_EQ(caixas.Texts().mid(0, c.caixas.size()), c.caixas) << Q(c.emissao);
        EXPECT_EQ(caixas.Texts().count(TextoAvisoIbsCbsSimples()), qsizetype(c.caixas.size())) << Q(c.emissao);
        EXPECT_EQ(sefaz.EnviosSincronos(antes, 1), QString()) << Q(c.emissao);
    }
}
