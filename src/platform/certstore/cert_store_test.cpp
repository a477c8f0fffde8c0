/*
 * Checks the certificate layer from end to end with certificates generated on the spot. The
 * StoreTest cases work on disk: a fixture points the user location at a fresh folder, PFX data
 * goes in through Importar or is written by hand, and a newly opened store must list it and open
 * its key. The other cases need no store folder and cover in-memory PFX import, reading of X.509
 * fields, and digests with signatures. Refusals are compared by error code, through a helper that
 * turns an ECertStore into its number.
 */
#include "platform/certstore/cert_store.h"

#include "dfe/ssl/ssl_test_certificates.h"
#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/digest.h"
#include "platform/certstore/pkcs12.h"
#include "testing/qstring_printer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace CertStore;

// The folder is emptied before it is made again, so that files left by an earlier run cannot show
// up as certificates in this one.
QString PastaTeste(const QString &nome)
{
    const QString pasta = QStringLiteral(VNF_TEST_TMP "/certstore/") + nome;
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    return pasta;
}

// Gives kSemErro when `f` raises nothing, so a missing refusal shows as a mismatch of codes. An
// exception of another type is not caught here and fails the test.
uint32_t CodigoDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ECertStore &e) {
        return e.Codigo();
    }
    return kSemErro;
}

TestCertificados::Certificado Emitir(const QByteArray &serial, const std::string &cn)
{
    TestCertificados::Opcoes o;
    o.serial = serial;
    o.cn = cn;
    return TestCertificados::Gerar(o);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name becomes the folder name, so the tests of this fixture do not share
        // files.
        pasta = PastaTeste(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        DefinirPastaStores(slUsuario, pasta);
    }
    // The folder setting lives outside the fixture object, so it has to be undone here; this runs
    // after a failed assertion too.
    void TearDown() override { DefinirPastaStores(slUsuario, QString()); }
    QString pasta;
};

} // namespace

// The header's example: a PFX imported into "My" is listed again, without
// its password, when the store is opened anew; its key opens with it.
TEST_F(StoreTest, ImportedCertificateIsListedAndItsKeyOpens)
{
    // The first serial byte, 8A, has its top bit set, so DER puts a 00 before it to keep the
    // integer positive. The bytes 8A 01 therefore give the text 008A01, which is also the file
    // name expected below, and a search for 8A01 finds nothing.
    const auto c = Emitir(QByteArray("\x8A\x01", 2), "EMPRESA UM LTDA:11222333000181");
    TStorePtr my = TStoreCertificados::AbrirSistema(QStringLiteral("My"), slUsuario);
    EXPECT_TRUE(my->Certificados().isEmpty());
    my->Importar(c.pfx, c.senha);

    const QString arquivo = pasta + QStringLiteral("/My/008A01.pfx");
    ASSERT_TRUE(QFile::exists(arquivo));
    // The file holds a private key, so neither the group nor other users may have the read bit.
    EXPECT_EQ(QFileInfo(arquivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A second store object has to find the certificate through the folder, which shows that the
    // import reached the disk and not just the first object's list.
    TStorePtr again = TStoreCertificados::AbrirSistema(QStringLiteral("My"), slUsuario);
    ASSERT_EQ(again->Certificados().size(), 1);
    TContextoPtr ctx = again->BuscarPorSerie(QStringLiteral("008A01"));
    ASSERT_TRUE(ctx);
    // The serial keeps the DER integer's sign byte, as the stores show it.
    EXPECT_EQ(ctx->Certificado().TextoNumeroSerie(), u"008A01");
    EXPECT_EQ(ctx->Certificado().DER(), c.der);
    EXPECT_EQ(ctx->Certificado().NomeComum(), u"EMPRESA UM LTDA:11222333000181");
    EXPECT_FALSE(again->BuscarPorSerie(QStringLiteral("8A01")));

    // A wrong password at this point is reported as a missing key, not as kErroSenha as in an
    // import, and the failed attempt must leave no provider behind in the context.
    EXPECT_EQ(CodigoDe([&] { ctx->AdquirirChave("errada"); }), kErroChaveAusente);
    EXPECT_FALSE(ctx->Provedor());
    TProvedorPtr p = ctx->AdquirirChave(c.senha);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->Chave().Confere(ctx->Certificado()));
    uint32_t flags = 0;
    ASSERT_TRUE(p->TipoImplementacao(flags));
    EXPECT_EQ(flags & kImplHardware, 0u);  // a PKCS#12 key is never a hardware key
    // Kept: the next call needs no password.
    EXPECT_EQ(ctx->AdquirirChave(QByteArray()), p);
}

TEST_F(StoreTest, ImportRefusals)
{
    const auto c = Emitir(QByteArray("\x01", 1), "EMPRESA:11222333000181");
    TStorePtr my = TStoreCertificados::AbrirSistema(QStringLiteral("My"), slUsuario);
    // Each row is tried on both import paths, the store on disk and the one in memory, which must
    // agree on the code. The bad data comes with the right password and the good data with bad
    // ones, so one cause is tested at a time.
    const struct {
        const char *what;
        QByteArray pfx, senha;
        uint32_t codigo;
    } cases[] = {{"not PKCS#12", "isto não é PFX", c.senha, kErroPFXInvalido},
                 {"wrong password", c.pfx, "errada", kErroSenha},
                 {"empty password", c.pfx, "", kErroSenha}};
    for (const auto &k : cases) {
        EXPECT_EQ(CodigoDe([&] { my->Importar(k.pfx, k.senha); }), k.codigo) << k.what;
        EXPECT_EQ(CodigoDe([&] { TStoreCertificados::ImportarPFX(k.pfx, k.senha); }), k.codigo) << k.what;
        EXPECT_EQ(UltimoErro(), k.codigo);
    }
    // A refused import must leave no trace: not even the store's folder may have been created.
    EXPECT_FALSE(QDir(pasta + QStringLiteral("/My")).exists());
    // A memory store keeps no files.
    EXPECT_EQ(CodigoDe([&] { TStoreCertificados::Memoria()->Importar(c.pfx, c.senha); }), kErroArquivo);
}

TEST_F(StoreTest, StoreNamesAndFolders)
{
    // A store name becomes a folder name, so an empty or blank one, the parent folder and both
    // kinds of path separator have to be refused.
    for (const char *bad : {"", "..", "a/b", "..\\x", " "})
        EXPECT_EQ(CodigoDe([&] { TStoreCertificados::AbrirSistema(QString::fromLatin1(bad), slUsuario); }),
                  kErroNomeStore)
            << bad;
    // Each name is a folder of its own; the machine's stores are apart.
    const auto c = Emitir(QByteArray("\x02", 1), "EMPRESA:11222333000181");
    TStoreCertificados::AbrirSistema(QStringLiteral("Outra"), slUsuario)->Importar(c.pfx, c.senha);
    EXPECT_TRUE(TStoreCertificados::AbrirSistema(QStringLiteral("My"), slUsuario)->Certificados().isEmpty());
    // This folder lies beside the user one, not inside it, so that a store named "Outra" exists
    // for the user and not for the machine.
    const QString maquina = PastaTeste(QStringLiteral("maquina"));
    DefinirPastaStores(slMaquina, maquina);
    EXPECT_TRUE(TStoreCertificados::AbrirSistema(QStringLiteral("Outra"), slMaquina)->Certificados().isEmpty());
    // TearDown resets the user location alone, so the machine location has to be put back here or
    // later tests would inherit it.
    DefinirPastaStores(slMaquina, QString());
    EXPECT_EQ(PastaStores(slMaquina), u"/var/lib/vnfiscor/certstore");
    // A file where the folder should be cannot be read as a store.
    QFile f(pasta + QStringLiteral("/Arquivo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(CodigoDe([&] { TStoreCertificados::AbrirSistema(QStringLiteral("Arquivo"), slUsuario); }), kErroArquivo);
}

// Files put into the folder by hand are listed when their certificates can
// be read without the password; the others are skipped.
TEST_F(StoreTest, FilesPutByHand)
{
    const auto fechado = Emitir(QByteArray("\x03", 1), "FECHADO:11222333000181");
    const auto aberto = Emitir(QByteArray("\x04", 1), "ABERTO:11222333000181");
    TConteudoPKCS12 conteudo;
    // The generated PFX is opened with its password so that its key and certificate can be written
    // again with the certificate left unencrypted; the key stays protected.
    ASSERT_TRUE(LerPKCS12(aberto.pfx, aberto.senha, conteudo));
    QDir().mkpath(pasta + QStringLiteral("/My"));
    // Of the three files just b_aberto.p12 may be listed, which also shows that the .p12 ending is
    // accepted and that a file that is no PKCS#12 data does not stop the listing.
    for (const auto &[nome, dados] : {std::pair{"a_fechado.pfx", fechado.pfx},
                                      std::pair{"b_aberto.p12", GravarPKCS12(conteudo, aberto.senha, true)},
                                      std::pair{"c_lixo.pfx", QByteArray("lixo")}}) {
        QFile f(pasta + QStringLiteral("/My/") + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    TStorePtr my = TStoreCertificados::AbrirSistema(QStringLiteral("My"), slUsuario);
    ASSERT_EQ(my->Certificados().size(), 1);
    EXPECT_EQ(my->Certificados().at(0)->Certificado().TextoNumeroSerie(), u"04");
    EXPECT_TRUE(my->Certificados().at(0)->AdquirirChave(aberto.senha));
}

TEST(CertStorePfx, MemoryImportHoldsTheKeyCertificateFirst)
{
    TestCertificados::Opcoes o;
    o.ac = 2;
    const auto c = TestCertificados::Gerar(o);
    // PFX data with the issuing CA inside.
    TConteudoPKCS12 conteudo;
    ASSERT_TRUE(LerPKCS12(c.pfx, c.senha, conteudo));
    QFile caPem(c.caPem);
    ASSERT_TRUE(caPem.open(QIODevice::ReadOnly));
    const QByteArray pem = caPem.readAll();
    // Cuts out the base64 text between the first line and the END mark. With the line break at 27
    // and the mark at 1000, it starts at 28 and takes 1000 - 27 - 1 = 972 characters. The line
    // breaks inside may stay, as fromBase64 skips them.
    const QByteArray b64 = pem.mid(pem.indexOf('\n') + 1, pem.indexOf("-----END") - pem.indexOf('\n') - 1);
    const TCertificadoX509 ca = TCertificadoX509::DeDER(QByteArray::fromBase64(b64));
    ASSERT_FALSE(ca.Nulo());
    conteudo.Cadeia = {ca};
    const QByteArray comCadeia = GravarPKCS12(conteudo, "outra", false);

    TStorePtr store = TStoreCertificados::ImportarPFX(comCadeia, "outra");
    ASSERT_EQ(store->Certificados().size(), 2);
    TContextoPtr titular = store->Certificados().at(0);
    EXPECT_EQ(titular->Certificado().DER(), c.der);
    // The import already had the password, so the holder's key is there without one. The CA
    // certificate that came along has no key, and even the right password does not give it one.
    EXPECT_TRUE(titular->AdquirirChave(QByteArray()));
    EXPECT_EQ(CodigoDe([&] { store->Certificados().at(1)->AdquirirChave("outra"); }), kErroChaveAusente);
    const QList<TCertificadoX509> cadeia = titular->CadeiaOrdenada();
    ASSERT_EQ(cadeia.size(), 2);
    EXPECT_TRUE(cadeia.at(1) == ca);
    EXPECT_TRUE(ca.AutoridadeCertificadora());
}

TEST(CertStoreX509, NamesExtensionsAndValidity)
{
    TestCertificados::Opcoes o;
    o.cn = "PESSOA SEM CNPJ";
    o.outroNomeCNPJ = "11222333000181";
    o.outroNomePessoa = "0101198012345678909";
    o.notAfter = "20351231235959Z";
    const auto c = TestCertificados::Gerar(o);
    const TCertificadoX509 cert = TCertificadoX509::DeDER(c.der);
    ASSERT_FALSE(cert.Nulo());
    EXPECT_EQ(cert.Assunto(), u"C=BR, O=ICP-Teste, CN=PESSOA SEM CNPJ");
    EXPECT_EQ(cert.Emissor(), u"C=BR, O=ICP-Teste, CN=AC Teste vnFiscor 0 RFB");
    EXPECT_EQ(cert.NomeComumEmissor(), u"AC Teste vnFiscor 0 RFB");
    EXPECT_EQ(cert.ValidoAte(), QDateTime(QDate(2035, 12, 31), QTime(23, 59, 59), Qt::UTC));
    // Starts as true so that the check proves the call wrote it. The end date is held with a
    // four-digit year, the GeneralizedTime form, hence not UTCTime.
    bool utc = true;
    EXPECT_EQ(cert.TextoValidoAte(&utc), "20351231235959Z");
    EXPECT_FALSE(utc);
    EXPECT_EQ(cert.Finalidades(), QStringList({"TLS Web Client Authentication", "E-mail Protection"}));

    bool achou = false;
    const QList<TOutroNome> nomes = cert.OutrosNomes(&achou);
    ASSERT_TRUE(achou);
    ASSERT_EQ(nomes.size(), 2);
    EXPECT_EQ(nomes.at(0).Oid, "2.16.76.1.3.1");
    EXPECT_EQ(nomes.at(1).Oid, "2.16.76.1.3.3");
    // The value keeps its DER header: 04 is the octet string tag and 0E the length, 14, of the
    // digits that follow. The formatted extension below shows the same 16 bytes in hexadecimal,
    // where 31 is the digit 1.
    EXPECT_EQ(nomes.at(1).ValorDER, QByteArray("\x04\x0E", 2) + "11222333000181");
    QString formatada;
    for (int i = 0; i < cert.QuantidadeExtensoes(); ++i)
        if (cert.OidExtensao(i) == "2.5.29.17")
            formatada = cert.ExtensaoFormatada(i);
    EXPECT_TRUE(formatada.contains(QStringLiteral("2.16.76.1.3.3=04 0e 31 31 32 32 32 33 33 33 30 30 30 31 38 31")))
        << formatada.toStdString();

    // Bytes that do not decode give a null certificate instead of an exception.
    EXPECT_TRUE(TCertificadoX509::DeDER(QByteArray("não é DER")).Nulo());
}

TEST(CertStoreDigest, DigestsAndSignatures)
{
    const auto c = TestCertificados::Gerar();
    TConteudoPKCS12 conteudo;
    ASSERT_TRUE(LerPKCS12(c.pfx, c.senha, conteudo));
    // A failed read empties `conteudo`, which is why the good read is repeated before the key is
    // used.
    EXPECT_FALSE(LerPKCS12(c.pfx, "errada", conteudo));
    ASSERT_TRUE(LerPKCS12(c.pfx, c.senha, conteudo));
    EXPECT_EQ(Resumo("sha1", QByteArray("abc")).toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Resumo("rmd160", QByteArray("abc")).toHex(), "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc");
    EXPECT_FALSE(DigestDisponivel("md2"));
    EXPECT_EQ(CodigoDe([] { Resumo("md2", QByteArray("abc")); }), kErroAlgoritmo);

    // 70000 bytes are read as 32768 + 32768 + 4464, so the signature passes through two full
    // blocks and a partial one.
    QByteArray dados(70000, 'x');  // more than one read block
    const QByteArray sig = AssinarResumo(conteudo.Chave, "sha256", dados);
    // An RSA signature is as long as the key's modulus: 256 bytes for 2048 bits.
    EXPECT_EQ(sig.size(), 256);
    QByteArray copia = dados;
    QBuffer stream(&copia);
    stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(VerificarAssinatura(conteudo.Certificado, "sha256", stream, sig));
    // The same stream is used again without rewinding, since verification seeks to the start
    // itself. Another digest makes the signature invalid, which is a plain false and not an error.
    EXPECT_FALSE(VerificarAssinatura(conteudo.Certificado, "sha1", stream, sig));
    EXPECT_EQ(CodigoDe([&] { AssinarResumo(TChavePrivada(), "sha256", dados); }), kErroChaveAusente);
}
