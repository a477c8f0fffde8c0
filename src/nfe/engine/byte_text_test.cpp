// Accented text on its whole way: generated, signed, sent, stored, read
// back. Guards the one byte-text convention between the engine's parts: the
// UTF-8 bytes 0x80-0x9F (second byte of "Ç", "Ó", "É", "—") once went
// through two different mappings and were encoded twice.
#include "nfe/engine/nfe_recepcao.h"

#include "nfe/engine/web_services_test_support.h"
#include "testing/qstring_printer.h"

using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

class ByteTextTest : public WebServicesTest {
protected:
    ByteTextTest() { fis.Configuracoes().Geral().RetirarAcentos = false; }

    NotaFiscal &Nova(const QString &xNome, const QString &xProd)
    {
        NotaFiscal &nf = NovaNFCe();
        nf.NFe().Emit.xNome = xNome;
        nf.NFe().Det.Items(1)->Prod.xProd = xProd;  // the first item's is fixed in testing
        return nf;
    }

    // The stored document holds the texts' UTF-8, its signature verifies
    // and it reads back to the same texts and bytes.
    void VerificarArquivo(const QString &arquivo, const QString &xNome, const QString &xProd)
    {
        const QByteArray bytes = LerBytes(arquivo);
        EXPECT_TRUE(bytes.contains((u"<xNome>"_s + xNome + u"</xNome>"_s).toUtf8()))
            << bytes.mid(bytes.indexOf("<emit>"), 120).toStdString();
        EXPECT_TRUE(bytes.contains((u"<xProd>"_s + xProd + u"</xProd>"_s).toUtf8()));
        EXPECT_EQ(Q(Verificar(arquivo, u"infNFe"_s, cert.caPem)), "");

        notas().Clear();
        ASSERT_TRUE(notas().LoadFromFile(arquivo));
        const TNFe &lida = notas().Items(0).NFe();
        EXPECT_EQ(lida.Emit.xNome, xNome);
        EXPECT_EQ(lida.Det.Items(1)->Prod.xProd, xProd);
        QByteArray stream;
        ASSERT_TRUE(notas().Items(0).GravarStream(stream));
        EXPECT_EQ(stream, bytes);
    }
};

} // namespace

// "—" lies outside the schema's range: signed and stored only. An NF-e, so
// that the document kept is the signer's output (an NFC-e is written again
// with its QR Code).
TEST_F(ByteTextTest, AccentedDocumentIsSignedStoredAndReadBackAsUTF8)
{
    const QString texto = u"AÇÃO ÓTIMA — É"_s;
    NotaFiscal &nf = Nova(texto, texto);
    nf.NFe().Ide.modelo = 55;
    nf.Assinar();
    VerificarArquivo(nf.CalcularNomeArquivoCompleto(), texto, texto);
}

// Through the batch, the authority (schema and signature checked there) and
// the authorised document stored with its protocol.
TEST_F(ByteTextTest, AccentedDocumentIsSentAndStoredAuthorisedAsUTF8)
{
    const QString texto = u"AÇÃO ÓTIMA É"_s;
    NotaFiscal &nf = Nova(texto, texto);
    ASSERT_TRUE(fis.Enviar(u"1"_s, false, true)) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(nf.cStat(), 100);
    EXPECT_TRUE(LerBytes(Docs() + u"/1-env-lot.xml"_s).contains((u"<xNome>"_s + texto + u"</xNome>"_s).toUtf8()));

    const QString arquivo = nf.CalcularNomeArquivoCompleto();
    EXPECT_EQ(Q(ValidarArquivo(arquivo, u"procNFe_v4.00.xsd"_s)), "");
    VerificarArquivo(arquivo, texto, texto);
}
