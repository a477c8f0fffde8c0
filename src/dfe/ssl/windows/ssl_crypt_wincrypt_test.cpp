/*
 * Drives the certificate-store back-end through the TDFeSSL facade and, for its free routines,
 * directly. Fixture tests issue certificates in memory, import them into a temporary store, give
 * the facade a serial number and password, and then call getters that load on demand. Failures are
 * compared as exact message text taken by ErrorOf, so a changed wording breaks a test. The
 * selection window and the card are replaced by hooks, which the fixture clears after each test.
 * The last test works without the fixture, on PFX bytes and the OpenSSL back-end.
 */
#include "dfe/ssl/windows/ssl_crypt_wincrypt.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/ssl_crypt_openssl.h"
#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "platform/certstore/cert_selection.h"
#include "platform/certstore/digest.h"
#include "platform/certstore/pkcs12.h"
#include "testing/qstring_printer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>

#include <gtest/gtest.h>

using WinTest::ErrorOf;

namespace {

// Issues a certificate with just these five options set; the others keep the generator's defaults.
// `serial` is raw bytes, not hex text. A number can be given in `cn` after a colon, or through
// `cnpj` or `pessoa`, which go into the other names.
TestCertificados::Certificado Emitir(const QByteArray &serial, const std::string &cn, const std::string &cnpj = {},
                                     const std::string &pessoa = {}, const std::string &notAfter = {})
{
    TestCertificados::Opcoes o;
    o.serial = serial;
    o.cn = cn;
    o.outroNomeCNPJ = cnpj;
    o.outroNomePessoa = pessoa;
    o.notAfter = notAfter;
    return TestCertificados::Gerar(o);
}

// Expiry is reported in local time, so the expected value is converted the same way and the test
// holds in any time zone.
TDateTime Local(const QDateTime &utc)
{
    return FromQDateTime(utc.toLocalTime());
}

// `store` is declared before `ssl`, so `ssl` is destroyed first and the store still exists while
// the facade lets go of its certificate. Keep that order.
class WinCryptTest : public ::testing::Test {
protected:
    WinCryptTest() : store(WinTest::NomeDoTeste())
    {
        ssl.SetSSLCryptLib(cryWinCrypt);
    }
    ~WinCryptTest() override
    {
        // The hooks installed by tests capture locals by reference. Those locals are gone once the
        // test body returns, so both hooks must be emptied before anything can call them again.
        CertStore::DefinirSelecionador({});
        CertStore::DefinirProvedorDispositivo({});
    }

    WinTest::StoreTemporario store;
    TDFeSSL ssl;
};

} // namespace

// The settings window's list: one entry per certificate of "My", in store
// order, with serial, names, CNPJ (from the subject or the ICP-Brasil other
// names), expiry in local time and issuer; the key is not touched.
TEST_F(WinCryptTest, StoreListsItsCertificates)
{
    ssl.LerCertificadosStore();
    EXPECT_EQ(ssl.ListaCertificados().Count(), 0);  // a user with no certificates

    // The first serial byte, 8A, has its top bit set, so DER puts a 00 before it to keep the
    // integer positive and the text becomes "008A01". The serial 11 02 needs no such byte and
    // reads "1102".
    const auto a = Emitir(QByteArray("\x8A\x01", 2), "PADARIA SAO JOAO LTDA:11222333000181", {}, {},
                          "20301231235959Z");
    const auto b = Emitir(QByteArray("\x11\x02", 2), "MERCADO SEM NUMERO", "33444555000172");
    // The person's field starts with an eight-digit birth date, 01011980, followed by the
    // eleven-digit CPF, 12345678909. With no CNPJ present, CNPJ() is expected to return that CPF.
    const auto c = Emitir(QByteArray("\x22\x03", 2), "FULANO DE TAL", {}, "0101198012345678909");
    // Imported as 2203, 008A01, 1102 but expected as 008A01, 1102, 2203, so the list can't simply
    // follow the order of import.
    for (const auto *cert : {&c, &a, &b})
        store.Importar(*cert);

    ssl.LerCertificadosStore();
    TListaCertificados &lista = ssl.ListaCertificados();
    ASSERT_EQ(lista.Count(), 3);
    const struct {
        const char *serie, *razao, *cnpj;
        const TestCertificados::Certificado *cert;
    } esperado[] = {{"008A01", "PADARIA SAO JOAO LTDA", "11222333000181", &a},
                    {"1102", "MERCADO SEM NUMERO", "33444555000172", &b},
                    {"2203", "FULANO DE TAL", "12345678909", &c}};
    for (int i = 0; i < 3; ++i) {
        const TDadosCertificado &d = *lista.Objects(i);
        SCOPED_TRACE(esperado[i].serie);
        EXPECT_EQ(d.NumeroSerie, QLatin1String(esperado[i].serie));
        EXPECT_EQ(d.RazaoSocial(), QLatin1String(esperado[i].razao));
        EXPECT_EQ(d.CNPJ(), QLatin1String(esperado[i].cnpj));
        EXPECT_EQ(d.IssuerName(), u"C=BR, O=ICP-Teste, CN=AC Teste vnFiscor 0 RFB");
        EXPECT_EQ(d.Certificadora(), u"AC Teste vnFiscor 0");
        // The type depends on the key, which listing leaves alone. Loading with the right password
        // is what turns it into tpcA1, as LookupBySerialNumber shows.
        EXPECT_EQ(d.Tipo, tpcDesconhecido);
        EXPECT_EQ(d.DERBase64, QString::fromLatin1(esperado[i].cert->der.toBase64()));
        EXPECT_EQ(d.ThumbPrint, QString::fromLatin1(
                                    QCryptographicHash::hash(esperado[i].cert->der, QCryptographicHash::Sha1)
                                        .toHex()
                                        .toUpper()));
    }
    // With the value counted in days, as in Delphi's TDateTime, 1e-6 is about 0.09 s: rounding
    // passes, but an expiry one second off fails.
    EXPECT_NEAR(lista.Objects(0)->DataVenc.Value,
                Local(QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59), Qt::UTC)).Value, 1e-6);
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(WinCryptTest, LookupBySerialNumber)
{
    const auto a = Emitir(QByteArray("\x8A\x01", 2), "EMPRESA A LTDA:11222333000181");
    const auto b = Emitir(QByteArray("\x0B", 1), "EMPRESA B LTDA:33444555000172");
    store.Importar(a);
    store.Importar(b);

    // Spaces and lower case must not matter: this has to find the certificate listed as "008A01".
    ssl.SetNumeroSerie(QStringLiteral(" 00 8a 01 "));
    ssl.SetSenha(a.senha);
    // Nothing was loaded explicitly; asking for the CNPJ triggers the lookup and the load.
    EXPECT_EQ(ssl.CertCNPJ(), u"11222333000181");
    EXPECT_EQ(ssl.CertNumeroSerie(), u"008A01");
    EXPECT_EQ(ssl.CertTipo(), tpcA1);  // a PKCS#12 key is software
    EXPECT_EQ(ssl.DadosCertificado().DERBase64, QString::fromLatin1(a.der.toBase64()));

    // Only the exact text matches: the sign byte counts.
    for (const char *serie : {"8A01", "ABCDEF"}) {
        ssl.SetNumeroSerie(QLatin1String(serie));
        EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }),
                  QStringLiteral("Certificado Série: \"%1\", não encontrado!").arg(QLatin1String(serie)));
        // 008A01 was loaded just before, so this also checks that a failed lookup doesn't leave
        // the previous certificate in use.
        EXPECT_FALSE(ssl.CertificadoLido());
    }
    ssl.StoreName = QStringLiteral("../fora");
    // 0B does exist in the default store, so the error can come only from opening the store, not
    // from the search.
    ssl.SetNumeroSerie(QStringLiteral("0B"));
    EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }),
              u"TDFeWinCrypt. Erro ao abrir StoreName: ../fora Location: 2");
}

// The store file's key opens with the facade's password; a wrong one leaves
// the type unknown and signing fails with the provider's message.
TEST_F(WinCryptTest, StoreKeyNeedsThePassword)
{
    const auto a = Emitir(QByteArray("\x33", 1), "EMPRESA:11222333000181");
    store.Importar(a);
    ssl.SetNumeroSerie(QStringLiteral("33"));
    ssl.SetSenha("errada");
    // The subject data is public and needs no key, so it reads even under the wrong password.
    EXPECT_EQ(ssl.CertCNPJ(), u"11222333000181");
    EXPECT_EQ(ssl.CertTipo(), tpcDesconhecido);
    EXPECT_EQ(ErrorOf([&] { ssl.CalcHash(QByteArray("x"), dgstSHA1, outBinary, true); }),
              u"O recipiente da chave não pôde ser aberto , erro: $80090016");

    ssl.SetSenha(a.senha);
    const QByteArray data("<SignedInfo/>");
    const QByteArray sig = ssl.CalcHash(data, dgstSHA256, outBinary, true);
    // An RSA signature is as long as the modulus: 256 bytes for a 2048-bit key.
    ASSERT_EQ(sig.size(), 256);
    QByteArray copy = data;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    // Checked first against the issued DER itself, independently of the certificate the facade has
    // loaded.
    EXPECT_TRUE(CertStore::VerificarAssinatura(CertStore::TCertificadoX509::DeDER(a.der), "sha256", stream, sig));
    // The stream is not rewound between the two checks, so this passes only if one of the routines
    // puts the position back to the start.
    EXPECT_TRUE(ssl.SSLCryptClass().ValidarHash(stream, dgstSHA256, sig, true));
}

TEST_F(WinCryptTest, PfxImportMessages)
{
    const auto a = Emitir(QByteArray("\x44", 1), "EMPRESA:11222333000181");
    const struct {
        QByteArray pfx, senha;
        const char *msg;
    } cases[] = {
        {"não é PFX", a.senha, "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"},
        {a.pfx, "errada", "PFXDataToCertContextWinApi: Senha informada está errada"},
    };
    for (const auto &k : cases) {
        ssl.SetDadosPFX(k.pfx);
        ssl.SetSenha(k.senha);
        // The messages hold accented letters in UTF-8, which QLatin1String would garble.
        EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }), QString::fromUtf8(k.msg));
        EXPECT_FALSE(ssl.CertificadoLido());
    }
    ssl.SetDadosPFX(a.pfx);
    ssl.SetSenha(a.senha);
    EXPECT_EQ(ssl.CertNumeroSerie(), u"44");
    EXPECT_EQ(ssl.CertTipo(), tpcA1);
    // PFX bytes given are the ones handed on.
    EXPECT_EQ(ssl.SSLCryptClass().GetCertPFXData(), a.pfx);
    // While they are held, the store listed is theirs.
    ssl.LerCertificadosStore();
    // Nothing was imported into the temporary store, so the single entry can come only from the
    // PFX bytes.
    ASSERT_EQ(ssl.ListaCertificados().Count(), 1);
    EXPECT_EQ(ssl.ListaCertificados().Objects(0)->NumeroSerie, u"44");
}

TEST_F(WinCryptTest, DigestsByTheWindowsNames)
{
    const struct {
        TSSLDgst dgst;
        QCryptographicHash::Algorithm algo;
    } cases[] = {{dgstMD5, QCryptographicHash::Md5},
                 {dgstSHA, QCryptographicHash::Sha1},  // the old name is SHA-1 here
                 {dgstSHA1, QCryptographicHash::Sha1},
                 {dgstSHA256, QCryptographicHash::Sha256},
                 {dgstSHA512, QCryptographicHash::Sha512}};
    // 70000 bytes is more than 64 KiB (65536), so a reader with a buffer up to that size has to
    // carry the digest over several blocks.
    QByteArray data(70000, 'd');
    for (const auto &k : cases)
        EXPECT_EQ(ssl.CalcHash(data, k.dgst, outBinary), QCryptographicHash::hash(data, k.algo)) << k.dgst;
    // Two different refusals: RMD160 is turned down by the back-end under its own name, while MD2
    // fails with a provider error code.
    EXPECT_EQ(ErrorOf([&] { ssl.CalcHash(data, dgstRMD160); }), u"Digest dgstRMD160 não suportado em TDFeWinCrypt");
    EXPECT_EQ(ErrorOf([&] { ssl.CalcHash(data, dgstMD2); }),
              u"O Provedor de Criptografia não suporta o algoritmo: dgstMD2 , erro: $80090008");
    // Plain digests need no key, so they must not trigger a load.
    EXPECT_FALSE(ssl.CertificadoLido());
}

// A certificate from the store goes to a transport that needs PFX bytes as
// an export with its key, under the facade's password.
TEST_F(WinCryptTest, StoreCertificateExportsAsPfx)
{
    const auto a = Emitir(QByteArray("\x55", 1), "EMPRESA:11222333000181");
    store.Importar(a);
    ssl.SetNumeroSerie(QStringLiteral("55"));
    ssl.SetSenha(a.senha);
    const QByteArray pfx = ssl.SSLCryptClass().GetCertPFXData();
    CertStore::TConteudoPKCS12 c;
    ASSERT_TRUE(CertStore::LerPKCS12(pfx, a.senha, c));
    EXPECT_EQ(c.Certificado.DER(), a.der);
    EXPECT_TRUE(c.Chave.Confere(c.Certificado));

    // The export is kept until unload, yet this call must fail rather than return the earlier
    // bytes, so changing the password has to discard them.
    ssl.SetSenha("errada");
    EXPECT_EQ(ErrorOf([&] { ssl.SSLCryptClass().GetCertPFXData(); }), u"Certificado não permite Exportar Chave Privada.");
}

TEST_F(WinCryptTest, SelectionWindowPicksAndLoads)
{
    const auto a = Emitir(QByteArray("\x61", 1), "EMPRESA A:11222333000181");
    const auto b = Emitir(QByteArray("\x62", 1), "EMPRESA B:33444555000172");
    store.Importar(a);
    store.Importar(b);
    ssl.SetSenha(b.senha);

    CertStore::TPedidoSelecao visto;
    // The answer is an index into the offered certificates: 1 is the second, serial 62, and -1
    // means cancelled. The hook captures it by reference, so assigning it later changes the next
    // answer.
    int resposta = 1;
    CertStore::DefinirSelecionador([&](const CertStore::TPedidoSelecao &p) {
        visto = p;
        return resposta;
    });
    EXPECT_EQ(ssl.SelecionarCertificado(), u"62");
    EXPECT_EQ(visto.Titulo, u"Selecione um Certificado");
    EXPECT_EQ(visto.Texto, u"Selecione o Certificado que deseja utilizar:");
    EXPECT_EQ(visto.Certificados.size(), 2);
    EXPECT_TRUE(visto.OcultarEmissor && visto.OcultarFinalidade && visto.OcultarLocal);
    EXPECT_EQ(ssl.NumeroSerie(), u"62");
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertRazaoSocial(), u"EMPRESA B");

    resposta = -1;
    EXPECT_EQ(ssl.SelecionarCertificado(), QString());
    // Cancelling also drops the certificate loaded by the first selection.
    EXPECT_FALSE(ssl.CertificadoLido());
}

// A key on a card: its PIN is the facade's password. A wrong PIN raises the
// card's message once and empties the password, so the next load does not
// try it again; the right one is set once per process and cleared on unload.
TEST_F(WinCryptTest, HardwareKeyPin)
{
    const auto a = Emitir(QByteArray("\x71", 1), "EMPRESA A3:11222333000181");
    store.Importar(a);
    CertStore::TConteudoPKCS12 conteudo;
    ASSERT_TRUE(CertStore::LerPKCS12(a.pfx, a.senha, conteudo));
    // The card wraps the key taken from the PFX but has its own PIN, "1234", unrelated to the
    // file's password. The test shares ownership so that it can inspect the recorded PINs after
    // the unload.
    auto cartao = std::make_shared<WinTest::CartaoTeste>(conteudo.Chave, "1234");
    CertStore::DefinirProvedorDispositivo([&](const CertStore::TContextoCertificado &ctx) -> CertStore::TProvedorPtr {
        return ctx.Certificado().TextoNumeroSerie() == QLatin1String("71") ? cartao : nullptr;
    });

    ssl.SetNumeroSerie(QStringLiteral("71"));
    ssl.SetSenha("9999");
    EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }),
              u"O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    EXPECT_TRUE(ssl.Senha().isEmpty());
    // One entry means that loading stopped at the refused signature PIN and did not go on to the
    // key-exchange PIN, which would have used up another attempt.
    ASSERT_EQ(cartao->Pins.size(), 1u);
    EXPECT_EQ(cartao->Pins[0].first, CertStore::TProvedorChave::pinAssinatura);

    ssl.CarregarCertificado();  // no PIN to try
    EXPECT_EQ(ssl.CertTipo(), tpcA3);
    EXPECT_EQ(cartao->Pins.size(), 1u);

    ssl.SetSenha("1234");
    ssl.CarregarCertificado();
    // One refused PIN from before plus two accepted now, signature and then key exchange, makes
    // three.
    ASSERT_EQ(cartao->Pins.size(), 3u);
    EXPECT_EQ(cartao->Pins[2].first, CertStore::TProvedorChave::pinTrocaDeChave);
    EXPECT_TRUE(TDFeWinCrypt::CertificadosA3ComPin().contains(u"71,"));
    ssl.DescarregarCertificado();
    // The list is static and outlives the facade, so unloading has to take the serial out.
    EXPECT_FALSE(TDFeWinCrypt::CertificadosA3ComPin().contains(u"71,"));
    ASSERT_GE(cartao->Pins.size(), 4u);
    EXPECT_TRUE(cartao->Pins.back().second.isEmpty());  // the PIN is cleared

    // A blocked card, and a CNG card that is told the PIN as a smart-card property.
    cartao->Status = 0x8010006C;
    // The unload above took 71 off the list of set PINs, so this load presents a PIN again and
    // meets the new status.
    ssl.SetSenha("0000");
    EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }),
              u"O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido");
    WinTest::CartaoTeste cng(conteudo.Chave, "1234", CertStore::TProvedorChave::apiCNG);
    cng.Status = 0x80100001;
    EXPECT_NO_THROW(DefinirPinChave(cng, "x", false));  // other codes pass after loading
    // Same card and same code as the line before; only `reportarOutros` decides between silence
    // and an exception.
    EXPECT_EQ(ErrorOf([&] { DefinirPinChave(cng, "x", true); }), u"Falha ao Definir PIN do Certificado. Erro: 80100001");
    EXPECT_EQ(cng.Pins.back().first, CertStore::TProvedorChave::pinSmartCard);
}

TEST(WinCryptRoutines, ProviderMessagesAndOpenSSLContext)
{
    EXPECT_EQ(MsgErroGetCryptProvider(0x80090019),
              u"Provedor de Criptografia não encontrado. Verifique a configuração do Certificado");
    EXPECT_EQ(MsgErroGetCryptProvider(0x8009001A),
              u"Estrutura de Chave obtida no Provedor de Criptografia está corrompida");
    // A code without a text of its own falls back to the general message, which ends with the code
    // in hex.
    EXPECT_EQ(MsgErroGetCryptProvider(0x80091234), u"Falha em obter Provedor de Criptografia do Certificado. Erro: 80091234");

    // A Windows transport asks the OpenSSL back-end for a context.
    const auto a = TestCertificados::Gerar();
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetDadosPFX(a.pfx);
    ssl.SetSenha(a.senha);
    // The pointer is borrowed: the facade's back-end keeps the context, so it must not be deleted
    // here or used after an unload. Coming through `void *`, it has to be cast back to exactly
    // this type.
    auto *ctx = static_cast<CertStore::TContextoCertificado *>(ssl.CertContextWinApi());
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->Certificado().DER(), a.der);
    uint32_t tipo = 0;
    QString provedor, recipiente;
    // The empty secret is enough here: the context made from the PFX bytes already reaches its
    // key, and the next line finds the provider attached.
    GetProviderInfo(*ctx, QByteArray(), tipo, provedor, recipiente);
    EXPECT_TRUE(ctx->Provedor() && !ctx->Provedor()->Chave().Nula());
    EXPECT_EQ(ssl.CertContextWinApi(), ctx);  // kept until unload
}
