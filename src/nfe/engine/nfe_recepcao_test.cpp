// Sending documents: the batch, the receipt query and its polling, and the
// protocols merged into the documents, against the local tax authority.
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"

#include "fiscal/util/unzip.h"
#include "nfe/engine/ret_cons_reci_nfe.h"
#include "nfe/engine/web_services_test_support.h"
#include "testing/qstring_printer.h"

#include <QElapsedTimer>

using namespace pcnConversao;
using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNfeProc = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                         "xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_s;

class RecepcaoTest : public WebServicesTest {
protected:
    // The asynchronous road is that of a batch of several notes; these tests
    // run it with one, as the authorities took it before GAP03a-3.
    RecepcaoTest() { sefaz.RegraGAP03a3 = false; }

    // The key the document will carry (its Id is computed by the writer).
    static QString Chave(NotaFiscal &nf)
    {
        nf.GerarXML();
        return nf.NumID();
    }

    // The authorised document's file: it holds nfeProc, is valid against
    // procNFe_v4.00.xsd and its signature verifies. Empty when all holds.
    QString VerificarAutorizada(const NotaFiscal &nf)
    {
        const QString arquivo = nf.CalcularNomeArquivoCompleto();
        const QByteArray bytes = LerBytes(arquivo);
        if (!bytes.startsWith(kNfeProc.toLatin1()))
            return u"no nfeProc in "_s + arquivo + u": "_s + QString::fromLatin1(bytes.left(120));
        if (QString e = ValidarArquivo(arquivo, u"procNFe_v4.00.xsd"_s); !e.isEmpty())
            return e;
        return Verificar(arquivo, u"infNFe"_s, cert.caPem);
    }

    // True when no file under the documents' folder holds an nfeProc.
    bool NadaAutorizado() const
    {
        for (const QString &n : Arquivos(pasta + u"/nfe"_s))
            if (LerBytes(pasta + u"/nfe/"_s + n).contains("<nfeProc"))
                return false;
        return true;
    }
};

} // namespace

TEST_F(RecepcaoTest, NFCeAuthorisedThroughTheAsynchronousBatch)
{
    std::vector<TStatusFisNFe> estados;
    fis.OnStatusChange = [&](TComponent *) { estados.push_back(fis.Status()); };
    NotaFiscal &nf = NovaNFCe();

    ASSERT_TRUE(fis.Enviar(u"1"_s)) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 1);
    EXPECT_EQ(sefaz.Contagem(u"NFeRetAutorizacao4"_s), 1);
    EXPECT_TRUE(pausas.empty());

    // The batch: asynchronous, the signed document without its declaration.
    const QString lote = sefaz.Chamadas()[0].mensagem;
    EXPECT_TRUE(lote.startsWith(u"<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                "<idLote>1</idLote><indSinc>0</indSinc><NFe xmlns="_s))
        << Q(lote.left(200));
    EXPECT_FALSE(lote.contains(u"<?xml"_s));

    TNFeRecepcao &envio = ws().Enviar();
    TNFeRetRecepcao &retorno = ws().Retorno();
    EXPECT_EQ(envio.cStat(), 103);
    EXPECT_EQ(envio.Recibo().size(), 15);
    EXPECT_EQ(retorno.Recibo(), envio.Recibo());
    EXPECT_EQ(retorno.cStat(), 100);
    EXPECT_EQ(retorno.ChaveNFe(), nf.NumID());

    // The protocol in the document, the authorised document stored.
    const TProcNFe &prot = nf.NFe().procNFe;
    EXPECT_EQ(nf.cStat(), 100);
    EXPECT_TRUE(nf.Confirmada());
    EXPECT_EQ(prot.xMotivo, u"Autorizado o uso da NF-e");
    EXPECT_EQ(prot.nProt.size(), 15);
    EXPECT_EQ(retorno.Protocolo(), prot.nProt);
    EXPECT_EQ(prot.chNFe, nf.NumID());
    EXPECT_EQ(prot.digVal, nf.NFe().signature.DigestValue);
    EXPECT_FALSE(prot.dhRecbto.IsZero());
    EXPECT_TRUE(nf.XMLOriginal().startsWith(kNfeProc)) << Q(nf.XMLOriginal().left(120));
    EXPECT_EQ(nf.NomeArq(), nf.CalcularNomeArquivoCompleto());
    EXPECT_EQ(Q(VerificarAutorizada(nf)), "");

    EXPECT_EQ(estados, (std::vector<TStatusFisNFe>{stNFeRecepcao, stIdle, stNFeRetRecepcao, stIdle}));

    // The files of the two calls: the batch under its number, the receipt
    // query under the receipt number.
    const QString recibo = envio.Recibo();
    EXPECT_EQ(Salvos(), (QStringList{u"1-env-lot-soap.xml"_s, u"1-env-lot.xml"_s, u"1-rec-soap.xml"_s, u"1-rec.xml"_s,
                                     recibo + u"-ped-rec-soap.xml"_s, recibo + u"-ped-rec.xml"_s,
                                     recibo + u"-pro-rec-soap.xml"_s, recibo + u"-pro-rec.xml"_s}));
    EXPECT_TRUE(LerUtf8(Docs() + u"/1-rec.xml"_s).contains(u"<nRec>"_s + recibo + u"</nRec>"_s));
}

TEST_F(RecepcaoTest, BatchRejectedWholeReportsCodeAndReason)
{
    NotaFiscal &nf = NovaNFCe();
    sefaz.LoteCStat = 225;
    sefaz.LoteMotivo = u"Rejeicao: Falha no Schema XML da NFe"_s;

    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"1"_s); }), u"Rejeicao: Falha no Schema XML da NFe");
    EXPECT_EQ(ws().Enviar().cStat(), 225);
    EXPECT_EQ(ws().Enviar().xMotivo(), u"Rejeicao: Falha no Schema XML da NFe");
    EXPECT_EQ(sefaz.Contagem(u"NFeRetAutorizacao4"_s), 0);
    EXPECT_EQ(nf.cStat(), 0);
    EXPECT_TRUE(NadaAutorizado());
    EXPECT_EQ(fis.Status(), stIdle);
}

TEST_F(RecepcaoTest, DocumentRejectedInAProcessedBatch)
{
    NotaFiscal &nf = NovaNFCe();
    sefaz.DefinirResultado(Chave(nf), 539, u"Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso"_s);

    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"2"_s); }),
              u"Nota(s) não confirmadas:\r\n1523->539-Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso\r\n");
    EXPECT_EQ(nf.cStat(), 539);
    EXPECT_EQ(nf.Msg(), u"Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso");
    EXPECT_FALSE(nf.Confirmada());
    EXPECT_TRUE(nf.NFe().procNFe.nProt.isEmpty());
    EXPECT_FALSE(nf.XMLOriginal().contains(u"<nfeProc"_s));
    EXPECT_TRUE(NadaAutorizado());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
}

// A denial is a confirmed answer: the document keeps its protocol and is
// stored as authorised-with-denial; the reason keeps its accents.
TEST_F(RecepcaoTest, DeniedDocumentIsStoredWithItsProtocol)
{
    NotaFiscal &nf = NovaNFCe();
    const QString motivo = u"Uso Denegado: Irregularidade fiscal do destinatário"_s;
    sefaz.DefinirResultado(Chave(nf), 302, motivo);

    ASSERT_TRUE(fis.Enviar(u"3"_s)) << Linhas(sefaz.Erros());
    EXPECT_EQ(nf.cStat(), 302);
    EXPECT_EQ(nf.Msg(), motivo);
    EXPECT_TRUE(nf.Confirmada());
    EXPECT_FALSE(nf.NFe().procNFe.nProt.isEmpty());
    EXPECT_EQ(Q(VerificarAutorizada(nf)), "");
    const QString gravado = LerUtf8(nf.CalcularNomeArquivoCompleto());
    EXPECT_TRUE(gravado.contains(u"<cStat>302</cStat><xMotivo>"_s + motivo + u"</xMotivo>"_s)) << Q(gravado.right(300));
}

TEST_F(RecepcaoTest, TwoDocumentsOneAuthorisedOneRejected)
{
    NotaFiscal &a = NovaNFCe(1523);
    NotaFiscal &b = NovaNFCe(1524);
    sefaz.DefinirResultado(Chave(b), 539, u"Rejeicao: Duplicidade de NF-e"_s);

    ASSERT_TRUE(fis.Enviar(u"4"_s)) << Linhas(sefaz.Erros());
    EXPECT_EQ(a.cStat(), 100);
    EXPECT_EQ(Q(VerificarAutorizada(a)), "");
    EXPECT_EQ(b.cStat(), 539);
    EXPECT_FALSE(b.XMLOriginal().contains(u"<nfeProc"_s));
    EXPECT_EQ(ws().Retorno().Msg(), u"Nota(s) não confirmadas:\r\n1524->539-Rejeicao: Duplicidade de NF-e\r\n");
    EXPECT_EQ(ws().Retorno().Protocolo(), a.NFe().procNFe.nProt);
}

// The receipt query is repeated while the batch is in processing (105), at
// least a second apart, for at most Tentativas + 1 calls.
TEST_F(RecepcaoTest, ReceiptPolledUntilProcessed)
{
    TWebServicesConf &c = fis.Configuracoes().WebServices();
    struct Caso {
        int pendentes;
        int tentativas;
        uint32_t aguardar;
        uint32_t intervalo;
        bool autorizada;
        int chamadas;
        std::vector<uint32_t> pausas;
    } casos[] = {
        {2, 5, 0, 1000, true, 3, {1000, 1000}},
        {1, 1, 250, 500, true, 2, {250, 1000}},
        {1, 3, 0, 1500, true, 2, {1500}},
        {10, 3, 0, 1000, false, 4, {1000, 1000, 1000}},
        {10, 1, 0, 1000, false, 2, {1000}},
    };
    int lote = 10;
    for (const Caso &k : casos) {
        SCOPED_TRACE("pendentes " + std::to_string(k.pendentes) + ", tentativas " + std::to_string(k.tentativas));
        notas().Clear();
        NotaFiscal &nf = NovaNFCe(lote);
        sefaz.Pendentes = k.pendentes;
        c.SetTentativas(k.tentativas);
        c.AguardarConsultaRet = k.aguardar;
        c.SetIntervaloTentativas(k.intervalo);
        pausas.clear();
        const int antes = sefaz.Contagem(u"NFeRetAutorizacao4"_s);

        const QString erro = ErroDe([&] { fis.Enviar(lote++); });
        EXPECT_EQ(sefaz.Contagem(u"NFeRetAutorizacao4"_s) - antes, k.chamadas);
        EXPECT_EQ(pausas, k.pausas);
        EXPECT_EQ(fis.Status(), stIdle);
        if (k.autorizada) {
            EXPECT_EQ(erro, u"<no error>");
            EXPECT_EQ(nf.cStat(), 100);
        } else {
            EXPECT_EQ(erro, u"Lote em processamento");
            EXPECT_EQ(ws().Retorno().cStat(), 105);
            EXPECT_EQ(nf.cStat(), 0);
        }
    }
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
}

// Without the test's hook the pause is a real one on the calling thread.
TEST_F(RecepcaoTest, ThePauseBetweenPollsIsReal)
{
    TNFeRetRecepcao::Aguardar = nullptr;
    NotaFiscal &nf = NovaNFCe();
    sefaz.Pendentes = 1;
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(fis.Enviar(u"5"_s));
    EXPECT_GE(relogio.elapsed(), 1000);
    EXPECT_EQ(nf.cStat(), 100);
}

TEST_F(RecepcaoTest, SynchronousBatchIsMergedAtOnce)
{
    NotaFiscal &nf = NovaNFCe();
    ASSERT_TRUE(fis.Enviar(u"7"_s, false, true)) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Chamadas()[0].mensagem.contains(u"<indSinc>1</indSinc>"_s));
    EXPECT_EQ(sefaz.Contagem(u"NFeRetAutorizacao4"_s), 0);
    EXPECT_EQ(nf.cStat(), 100);
    EXPECT_EQ(ws().Enviar().cStat(), 100);
    EXPECT_EQ(ws().Enviar().Protocolo(), nf.NFe().procNFe.nProt);
    EXPECT_EQ(Q(VerificarAutorizada(nf)), "");
    // The answer carried no receipt number.
    EXPECT_EQ(Salvos(), (QStringList{u"7-env-lot-soap.xml"_s, u"7-env-lot.xml"_s, u"7-pro-lot-soap.xml"_s,
                                     u"7-pro-lot.xml"_s}));
}

TEST_F(RecepcaoTest, EnvironmentOfTheDocumentMustBeTheConfiguredOne)
{
    NotaFiscal &nf = NovaNFCe();
    nf.NFe().Ide.tpAmb = taProducao;
    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"1"_s); }),
              u"Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
    EXPECT_TRUE(sefaz.Chamadas().empty());
    EXPECT_EQ(fis.Status(), stIdle);
}

TEST_F(RecepcaoTest, BatchOverTheSizeLimitIsNeverSent)
{
    NotaFiscal &nf = NovaNFCe();
    NFeFixtures::NFCeItens(nf.NFe(), 900);
    nf.NFe().Ide.tpAmb = taHomologacao;
    const QString erro = ErroDe([&] { fis.Enviar(u"1"_s); });
    EXPECT_TRUE(erro.startsWith(u"Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: "_s)) << Q(erro);
    EXPECT_TRUE(erro.endsWith(u" Kbytes"_s));
    EXPECT_TRUE(sefaz.Chamadas().empty());
    EXPECT_TRUE(Salvos().isEmpty());
}

// A zipped batch travels gzip-compressed in Base64 in nfeDadosMsgZip, with
// the ZIP action (no authority takes it here: the send is caught).
TEST_F(RecepcaoTest, ZippedBatchIsCompressedInBase64)
{
    NovaNFCe();
    QByteArray enviado;
    QString acao;
    fis.OnTransmit = [&](const QByteArray &dados, const QString &, const QString &soapAction, const QString &,
                         QByteArray &resposta, int &http, int &) {
        enviado = dados;
        acao = soapAction;
        http = 200;
        resposta = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
                   "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                   "<cStat>225</cStat><xMotivo>Rejeicao: Falha no Schema XML</xMotivo></retEnviNFe>"
                   "</nfeResultMsg></soap:Body></soap:Envelope>";
    };
    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"8"_s, false, false, true); }), u"Rejeicao: Falha no Schema XML");
    EXPECT_EQ(acao, u"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLoteZIP");
    const QByteArray abre = "<nfeDadosMsgZip xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">";
    const qsizetype i = enviado.indexOf(abre);
    const qsizetype f = enviado.indexOf("</nfeDadosMsgZip>");
    ASSERT_TRUE(i > 0 && f > i) << enviado.left(300).toStdString();
    const QByteArray lote = FisUtil::UnZip(QByteArray::fromBase64(enviado.mid(i + abre.size(), f - i - abre.size())));
    EXPECT_TRUE(lote.startsWith("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>8</idLote>"))
        << lote.left(100).toStdString();
    EXPECT_TRUE(lote.endsWith("</NFe></enviNFe>"));
}

TEST_F(RecepcaoTest, NothingToSendAndTooMany)
{
    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"1"_s); }), u"ERRO: Nenhuma NF-e adicionada ao Lote");
    for (int i = 0; i < 51; ++i)
        notas().Add();
    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"1"_s); }),
              u"ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
    EXPECT_TRUE(sefaz.Chamadas().empty());
}

// A document read from a file of its own: that file takes the authorised
// document, and it is also stored under its computed name.
TEST_F(RecepcaoTest, TheDocumentsOwnFileIsOverwrittenInPlace)
{
    NotaFiscal &nf = NovaNFCe();
    nf.GravarXML(u"minha-nota.xml"_s, pasta + u"/loja"_s);
    const QString proprio = pasta + u"/loja/minha-nota.xml"_s;
    ASSERT_EQ(nf.NomeArq(), proprio);

    ASSERT_TRUE(fis.Enviar(u"6"_s)) << Linhas(sefaz.Erros());
    EXPECT_TRUE(LerBytes(proprio).startsWith(kNfeProc.toLatin1()));
    EXPECT_EQ(nf.NomeArq(), nf.CalcularNomeArquivoCompleto());
    EXPECT_EQ(Q(VerificarAutorizada(nf)), "");
}

// GAP03a-3 (NT 2025.001, in production since 13/10/2025): a batch of one
// note asking the asynchronous answer is refused whole with 452; a batch of
// two still goes asynchronously, and the one note goes with the synchronous
// answer.
TEST_F(RecepcaoTest, GAP03a3_AOneNoteBatchAskingTheAsynchronousAnswerIsRefused452)
{
    sefaz.RegraGAP03a3 = true;
    NotaFiscal &so = NovaNFCe(1523);
    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"1"_s); }),
              u"Rejeição: Solicitada resposta assíncrona para Lote com somente 1 (uma) NF-e");
    EXPECT_EQ(ws().Enviar().cStat(), 452);
    EXPECT_EQ(sefaz.Contagem(u"NFeRetAutorizacao4"_s), 0);
    EXPECT_EQ(so.cStat(), 0);
    EXPECT_TRUE(NadaAutorizado());

    NotaFiscal &outra = NovaNFCe(1524);
    ASSERT_TRUE(fis.Enviar(u"2"_s)) << Linhas(sefaz.Erros());
    EXPECT_EQ(sefaz.Contagem(u"NFeRetAutorizacao4"_s), 1);
    EXPECT_EQ(so.cStat(), 100);
    EXPECT_EQ(outra.cStat(), 100);

    notas().Clear();
    NotaFiscal &sincrona = NovaNFCe(1525);
    ASSERT_TRUE(fis.Enviar(u"3"_s, false, true)) << Linhas(sefaz.Erros());
    EXPECT_EQ(sincrona.cStat(), 100);
    EXPECT_EQ(sefaz.Contagem(u"NFeRetAutorizacao4"_s), 1);
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
}

// What a synchronous send answers besides an authorisation: the note refused
// (its document carries the code and reason, as after a receipt query), a
// state that gives no synchronous answer (GAP03a-2, 776: the batch refused
// whole, the note untouched), and an answer lost after the authority
// authorised the note (a transport error; the authority holds the note).
TEST_F(RecepcaoTest, WhatASynchronousSendAnswersBesidesAnAuthorisation)
{
    NotaFiscal &recusada = NovaNFCe(1530);
    sefaz.DefinirResultado(Chave(recusada), 539, u"Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso"_s);
    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"1"_s, false, true); }),
              u"Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso");
    EXPECT_EQ(recusada.cStat(), 539);
    EXPECT_EQ(recusada.NFe().procNFe.xMotivo, u"Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso");
    EXPECT_FALSE(recusada.Confirmada());
    EXPECT_TRUE(recusada.NFe().procNFe.nProt.isEmpty());
    EXPECT_FALSE(recusada.XMLOriginal().contains(u"<nfeProc"_s));

    notas().Clear();
    sefaz.SemRespostaSincrona = true;
    NotaFiscal &semSincrona = NovaNFCe(1531);
    EXPECT_EQ(ErroDe([&] { fis.Enviar(u"2"_s, false, true); }),
              u"Rejeição: Solicitada resposta síncrona para UF que não disponibiliza este atendimento");
    EXPECT_EQ(ws().Enviar().cStat(), 776);
    EXPECT_EQ(semSincrona.cStat(), 0);
    EXPECT_TRUE(sefaz.Protocolo(semSincrona.NumID()).isEmpty());

    notas().Clear();
    sefaz.SemRespostaSincrona = false;
    sefaz.LotesSemResposta = 1;
    NotaFiscal &perdida = NovaNFCe(1532);
    const QString erro = ErroDe([&] { fis.Enviar(u"3"_s, false, true); });
    EXPECT_TRUE(erro.contains(u"Erro Interno: "_s)) << Q(erro);
    EXPECT_EQ(ws().Enviar().cStat(), 0);
    EXPECT_EQ(perdida.cStat(), 0);
    EXPECT_EQ(sefaz.Protocolo(perdida.NumID()).size(), 15);
    EXPECT_EQ(fis.Status(), stIdle);
    EXPECT_TRUE(NadaAutorizado());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
}
