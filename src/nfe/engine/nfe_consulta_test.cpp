// The protocol query against the local tax authority: an authorised
// document rebuilt from its signed XML, a cancelled one with its events, an
// unknown key, and the key's checks.
#include "nfe/engine/nfe_consulta.h"

#include "nfe/engine/evento_nfe.h"
#include "nfe/engine/web_services_test_support.h"
#include "fiscal/util/fis_util_encoding.h"
#include "testing/qstring_printer.h"

using namespace pcnConversao;
using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

class ConsultaTest : public WebServicesTest {
protected:
    TNFeConsulta &consulta() { return ws().Consulta(); }

    // An NFC-e authorised at the authority; answers its signed XML (no
    // protocol) and leaves the list empty.
    QString Autorizada()
    {
        NotaFiscal &nf = NovaNFCe();
        nf.Assinar();
        const QString assinado = nf.XMLAssinado();
        EXPECT_TRUE(fis.Enviar(u"1"_s, false, true)) << Linhas(sefaz.Erros());
        chave = nf.NumID();
        protocolo = nf.NFe().procNFe.nProt;
        notas().Clear();
        return assinado;
    }

    // Cancels the key at the authority (the program's path: no document loaded).
    void Cancelar()
    {
        TEventoNFe &lote = fis.EventoNFe();
        lote.Evento.Clear();
        TInfEvento &ev = lote.Evento.New()->InfEvento;
        ev.chNFe = chave;
        ev.CNPJ = u"11222333000181"_s;
        ev.dhEvento = Now();
        ev.tpEvento = teCancelamento;
        ev.detEvento.nProt = protocolo;
        ev.detEvento.xJust = u"Venda registrada em duplicidade"_s;
        ASSERT_TRUE(fis.EnviarEvento(2));
        cancelamento = lote.Evento[0].RetInfEvento.nProt;
    }

    // The file of the key's cancellation event, under its identifier's digits.
    QString PathEvento()
    {
        return fis.Configuracoes().Arquivos().GetPathEvento(teCancelamento, u"11222333000181"_s) + u"/110111"_s +
               chave + u"01-procEventoNFe.xml"_s;
    }

    QString chave;
    QString protocolo;
    QString cancelamento;
};

} // namespace

// A document loaded from its signed XML, without protocol, gets the
// protocol from the query and becomes the authorised document again.
TEST_F(ConsultaTest, QueryRebuildsTheAuthorisedDocument)
{
    const QString assinado = Autorizada();
    ASSERT_TRUE(notas().LoadFromString(assinado));
    NotaFiscal &nf = notas().Items(0);
    ASSERT_EQ(nf.NumID(), chave);
    ASSERT_FALSE(nf.XMLOriginal().contains(u"<nfeProc"_s));

    ASSERT_TRUE(fis.Consultar()) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(consulta().cStat(), 100);
    EXPECT_EQ(consulta().XMotivo(), u"Autorizado o uso da NF-e");
    EXPECT_EQ(consulta().Protocolo(), protocolo);
    EXPECT_EQ(consulta().protNFe().nProt, protocolo);
    EXPECT_TRUE(consulta().RetNFeDFe().isEmpty());

    EXPECT_EQ(nf.cStat(), 100);
    EXPECT_EQ(nf.NFe().procNFe.nProt, protocolo);
    EXPECT_TRUE(nf.XMLOriginal().startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                                            "xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_s));
    const QString arquivo = nf.CalcularNomeArquivoCompleto();
    EXPECT_EQ(nf.NomeArq(), arquivo);
    EXPECT_EQ(LerBytes(arquivo), nf.XMLOriginal().toLatin1());
    EXPECT_EQ(Q(ValidarArquivo(arquivo, u"procNFe_v4.00.xsd"_s)), "");
    EXPECT_EQ(Q(Verificar(arquivo, u"infNFe"_s, cert.caPem)), "");

    // The files of the call, under the key.
    for (const QString &parte : {u"-ped-sit.xml"_s, u"-ped-sit-soap.xml"_s, u"-sit.xml"_s, u"-sit-soap.xml"_s})
        EXPECT_TRUE(Salvos().contains(chave + parte)) << Q(parte);
}

TEST_F(ConsultaTest, QueryByKeyEmptiesTheList)
{
    Autorizada();
    NovaNFCe(9999);
    ASSERT_TRUE(fis.Consultar(chave));
    EXPECT_EQ(notas().Count(), 0);
    EXPECT_EQ(consulta().cStat(), 100);
    EXPECT_EQ(consulta().Protocolo(), protocolo);
    EXPECT_EQ(EngineTest::Q(consulta().NFeChave()), EngineTest::Q(chave));
}

// Code 101 with the authorisation protocol and the cancellation event: the
// loaded document keeps the authorisation (AtualizarXMLCancelado off), the
// query reports the cancellation, and the document with its events and the
// event itself are stored.
TEST_F(ConsultaTest, CancelledDocumentWithItsEvents)
{
    const QString assinado = Autorizada();
    Cancelar();
    ASSERT_FALSE(cancelamento.isEmpty());
    ASSERT_TRUE(notas().LoadFromString(assinado));
    NotaFiscal &nf = notas().Items(0);

    ASSERT_TRUE(fis.Consultar(QString(), true)) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(consulta().cStat(), 101);
    EXPECT_EQ(consulta().Protocolo(), cancelamento);
    EXPECT_EQ(consulta().Msg(), u"Evento registrado e vinculado a NF-e");
    ASSERT_EQ(consulta().procEventoNFe().Count(), 1);
    EXPECT_EQ(consulta().procEventoNFe()[0].RetEventoNFe.InfEvento.tpEvento, teCancelamento);

    EXPECT_EQ(nf.cStat(), 100);
    EXPECT_EQ(nf.NFe().procNFe.nProt, protocolo);
    EXPECT_TRUE(nf.XMLOriginal().contains(u"<nfeProc"_s));

    const QString pastaNFe = nf.CalcularPathArquivo();
    const QByteArray dfe = LerBytes(pastaNFe + chave + u"-NFeDFe.xml"_s);
    EXPECT_TRUE(dfe.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><NFe "))
        << dfe.left(150).toStdString();
    EXPECT_TRUE(dfe.contains("</procNFe><procEventoNFe versao=\"4.00\"><procEventoNFe"));

    // The event, under its identifier's digits.
    const QString id = u"110111"_s + chave + u"01"_s;
    const QString evento = fis.Configuracoes().Arquivos().GetPathEvento(teCancelamento, u"11222333000181"_s) + u'/' +
                           id + u"-procEventoNFe.xml"_s;
    EXPECT_TRUE(QFile::exists(evento)) << Q(evento) << Q(Arquivos(pasta).join(u' '));
    EXPECT_EQ(Q(Verificar(evento, u"infEvento"_s, cert.caPem)), "");
}

TEST_F(ConsultaTest, CancelledDocumentWithTheCancelledXMLUpdated)
{
    const QString assinado = Autorizada();
    Cancelar();
    ASSERT_TRUE(notas().LoadFromString(assinado));
    NotaFiscal &nf = notas().Items(0);
    fis.Configuracoes().Geral().AtualizarXMLCancelado = true;

    ASSERT_TRUE(fis.Consultar());
    EXPECT_EQ(nf.cStat(), 101);
    EXPECT_EQ(nf.NFe().procNFe.nProt, cancelamento);
    EXPECT_EQ(nf.NFe().procNFe.xMotivo, u"Cancelamento de NF-e homologado");
}

TEST_F(ConsultaTest, UnknownDocumentChangesNothing)
{
    NotaFiscal &nf = NovaNFCe();
    nf.Assinar();
    ASSERT_TRUE(fis.Consultar());
    EXPECT_EQ(consulta().cStat(), 217);
    EXPECT_EQ(consulta().XMotivo(), u"Rejeicao: NF-e nao consta na base de dados da SEFAZ");
    EXPECT_EQ(nf.cStat(), 0);
    EXPECT_FALSE(nf.XMLOriginal().contains(u"<nfeProc"_s));
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
}

TEST_F(ConsultaTest, TheKeyIsCheckedWhenSet)
{
    NotaFiscal &nf = NovaNFCe();
    nf.GerarXML();
    const QString chaveValida = nf.NumID();
    notas().Clear();
    QString comPontos;
    for (int i = 0; i < chaveValida.size(); i += 4)
        comPontos += chaveValida.mid(i, 4) + (i % 8 ? u". "_s : u" "_s);
    consulta().SetNFeChave(comPontos);
    EXPECT_EQ(consulta().NFeChave(), chaveValida);
    consulta().SetNFeChave(chaveValida);
    EXPECT_EQ(consulta().NFeChave(), chaveValida);

    EXPECT_EQ(ErroDe([&] { consulta().SetNFeChave(u"3524 1234"_s); }), u"Chave \"3524 1234\" inválida.");
    EXPECT_EQ(consulta().NFeChave(), chaveValida);
    EXPECT_EQ(ErroDe([&] { fis.Consultar(); }), u"ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
    EXPECT_TRUE(sefaz.Chamadas().empty());
}

// With no document loaded nothing is merged or stored, but the events are
// still saved when asked.
TEST_F(ConsultaTest, QueryWithoutDocumentsStillExtractsTheEvents)
{
    Autorizada();
    Cancelar();
    const QStringList antes = Arquivos(pasta + u"/nfe"_s);
    ASSERT_TRUE(fis.Consultar(chave, true));
    EXPECT_EQ(consulta().cStat(), 101);
    EXPECT_EQ(Arquivos(pasta + u"/nfe"_s), antes);
    const QString evento = fis.Configuracoes().Arquivos().GetPathEvento(teCancelamento, u"11222333000181"_s) +
                           u"/110111"_s + chave + u"01-procEventoNFe.xml"_s;
    const QByteArray gravado = LerBytes(evento);
    EXPECT_TRUE(gravado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
                                   "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento "))
        << gravado.left(150).toStdString();
}

// Authorised, cancelled, then queried: the record the cancellation stored is
// valid against the cancellation's schema, and the query stores the
// authority's own procEventoNFe over it (its version, its bytes; only the
// namespace it inherited from the answer is declared), valid as well.
TEST_F(ConsultaTest, QueriedEventIsTheAuthorityBytesAndStaysValid)
{
    Autorizada();
    Cancelar();
    const QString evento = PathEvento();
    ASSERT_EQ(Q(ValidarArquivo(evento, u"procEventoCancNFe_v1.00.xsd"_s)), "");

    ASSERT_TRUE(fis.Consultar(chave, true)) << Linhas(sefaz.Erros());
    const QByteArray resposta = FisUtil::BytesOfByteText(consulta().RetWS());
    const qsizetype de = resposta.indexOf("<procEventoNFe");
    const qsizetype ate = resposta.indexOf("</procEventoNFe>");
    ASSERT_TRUE(de >= 0 && ate > de);
    const QByteArray daAutoridade = resposta.mid(de, ate + 16 - de);
    ASSERT_TRUE(daAutoridade.startsWith("<procEventoNFe versao=\"1.00\"><evento")) << daAutoridade.left(60).toStdString();

    const QByteArray gravado = LerBytes(evento);
    EXPECT_EQ(gravado, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
                       "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                           daAutoridade.mid(daAutoridade.indexOf('>') + 1));
    EXPECT_EQ(Q(ValidarArquivo(evento, u"procEventoCancNFe_v1.00.xsd"_s)), "");
    EXPECT_EQ(Q(Verificar(evento, u"infEvento"_s, cert.caPem)), "");
}

// An answer whose event fails its schema does not replace a stored record
// that passes it: the good one stays, and the log says why.
TEST_F(ConsultaTest, InvalidQueriedEventKeepsTheValidRecord)
{
    Autorizada();
    Cancelar();
    const QString evento = PathEvento();
    const QByteArray antes = LerBytes(evento);
    ASSERT_EQ(Q(ValidarArquivo(evento, u"procEventoCancNFe_v1.00.xsd"_s)), "");
    QStringList log;
    fis.OnGerarLog = [&](const QString &linha, bool &) { log << linha; };

    sefaz.VersaoEventoConsulta = u"4.00"_s;
    ASSERT_TRUE(fis.Consultar(chave, true)) << Linhas(sefaz.Erros());
    EXPECT_EQ(LerBytes(evento), antes);
    EXPECT_EQ(log.filter(u"Evento da consulta não gravado: "_s + evento).size(), 1) << Q(log.join(u'\n'));

    // Where nothing was stored, the answer's event is written as it came.
    QFile::remove(evento);
    ASSERT_TRUE(fis.Consultar(chave, true));
    EXPECT_TRUE(LerBytes(evento).contains("<procEventoNFe versao=\"4.00\""));
}
