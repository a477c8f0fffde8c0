// Sending the event batch (cancellation) against the local tax authority:
// the signed events, the stored procEventoNFe, rejections and the checks
// made before sending.
#include "nfe/engine/nfe_env_evento.h"

#include "nfe/engine/evento_nfe.h"
#include "nfe/engine/nfe_consulta.h"
#include "nfe/engine/web_services_test_support.h"
#include "testing/qstring_printer.h"

using namespace pcnConversao;
using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

class EnvEventoTest : public WebServicesTest {
protected:
    TEventoNFe &lote() { return fis.EventoNFe(); }
    TNFeEnvEvento &envio() { return ws().EnvEvento(); }

    // An NFC-e authorised at the authority; the list keeps it.
    NotaFiscal &Autorizada(int nNF = 1523)
    {
        NotaFiscal &nf = NovaNFCe(nNF);
        EXPECT_TRUE(fis.Enviar(nNF, false, true)) << Linhas(sefaz.Erros());
        return nf;
    }

    TInfEvento &Cancelamento(const QString &chave, const QString &protocolo)
    {
        TInfEvento &ev = lote().Evento.New()->InfEvento;
        ev.chNFe = chave;
        ev.CNPJ = u"11222333000181"_s;
        ev.dhEvento = Now();
        ev.tpEvento = teCancelamento;
        ev.detEvento.nProt = protocolo;
        ev.detEvento.xJust = u"Venda registrada em duplicidade"_s;
        return ev;
    }
};

} // namespace

TEST_F(EnvEventoTest, CancellationStoredAsProcEventoNFe)
{
    NotaFiscal &nf = Autorizada();
    const QString chave = nf.NumID();
    const QString protocolo = nf.NFe().procNFe.nProt;
    notas().Clear();
    TInfEvento &ev = Cancelamento(chave, protocolo);

    ASSERT_TRUE(fis.EnviarEvento(20241)) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(fis.Status(), stIdle);
    const TRetEventoNFe &r = envio().EventoRetorno();
    EXPECT_EQ(r.cStat, 128);
    EXPECT_EQ(envio().cStat(), 128);
    ASSERT_EQ(r.retEvento.Count(), 1);
    EXPECT_EQ(r.retEvento[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(lote().idLote, 20241);

    // The event's Id and registration data.
    const QString id = u"ID110111"_s + chave + u"01"_s;
    EXPECT_EQ(ev.id, id);
    EXPECT_EQ(ev.nSeqEvento, 1);
    const TRetInfEvento &dados = lote().Evento[0].RetInfEvento;
    EXPECT_EQ(dados.cStat, 135);
    EXPECT_EQ(dados.xMotivo, u"Evento registrado e vinculado a NF-e");
    EXPECT_EQ(dados.nProt.size(), 15);
    EXPECT_FALSE(dados.dhRegEvento.IsZero());

    // The event document under the event folder, valid and still signed.
    const QString arquivo =
        fis.Configuracoes().Arquivos().GetPathEvento(teCancelamento, u"11222333000181"_s) + u'/' + id.mid(2) +
        u"-procEventoNFe.xml"_s;
    EXPECT_EQ(dados.NomeArquivo, arquivo);
    EXPECT_EQ(r.retEvento[0].RetInfEvento.NomeArquivo, arquivo);
    const QByteArray gravado = LerBytes(arquivo);
    EXPECT_TRUE(gravado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
                                   "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\"><infEvento Id=\""))
        << gravado.left(200).toStdString();
    EXPECT_EQ(Q(ValidarArquivo(arquivo, u"procEventoCancNFe_v1.00.xsd"_s)), "");
    EXPECT_EQ(Q(Verificar(arquivo, u"infEvento"_s, cert.caPem)), "");
    EXPECT_TRUE(dados.XML.startsWith(u"<procEventoNFe versao=\"1.00\""_s)) << Q(dados.XML.left(80));

    // The files of the call, under the batch number.
    EXPECT_EQ(Salvos().filter(u"20241-"_s), (QStringList{u"20241-eve-soap.xml"_s, u"20241-eve.xml"_s,
                                                         u"20241-ped-eve-soap.xml"_s, u"20241-ped-eve.xml"_s}));
}

// A loaded document without its protocol: the event takes its key and CNPJ
// from the document and the protocol from a protocol query.
TEST_F(EnvEventoTest, MissingProtocolIsQueried)
{
    NotaFiscal &nf = NovaNFCe();
    nf.Assinar();
    const QString assinado = nf.XMLAssinado();
    ASSERT_TRUE(fis.Enviar(u"1"_s, false, true));
    const QString protocolo = nf.NFe().procNFe.nProt;
    notas().Clear();
    notas().LoadFromString(assinado);

    TInfEvento &ev = Cancelamento(QString(), QString());
    ev.CNPJ.clear();
    ASSERT_TRUE(fis.EnviarEvento(3)) << Linhas(sefaz.Erros());
    EXPECT_EQ(sefaz.Contagem(u"NFeConsultaProtocolo4"_s), 1);
    EXPECT_EQ(ev.detEvento.nProt, protocolo);
    EXPECT_EQ(ev.CNPJ, u"11222333000181");
    EXPECT_EQ(ev.chNFe, notas().Items(0).NumID());
    EXPECT_EQ(lote().Evento[0].RetInfEvento.cStat, 135);
}

// A registration refused inside a processed batch: code and reason merged,
// no document written.
TEST_F(EnvEventoTest, RefusedRegistrationWritesNoDocument)
{
    NovaNFCe();
    notas().Items(0).GerarXML();
    const QString chave = notas().Items(0).NumID();
    notas().Clear();
    Cancelamento(chave, u"135240000000001"_s);

    ASSERT_TRUE(fis.EnviarEvento(4)) << Linhas(sefaz.Erros());
    const TRetInfEvento &dados = lote().Evento[0].RetInfEvento;
    EXPECT_EQ(dados.cStat, 494);
    EXPECT_EQ(dados.xMotivo, u"Rejeicao: Chave de Acesso inexistente");
    EXPECT_TRUE(dados.XML.isEmpty());
    EXPECT_TRUE(dados.NomeArquivo.isEmpty());
    EXPECT_TRUE(Arquivos(pasta + u"/evento"_s).filter(u"procEventoNFe"_s).isEmpty());
}

TEST_F(EnvEventoTest, ChecksMadeBeforeSending)
{
    EXPECT_EQ(ErroDe([&] { fis.EnviarEvento(1); }), u"ERRO: Nenhum Evento adicionado ao Lote");
    for (int i = 0; i < 21; ++i)
        Cancelamento(u"35240311222333000181650010000015231202403158"_s, u"135240000000001"_s);
    EXPECT_EQ(ErroDe([&] { fis.EnviarEvento(1); }),
              u"ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");

    // A type outside the table has no schema: never sent (an NF-e's, whose
    // national service the table has).
    fis.Configuracoes().Geral().SetModeloDF(moNFe);
    lote().Evento.Clear();
    TInfEvento &ev = Cancelamento(u"35240311222333000181650010000015231202403158"_s, u"135240000000001"_s);
    ev.tpEvento = teNaoMapeado;
    const QString erro = ErroDe([&] { fis.EnviarEvento(1); });
    EXPECT_TRUE(erro.startsWith(u"Falha na validação da Mensagem do Evento: "_s)) << Q(erro);

    // A cancellation whose justification is too short fails its detail schema.
    ev.tpEvento = teCancelamento;
    ev.detEvento.xJust = u"curta"_s;
    EXPECT_TRUE(ErroDe([&] { fis.EnviarEvento(1); }).startsWith(u"Falha na validação dos dados do Evento: "_s));
    EXPECT_TRUE(sefaz.Chamadas().empty());
}
