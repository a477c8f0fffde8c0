/*
 * Checks the CAPICOM back-end through the facade, with generated certificates and a temporary
 * store. The tests cover the ways a certificate can arrive: by serial number, from a PFX file, as
 * PFX bytes alone and through the selection window. Where the two certificate contexts matter, the
 * fixture reaches behind the facade to the back-end object itself.
 */
#include "dfe/ssl/windows/ssl_crypt_capicom.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "platform/certstore/cert_selection.h"
#include "testing/qstring_printer.h"

#include <QFile>

#include <gtest/gtest.h>

using WinTest::ErrorOf;

namespace {

class CapicomTest : public ::testing::Test {
protected:
    CapicomTest() : store(WinTest::NomeDoTeste())
    {
        ssl.SetSSLCryptLib(cryCapicom);
    }
    // The selector is set for the whole process, and one test installs a lambda that captures its
    // own local variable. Clearing it here keeps that lambda from outliving the test.
    ~CapicomTest() override { CertStore::DefinirSelecionador({}); }

    // The cast is valid only because the constructor chose cryCapicom; a test that switches the
    // library must not call this.
    TDFeCapicom &Capicom() { return static_cast<TDFeCapicom &>(ssl.SSLCryptClass()); }

    // Declared before the facade, so it is destroyed after it and the store still exists while the
    // facade unloads its certificate.
    WinTest::StoreTemporario store;
    TDFeSSL ssl;
};

} // namespace

// By serial number the certificate is found twice, through the Windows
// search and the CAPICOM store; its data come from the CAPICOM object, which
// fills neither the thumbprint nor the DER.
TEST_F(CapicomTest, LoadsFromTheStoreBySerial)
{
    TestCertificados::Opcoes o;
    // The first byte has its high bit set, so the DER integer needs a leading zero byte. That is
    // why the serial reads "008C01" below and not "8C01".
    o.serial = QByteArray("\x8C\x01", 2);
    // A name without a number leaves the CNPJ empty after the subject is read, which forces the
    // search in the extensions.
    o.cn = "EMPRESA SEM NUMERO LTDA";
    o.outroNomeCNPJ = "11222333000181";
    const auto a = TestCertificados::Gerar(o);
    store.Importar(a);
    ssl.SetNumeroSerie(QStringLiteral("008C01"));
    ssl.SetSenha(a.senha);

    EXPECT_EQ(ssl.CertCNPJ(), u"11222333000181");  // read from the formatted extension
    EXPECT_EQ(ssl.CertRazaoSocial(), u"EMPRESA SEM NUMERO LTDA");
    EXPECT_EQ(ssl.CertCertificadora(), u"AC Teste vnFiscor 0");
    EXPECT_EQ(ssl.CertTipo(), tpcA1);
    EXPECT_TRUE(ssl.DadosCertificado().ThumbPrint.isEmpty());
    EXPECT_TRUE(ssl.DadosCertificado().DERBase64.isEmpty());
    ASSERT_TRUE(Capicom().Certificado());
    ASSERT_TRUE(Capicom().CertStoreMem());
    EXPECT_EQ(Capicom().CertStoreMem()->Nome(), u"FisStore");
    EXPECT_EQ(Capicom().CertStoreMem()->Certificados().size(), 1);
    // This context belongs to the inherited back-end, so the check shows that both loads took
    // place.
    EXPECT_NE(ssl.CertContextWinApi(), nullptr);

    ssl.DescarregarCertificado();
    EXPECT_FALSE(Capicom().Certificado());
    EXPECT_FALSE(Capicom().CertStoreMem());

    // Missing from the store the Windows search looks in: its message.
    ssl.SetNumeroSerie(QStringLiteral("FF"));
    EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }), u"Certificado Série: \"FF\", não encontrado!");
}

TEST_F(CapicomTest, PfxFileLoadsButPfxBytesAloneDoNot)
{
    const auto a = TestCertificados::Gerar();
    const QString arquivo = store.Pasta() + QStringLiteral("/empresa.pfx");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(a.pfx);
    f.close();

    ssl.SetArquivoPFX(arquivo);
    ssl.SetSenha(a.senha);
    EXPECT_EQ(ssl.CertCNPJ(), u"11222333000181");
    EXPECT_EQ(ssl.CertNumeroSerie(), u"01002A00FF");

    // The Windows load accepts these bytes, but nothing fills the CAPICOM context, so reading the
    // certificate data raises.
    ssl.SetDadosPFX(a.pfx);
    EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }), u"Certificado Digital não Carregado!");
}

TEST_F(CapicomTest, SelectionWindowOfCapicom)
{
    const auto a = TestCertificados::Gerar();
    store.Importar(a);
    ssl.SetSenha(a.senha);
    CertStore::TPedidoSelecao visto;
    // Stands in for the window: it keeps a copy of the request for the checks below and picks the
    // first certificate.
    CertStore::DefinirSelecionador([&](const CertStore::TPedidoSelecao &p) {
        visto = p;
        return 0;
    });
    EXPECT_EQ(ssl.SelecionarCertificado(), u"01002A00FF");
    EXPECT_EQ(visto.Titulo, u"Certificado(s) Digital(is) disponível(is)");
    EXPECT_EQ(visto.Texto, u"Selecione o Certificado Digital para uso no aplicativo");
    EXPECT_FALSE(visto.OcultarEmissor);
    EXPECT_TRUE(ssl.CertificadoLido());
}
