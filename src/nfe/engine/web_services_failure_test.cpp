// Transport failures of a send: an authority nobody answers for, one too
// slow for the time-out and one answering an HTTP error. Each is a clear
// error, the component ends idle and nothing is stored as authorised.
#include "nfe/engine/nfe_recepcao.h"

#include "nfe/engine/web_services_test_support.h"
#include "testing/qstring_printer.h"

#include <QElapsedTimer>

using namespace pcnConversao;
using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

class FalhasTest : public WebServicesTest {};

} // namespace

TEST_F(FalhasTest, EachTransportFailureIsAClearError)
{
    struct Caso {
        const char *nome;
        std::function<void(TAutoridadeLocal &, TFisNFe &)> preparar;
        QString trecho;  // what the message says of the cause
        QString inicio;  // its first line: what failed in Portuguese, else the codes
    } casos[] = {
        {"unreachable", [](TAutoridadeLocal &s, TFisNFe &) { s.Parar(); }, u"Couldn't connect to server"_s,
         u"\r\nConexão recusada: o servidor não atende"_s},
        {"time-out",
         [](TAutoridadeLocal &s, TFisNFe &f) {
             s.AtrasoMs = 800;
             f.Configuracoes().WebServices().SetTimeOut(300);
         },
         u"timed out"_s, u"\r\nTempo esgotado: "_s},
        {"HTTP error", [](TAutoridadeLocal &s, TFisNFe &) { s.StatusHttp = 500; }, u"Erro HTTP: 500"_s,
         u"\r\nErro Interno: 0\r\nErro HTTP: 500"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh authority and document for each case.
        TAutoridadeLocal autoridade(cert.caPem);
        autoridade.Configurar(fis, pasta, u"SP"_s);
        notas().Clear();
        NotaFiscal &nf = NovaNFCe();
        c.preparar(autoridade, fis);

        QElapsedTimer relogio;
        relogio.start();
        const QString erro = ErroDe([&] { fis.Enviar(u"1"_s); });
        EXPECT_LT(relogio.elapsed(), 4000);
        EXPECT_TRUE(erro.startsWith(c.inicio)) << Q(erro);
        EXPECT_TRUE(erro.contains(u"Erro Interno: "_s)) << Q(erro);
        EXPECT_TRUE(erro.contains(c.trecho)) << Q(erro);
        EXPECT_TRUE(erro.contains(u"URL: "_s + autoridade.UrlBase() + u"/nfce/ws/NFeAutorizacao4.asmx"_s)) << Q(erro);

        EXPECT_EQ(fis.Status(), stIdle);
        EXPECT_EQ(nf.cStat(), 0);
        EXPECT_FALSE(nf.XMLOriginal().contains(u"<nfeProc"_s));
        EXPECT_TRUE(ws().Enviar().Recibo().isEmpty());
        // The request was saved, no answer was.
        EXPECT_TRUE(Salvos().contains(u"1-env-lot.xml"_s));
        EXPECT_FALSE(Salvos().contains(u"1-rec.xml"_s));
        for (const QString &n : Arquivos(pasta + u"/nfe"_s))
            EXPECT_FALSE(LerBytes(pasta + u"/nfe/"_s + n).contains("<nfeProc")) << Q(n);
        fis.Configuracoes().WebServices().SetTimeOut(5000);
    }
}
