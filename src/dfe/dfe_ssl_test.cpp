#include "dfe/dfe_ssl.h"

#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_xmlsign.h"
#include "dfe/dfe_test_support.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/dfe_exception_test_support.h"
#include "fiscal/xml/signature_template.h"
#include "testing/qstring_printer.h"
#include "testing/error_of.h"
#include "testing/temp_dir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace dfetest;

namespace {

using dfetest::ErrorOf;

// Asks for a folder under ssl/ for each name, so the files of one test do not mix with those of
// another.
QString SslDir(const QString &name) { return vnftest::TempDir(QStringLiteral("ssl/") + name); }

} // namespace

// A facade with no back-end chosen must refuse each operation with a text that names the base
// class or the missing input. The rows run on one facade, and what a row sets stays set for the
// rows after it.
TEST(DFeSSL, FreshFacadeRefusesNamingTheBaseClasses)
{
    TDFeSSL ssl;
    const QString schema = SslDir(QStringLiteral("fresh")) + QStringLiteral("/a.xsd");
    QFile f(schema);
    // The file stays empty because it only has to exist: Validar then gets past its check for a
    // missing schema and reaches the refusal of the base signer.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QByteArray xml("<a/>");
    QString msg;

    struct Case {
        const char *what;
        std::function<void()> call;
        QString expected;
    };
    // The order counts. The first Enviar row expects no certificate source at all, so it must come
    // before the rows that set PFX data, a serial number and a file. Each of those three replaces
    // the source of the row before it. The last row turns UseCertificateHTTP off, which lets
    // Enviar reach the transport although no certificate can be loaded.
    const Case cases[] = {
        {"Assinar", [&] { ssl.Assinar(xml, "a", "a"); }, QStringLiteral("TDFeSSLXmlSignClass.Assinar, não implementado")},
        {"Enviar loads the certificate first", [&] { ssl.Enviar(xml, "http://x", ""); },
         QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !")},
        {"CalcHash", [&] { ssl.CalcHash(QByteArray("abc"), dgstSHA1); },
         QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass")},
        {"LerCertificadosStore", [&] { ssl.LerCertificadosStore(); },
         QStringLiteral("\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass")},
        {"SelecionarCertificado", [&] { ssl.SelecionarCertificado(); },
         QStringLiteral("\"SelecionarCertificado\" não suportado em: TDFeSSLCryptClass")},
        {"Validar without schema", [&] { ssl.Validar(xml, QString(), msg); },
         QStringLiteral("Arquivo de Schema não especificado")},
        {"Validar with a missing schema", [&] { ssl.Validar(xml, "/nao/existe.xsd", msg); },
         QStringLiteral("Arquivo \r\n/nao/existe.xsd\r\nNão encontrado")},
        {"Validar", [&] { ssl.Validar(xml, schema, msg); },
         QStringLiteral("\"Validar\" não suportado em: TDFeSSLXmlSignClass")},
        {"PFX data", [&] { ssl.SetDadosPFX("pfx"); ssl.CarregarCertificado(); },
         QStringLiteral("\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass")},
        {"serial number", [&] { ssl.SetNumeroSerie("0A"); ssl.CarregarCertificado(); },
         QStringLiteral("\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeSSLCryptClass")},
        {"missing PFX file", [&] { ssl.SetArquivoPFX("/nao/existe.pfx"); ssl.CarregarCertificado(); },
         QStringLiteral("Arquivo: /nao/existe.pfx não encontrado")},
        // The base transport performs no exchange: a failure, never an empty success.
        {"Enviar without certificate", [&] { ssl.UseCertificateHTTP = false; ssl.Enviar(xml, "http://x/ws", ""); },
         QStringLiteral("Erro Interno: 0\r\nErro HTTP: 0\r\nURL: http://x/ws\r\n\r\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.expected) << c.what;
    // The failed load attempts in the table must not leave the facade believing that it holds a
    // certificate.
    EXPECT_FALSE(ssl.CertificadoLido());
}

// Walks through the library choices and checks which class the facade creates for each. It also
// checks that going back to none restores the base class, and that a refused choice leaves the
// former one in place.
TEST(DFeSSL, EachChoiceSelectsItsClass)
{
    TDFeSSL ssl;
    // The OpenSSL back-ends are built in: they are chosen as they are.
    ssl.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeOpenSSL");
    ssl.SetSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), "TDFeHttpOpenSSL");
    ssl.SetSSLXmlSignLib(xsLibXml2);
    EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
    // Returns to the base classes, so the loops below do not start from the choices just made.
    ssl.Clear();

    // So are the Windows-family ones: each choice creates its class, and the
    // one transport class serves both Windows choices.
    struct Crypt {
        TSSLCryptLib lib;
        const char *cls;
    };
    for (const Crypt &c : {Crypt{cryOpenSSL, "TDFeOpenSSL"}, Crypt{cryCapicom, "TDFeCapicom"},
                           Crypt{cryWinCrypt, "TDFeWinCrypt"}}) {
        ssl.SetSSLCryptLib(c.lib);
        EXPECT_EQ(ssl.SSLCryptLib(), c.lib);
        EXPECT_EQ(ssl.SSLCryptClass().ClassName(), c.cls);
        // Going back to none between the rows means that the next class name can only come from
        // the next choice, not from an object left over.
        ssl.SetSSLCryptLib(cryNone);
        EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeSSLCryptClass");
    }

    struct Http {
        TSSLHttpLib lib;
        const char *cls;
    };
    // Two choices expect the same class name, yet SSLHttpLib must still report the one that was
    // asked for, httpWinINet or httpWinHttp, and not a merged value.
    for (const Http &h : {Http{httpWinINet, "TDFeHttpWinHttp"}, Http{httpWinHttp, "TDFeHttpWinHttp"},
                          Http{httpOpenSSL, "TDFeHttpOpenSSL"}, Http{httpIndy, "TDFeHttpIndy"}}) {
        ssl.SetSSLHttpLib(h.lib);
        EXPECT_EQ(ssl.SSLHttpLib(), h.lib);
        EXPECT_EQ(ssl.SSLHttpClass().ClassName(), h.cls);
        EXPECT_EQ(ssl.SSLHttpClassRef().ClassName, h.cls);
        ssl.SetSSLHttpLib(httpNone);
        EXPECT_EQ(ssl.SSLHttpClass().ClassName(), "TDFeSSLHttpClass");
    }

    // A class the program lacks is refused by name and nothing changes.
    {
        // The registry is reached through static calls and outlives this test, so the entry is
        // kept before its removal and registered again at the end of the block. Otherwise later
        // tests would not find TDFeCapicom.
        const TDFeSSLCryptClassRef real = DFeSSLClasses::ClasseCrypt(QStringLiteral("TDFeCapicom"));
        DFeSSLClasses::RemoverRegistro(QStringLiteral("TDFeCapicom"));
        EXPECT_EQ(ErrorOf([&] { ssl.SetSSLCryptLib(cryCapicom); }),
                  QStringLiteral("Classe \"TDFeCapicom\" não disponível nesta compilação"));
        // The loop above ended with cryNone, and the refused choice must leave exactly that.
        EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
        DFeSSLClasses::RegistrarCrypt(real.ClassName, real.Create);
    }

    struct Sign {
        TSSLXmlSignLib lib;
        const char *cls;
    };
    for (const Sign &s : {Sign{xsMsXml, "TDFeSSLXmlSignMsXml"}, Sign{xsMsXmlCapicom, "TDFeSSLXmlSignMsXmlCapicom"},
                          Sign{xsLibXml2, "TDFeSSLXmlSignLibXml2"}}) {
        // Lives for one pass of the loop, and must exist before SetSSLXmlSignLib looks for the
        // class.
        ScopedBackend standIn(ScopedBackend::Signer, s.cls);
        ssl.SetSSLXmlSignLib(s.lib);
        EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), s.cls);
        // xsXmlSec is refused and the signer stays.
        EXPECT_TRUE(ErrorOf([&] { ssl.SetSSLXmlSignLib(xsXmlSec); })
                        .startsWith(QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação")));
        EXPECT_EQ(ssl.SSLXmlSignLib(), s.lib);
        EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), s.cls);
        ssl.SetSSLXmlSignLib(xsNone);
    }

    // Clear puts the base classes back.
    ScopedBackend standIn(ScopedBackend::Crypt, "TDFeOpenSSL");
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.Clear();
    EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeSSLCryptClass");
}

// Follows the setters through a chain of changes and checks after each one which of the other
// certificate sources were emptied.
TEST(DFeSSL, CertificateSourcesExcludeOneAnother)
{
    TDFeSSL ssl;
    ssl.SetArquivoPFX("/c/a.pfx");
    // The serial number is normalised: blanks go and letters become capitals, so " 0a 1b  2c " is
    // kept as "0A1B2C". Setting it also empties the file path set just before.
    ssl.SetNumeroSerie(" 0a 1b  2c ");
    EXPECT_EQ(ssl.NumeroSerie(), "0A1B2C");
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
    ssl.SetArquivoPFX("/c/b.pfx");
    EXPECT_TRUE(ssl.NumeroSerie().isEmpty());

    ssl.SetURLPFX("https://x/c.pfx");
    EXPECT_EQ(ssl.ArquivoPFX(), "/c/b.pfx");  // the address leaves the file
    // Data excludes both the file and the address, while an address excludes only the data, as the
    // next steps show.
    ssl.SetDadosPFX("bytes");
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.URLPFX().isEmpty());
    ssl.SetURLPFX("https://x/c.pfx");
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
    // Empty values empty nothing else.
    ssl.SetArquivoPFX("/c/d.pfx");
    // An empty serial number is no new source, so the file path must survive it.
    ssl.SetNumeroSerie("");
    EXPECT_EQ(ssl.ArquivoPFX(), "/c/d.pfx");
}

// Loading is lazy: the first question about the certificate loads it, later ones use the loaded
// one, and a changed password or source drops it.
TEST(DFeSSL, CertificateLoadsOnceAndUnloadsOnChange)
{
    ScopedBackend standIn(ScopedBackend::Crypt, "TDFeOpenSSL");
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetDadosPFX("CN=PADARIA SAO JOAO LTDA:11222333000181, OU=Teste");
    ssl.SetSenha("1234");
    EXPECT_EQ(ssl.Senha(), "1234");

    // The counter is static and may hold loads of other tests, so it is reset just before the
    // first question.
    StandInCrypt::Loads = 0;
    EXPECT_EQ(ssl.CertRazaoSocial(), "PADARIA SAO JOAO LTDA");
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
    ssl.CarregarCertificadoSeNecessario();
    // Three calls could have loaded the certificate: the name, the CNPJ and the explicit request.
    // Only the first may do so, which makes the count 1.
    EXPECT_EQ(StandInCrypt::Loads, 1);
    EXPECT_TRUE(ssl.CertificadoLido());

    ssl.SetSenha("1234");  // the same password keeps it
    EXPECT_TRUE(ssl.CertificadoLido());
    // A different password may not open the same data, so the loaded certificate is dropped and
    // the next use must load it again.
    ssl.SetSenha("4321");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), "4321");

    // Loads again first; without this the certificate would already be unloaded and the check
    // after SetNumeroSerie would prove nothing.
    ssl.CarregarCertificado();
    ssl.SetNumeroSerie("0A1B");
    EXPECT_FALSE(ssl.CertificadoLido());
    // The serial number is now the source.
    EXPECT_EQ(ssl.CertSubjectName(), "CN=STORE:0A1B");
}

// Loading from a file moves its content into DadosPFX and empties the path, so the facade ends
// with the data as its one source.
TEST(DFeSSL, CertificateFileBecomesItsData)
{
    ScopedBackend standIn(ScopedBackend::Crypt, "TDFeOpenSSL");
    const QString file = SslDir(QStringLiteral("pfx")) + QStringLiteral("/a.pfx");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CN=MERCADO BOM:11222333000181");
    // Closing writes out what QFile still buffers. The facade opens the file by its path and could
    // otherwise read it short.
    f.close();
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(file);
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertRazaoSocial(), "MERCADO BOM");
    EXPECT_EQ(ssl.DadosPFX(), "CN=MERCADO BOM:11222333000181");
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
}

// Checks what TDadosCertificado derives from the subject and issuer names, and that Clear and the
// certificate list behave at their edges.
TEST(DFeSSL, CertificateDataDerivedFromNames)
{
    struct Case {
        const char *subject;
        const char *razao;
        const char *cnpj;
    };
    // The text after CN= is split at the colon into name and number. The number is kept only when
    // its check digits hold: 11222333000181 stays and 11222333000180 gives empty text, but the
    // name survives in both. An 11-digit CPF and a CNPJ with letters pass by the same rule.
    // Without a colon the whole CN is the name; without a CN both are empty.
    const Case cases[] = {
        {"CN=PADARIA SAO JOAO LTDA:11222333000181, OU=AC X, O=ICP-Brasil", "PADARIA SAO JOAO LTDA", "11222333000181"},
        {"CN=PADARIA SAO JOAO LTDA:11222333000180, OU=AC X", "PADARIA SAO JOAO LTDA", ""},
        {"CN=JOSE DA SILVA:52998224725, OU=AC X", "JOSE DA SILVA", "52998224725"},
        {"CN=LOJA ALFA LTDA:12ABC34501DE35, OU=AC X", "LOJA ALFA LTDA", "12ABC34501DE35"},
        {"CN=LOJA ALFA LTDA:12ABC34501DE36, OU=AC X", "LOJA ALFA LTDA", ""},
        {"CN=SEM NUMERO, OU=AC X", "SEM NUMERO", ""},
        {"CN=SO NOME", "SO NOME", ""},
        {"OU=AC X, O=ICP-Brasil", "", ""},
    };
    // One object takes all the rows, so each must fully replace the values of the row before. The
    // last one, for example, has to empty the name "SO NOME".
    TDadosCertificado d;
    for (const Case &c : cases) {
        d.SetSubjectName(c.subject);
        EXPECT_EQ(d.RazaoSocial(), c.razao) << c.subject;
        EXPECT_EQ(d.CNPJ(), c.cnpj) << c.subject;
    }

    // The authority comes from the CN of the issuer: "AC Certisign RFB G5" is shortened to "AC
    // Certisign", while "AC SOLUTI Multipla v5" is kept whole. An issuer without a CN gives empty
    // text.
    d.SetIssuerName("CN=AC Certisign RFB G5, OU=Secretaria da Receita Federal do Brasil - RFB");
    EXPECT_EQ(d.Certificadora(), "AC Certisign");
    d.SetIssuerName("CN=AC SOLUTI Multipla v5, OU=AC SOLUTI v5");
    EXPECT_EQ(d.Certificadora(), "AC SOLUTI Multipla v5");
    d.SetIssuerName("O=ICP-Brasil");
    EXPECT_EQ(d.Certificadora(), "");

    // Every field gets a value other than its default first, so the checks after Clear can tell a
    // reset field from one never set.
    d.NumeroSerie = "0A";
    d.DataVenc = TDateTime(45000);
    d.Tipo = tpcA1;
    d.ThumbPrint = "AB";
    d.Clear();
    EXPECT_TRUE(d.SubjectName().isEmpty() && d.RazaoSocial().isEmpty() && d.NumeroSerie.isEmpty());
    EXPECT_EQ(d.DataVenc.Value, 0);
    EXPECT_EQ(d.Tipo, tpcDesconhecido);

    TListaCertificados lista;
    lista.New()->NumeroSerie = "01";
    EXPECT_EQ(lista.Objects(0)->NumeroSerie, "01");
    // With one entry the valid index is 0 alone, and index 1 must throw instead of giving a null
    // entry.
    EXPECT_THROW(lista.Objects(1), std::out_of_range);
}

// The CNPJ of a document has to share its first eight digits, the root, with that of the
// certificate, so a branch may use the certificate of its head office.
TEST(DFeSSL, DocumentCnpjMustShareTheCertificateRoot)
{
    ScopedBackend standIn(ScopedBackend::Crypt, "TDFeOpenSSL");
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetDadosPFX("CN=LOJA:11222333000181");

    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("52998224725"));          // a CPF: no check
    // Punctuation is ignored. 11.222.333/0002-62 has the root 11222333 of the certificate and only
    // its branch number differs, whereas 44333222000100 has another root and is refused.
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("11.222.333/0002-62"));   // another branch
    EXPECT_EQ(ErrorOf([&] { ssl.ValidarCNPJCertificado("44333222000100"); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    // The root matches here, but the last check digit is wrong (180 for 181). The number itself is
    // refused, with a text of its own, so this check does not depend on the certificate.
    EXPECT_TRUE(ErrorOf([&] { ssl.ValidarCNPJCertificado("11222333000180"); })
                    .startsWith(QStringLiteral("Erro CNPJ Documento: ")));

    // A certificate of a person checks nothing.
    ssl.SetDadosPFX("CN=JOSE:52998224725");
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("44333222000100"));
}

// Checks the three output forms against the published SHA-1 test value of "abc", then the signed
// form, the stream overload and the refused inputs.
TEST(DFeSSL, HashOutputForms)
{
    ScopedBackend standIn(ScopedBackend::Crypt, "TDFeOpenSSL");
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA1, outHexa), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA1, outBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    // The binary form is the raw digest. QByteArray::toHex writes small letters, hence the
    // different case from the outHexa text above.
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA1, outBinary).toHex(),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA1, outBinary, true).left(7), "signed:");

    QByteArray data("abc");
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    // Position 3 is the end of the three bytes; a hash taken from there would cover nothing.
    stream.seek(3);  // read from its start whatever the position
    EXPECT_EQ(ssl.CalcHash(&stream, dgstSHA1, outHexa), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(ErrorOf([&] { ssl.CalcHash(QByteArray(), dgstSHA1); }), QStringLiteral("Stream vazio"));
    // The cast picks the overload that takes a stream. A null stream and an empty content are told
    // apart by their messages.
    EXPECT_EQ(ErrorOf([&] { ssl.CalcHash(static_cast<QIODevice *>(nullptr), dgstSHA1); }),
              QStringLiteral("Stream inválido"));
}

// The facade puts the declaration of a UTF-8 input back on the signed text, whatever declaration
// the signer gave, and lets AntesDeAssinar sign in the signer's place.
TEST(DFeSSL, SigningKeepsTheInputDeclaration)
{
    ScopedBackend standIn(ScopedBackend::Signer, "TDFeSSLXmlSignLibXml2");
    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(xsLibXml2);
    const QByteArray decl("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    StandInSigner::Result = "<NFe><Signature/></NFe>";
    EXPECT_EQ(ssl.Assinar(decl + "<NFe/>", "NFe", "infNFe"), decl + "<NFe><Signature/></NFe>");
    // Now the signer answers with a declaration of its own. It must be replaced, not doubled, by
    // the one of the input.
    StandInSigner::Result = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe><Signature/></NFe>";
    EXPECT_EQ(ssl.Assinar(decl + "<NFe/>", "NFe", "infNFe"), decl + "<NFe><Signature/></NFe>");
    // Without a UTF-8 declaration the signer's text stands.
    EXPECT_EQ(ssl.Assinar("<NFe/>", "NFe", "infNFe"), StandInSigner::Result);

    // A hook that signs takes the signer's place; one that changes nothing does not.
    StandInSigner::Result.clear();
    // The hook only changes a text that holds "<NFe/>". The CTe document passes through it
    // untouched, so the signer still runs and, with Result empty, appends "<Signature/>" to its
    // input.
    ssl.AntesDeAssinar = [](QByteArray &xml, const QString &, const QString &, const QString &, const QString &,
                            const QString &) { xml.replace("<NFe/>", "<NFe><Signature Id=\"hook\"/></NFe>"); };
    EXPECT_EQ(ssl.Assinar("<NFe/>", "NFe", "infNFe"), "<NFe><Signature Id=\"hook\"/></NFe>");
    EXPECT_EQ(ssl.Assinar("<CTe/>", "CTe", "infCTe"), "<CTe/><Signature/>");
    // Result is static, so it is emptied for the tests that run later.
    StandInSigner::Result.clear();
}

// Sends real requests to a small local server and checks the request text, the accepted status 202
// and the message for a refused status 500.
TEST(DFeSSL, TransportAcceptsOnly200To202)
{
    ScopedBackend standIn(ScopedBackend::Http, "TDFeHttpOpenSSL");
    TDFeSSL ssl;
    ssl.SetSSLHttpLib(httpOpenSSL);
    // With certificates on, Enviar would first try to load one, and this facade has no source for
    // it.
    ssl.UseCertificateHTTP = false;

    {
        PlainHttpServer server(std::chrono::milliseconds(0), 202, "<aceito/>");
        QByteArray body("<consStatServ/>");
        EXPECT_EQ(ssl.Enviar(body, server.Url("/ws"), "urn:status"), "<aceito/>");
        EXPECT_EQ(ssl.HTTPResultCode(), 202);
        const std::string req = server.Visits().at(0).request;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the request begins with this line.
        EXPECT_EQ(req.rfind("POST /ws HTTP/1.0\r\n", 0), 0u) << req;
        // The call gave no MIME type, so this is the facade's default. The second request names
        // text/xml and must carry that instead.
        EXPECT_NE(req.find("Content-Type: application/soap+xml; charset=utf-8\r\n"), std::string::npos);
        EXPECT_NE(req.find("SOAPAction: \"urn:status\"\r\n"), std::string::npos);
        EXPECT_EQ(req.find("Authorization"), std::string::npos);
        // The empty line ends the headers, so finding the body right after it shows that nothing
        // was put between them.
        EXPECT_NE(req.find("\r\n\r\n<consStatServ/>"), std::string::npos);

        // Empty content turns the exchange into a GET. It is the second request to this server,
        // hence index 1 below.
        QByteArray none;
        ssl.Enviar(none, server.Url("/q"), "", "text/xml", "Bearer t");
        const std::string get = server.Visits().at(1).request;
        EXPECT_EQ(get.rfind("GET /q HTTP/1.0\r\n", 0), 0u);
        EXPECT_NE(get.find("Authorization: Bearer t\r\n"), std::string::npos);
        EXPECT_NE(get.find("Content-Type: text/xml\r\n"), std::string::npos);
    }
    {
        PlainHttpServer server(std::chrono::milliseconds(0), 500, "<erro>falhou</erro>");
        QByteArray body("<x/>");
        // Kept in a variable because the expected message must repeat the very address that was
        // sent.
        const QString url = server.Url("/ws");
        // The exchange itself worked, so the internal error is 0 and no transport description
        // comes first. The body of the server follows the codes after an empty line.
        EXPECT_EQ(ErrorOf([&] { ssl.Enviar(body, url, ""); }),
                  QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ") + url +
                      QStringLiteral("\r\n\r\n<erro>falhou</erro>"));
    }
}

// The template goes right before the closing tag of the document element, after its last child,
// and refers to the Id found in the document.
TEST(DFeSSLXmlSign, InsertsTheSignatureTemplate)
{
    TDFeSSL ssl;
    // The signer has no digest setting of its own; it reads this one from the facade when it
    // builds the template.
    ssl.SSLDgst = dgstSHA256;
    TDFeSSLXmlSignClass &signer = ssl.SSLXmlSignClass();
    const QByteArray xml("<NFe xmlns=\"x\"><infNFe Id=\"NFe35\" versao=\"4.00\"><a/></infNFe></NFe>");
    const QByteArray out = signer.AdicionarSignatureElement(xml, true, "NFe", "s1");
    // The expected text is built with the same arguments the signer must work out: the Id "NFe35",
    // the X509 data flag, the attribute made from "s1" and the digest.
    const QString sig = FisDFeUtil::SignatureElement("NFe35", true, " Id=\"s1\"", dgstSHA256);
    EXPECT_EQ(out, "<NFe xmlns=\"x\"><infNFe Id=\"NFe35\" versao=\"4.00\"><a/></infNFe>" + sig.toLatin1() + "</NFe>");
    // The document has no infEvento element, so there is no closing tag to insert before and the
    // message names the one sought.
    EXPECT_EQ(ErrorOf([&] { signer.AdicionarSignatureElement(xml, false, "infEvento"); }),
              QStringLiteral("Não encontrei final do elemento: </infEvento>"));
}

// Each row feeds a signed text and a certificate, which may be empty, to AjustarXMLAssinado and
// compares the whole result.
TEST(DFeSSLXmlSign, TidiesSignedText)
{
    TDFeSSL ssl;
    TDFeSSLXmlSignClass &signer = ssl.SSLXmlSignClass();
    struct Case {
        const char *what;
        QByteArray in;
        QByteArray der;
        QByteArray out;
    };
    // The first row loses its declaration because it is not UTF-8, and the second keeps its own.
    // An empty certificate leaves only the last one present, so CA goes and MINE stays. Without a
    // SignatureValue only line breaks are removed: the blank before <b/> in the last row remains.
    const Case cases[] = {
        {"certificate replaced, blanks and breaks gone",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<NFe>\n<Signature><SignatureValue> AB\r\n CD "
         "</SignatureValue><KeyInfo> <X509Data><X509Certificate>OLD</X509Certificate></X509Data></KeyInfo>"
         "</Signature></NFe>",
         "NEW",
         "<NFe><Signature><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data><X509Certificate>NEW"
         "</X509Certificate></X509Data></KeyInfo></Signature></NFe>"},
        {"certificate added to an empty key info",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><Signature><SignatureValue>AB</SignatureValue><KeyInfo>"
         "</KeyInfo></Signature></NFe>",
         "NEW",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><Signature><SignatureValue>AB</SignatureValue><KeyInfo>"
         "<X509Data><X509Certificate>NEW</X509Certificate></X509Data></KeyInfo></Signature></NFe>"},
        {"only the last certificate stays",
         "<NFe><Signature><SignatureValue>AB</SignatureValue><KeyInfo><X509Data><X509Certificate>CA"
         "</X509Certificate><X509Certificate>MINE</X509Certificate></X509Data></KeyInfo></Signature></NFe>",
         "",
         "<NFe><Signature><SignatureValue>AB</SignatureValue><KeyInfo><X509Data><X509Certificate>MINE"
         "</X509Certificate></X509Data></KeyInfo></Signature></NFe>"},
        {"nothing signed", "<a>\r\n <b/>\n</a>", "", "<a> <b/></a>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(signer.AjustarXMLAssinado(c.in, c.der), c.out) << c.what;
}

// The digest is read from the Algorithm address of the SignatureMethod element, whose part after
// the # is compared without regard to case.
TEST(DFeSSLXmlSign, ReadsTheDigestAlgorithm)
{
    TDFeSSL ssl;
    TDFeSSLXmlSignClass &signer = ssl.SSLXmlSignClass();
    // Builds the smallest signature that the search accepts, with only the address varying.
    auto node = [](const char *alg) {
        return QByteArray("<Signature><SignedInfo><SignatureMethod Algorithm=\"") + alg + "\"/></SignedInfo></Signature>";
    };
    EXPECT_EQ(signer.GetSignDigestAlgorithm(node("http://www.w3.org/2000/09/xmldsig#rsa-sha1")), dgstSHA1);
    EXPECT_EQ(signer.GetSignDigestAlgorithm(node("http://www.w3.org/2001/04/xmldsig-more#RSA-SHA256")), dgstSHA256);
    EXPECT_EQ(signer.GetSignDigestAlgorithm(node("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512")), dgstSHA512);
    // A known namespace with an unknown name is reported by that name. The unknown namespace in
    // the last check gives the same message as a missing element, since no name could be read.
    EXPECT_EQ(ErrorOf([&] { signer.GetSignDigestAlgorithm(node("http://www.w3.org/2001/04/xmldsig-more#rsa-md5")); }),
              QStringLiteral("Digest Algorithm, \"rsa-md5\" não suportado"));
    EXPECT_EQ(ErrorOf([&] { signer.GetSignDigestAlgorithm("<Signature/>"); }),
              QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    EXPECT_EQ(ErrorOf([&] { signer.GetSignDigestAlgorithm(node("urn:other#rsa-sha1")); }),
              QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
}
