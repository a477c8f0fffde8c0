/*
 * Drives the document component TFisDFe from outside: saving files, logging and raising errors,
 * choosing schema files by version, and mailing through a linked component. Every test builds its
 * own TFisDFe, so no test depends on settings left by another. Failures are compared as whole
 * message texts through ErrorOf, and saved files as raw bytes, which pins the encoding as well as
 * the text. The mail tests put a recording component behind the link, so what would be sent can be
 * read back from its lists.
 */
#include "dfe/fis_dfe.h"

#include "dfe/fis_integrador.h"
#include "dfe/fis_mail.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/dfe_exception_test_support.h"
#include "testing/file_bytes.h"
#include "testing/qstring_printer.h"
#include "testing/error_of.h"
#include "testing/temp_dir.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

using dfetest::ErrorOf;

// Ends in a slash so that callers can append a file or subfolder name directly.
QString DfeDir(const QString &name) { return vnftest::TempDir(QStringLiteral("dfe/") + name) + u'/'; }

using vnftest::FileBytes;

// Makes an empty file. The return type must stay void, because ASSERT_TRUE leaves a function by a
// plain return; a failure here ends this helper, not the calling test.
void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

const QByteArray kXmlDecl("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// A mail component that keeps what it was asked to send.
class RecordingMail : public TFisMail {
public:
    using TFisMail::TFisMail;
    // Counts instead of raising, as the base Send would; the message stays in the lists for the
    // test to inspect.
    void Send() override { ++sent; }
    int sent = 0;
};

} // namespace

TEST(FisDFeGravar, WritesUtf8Files)
{
    TFisDFe dfe(nullptr);
    const QString docs = DfeDir(QStringLiteral("gravar")) + "Docs/sub";
    dfe.Configuracoes().Arquivos().SetPathSalvar(docs);

    // A bare name goes to PathSalvar, which is created.
    ASSERT_TRUE(dfe.Gravar("a-sta.xml", QStringLiteral("<retConsStatServ><xMotivo>Serviço</xMotivo></retConsStatServ>")));
    // The text went in as characters, so ç must come out as its two UTF-8 bytes, C3 A7, behind an
    // added declaration.
    EXPECT_EQ(FileBytes(docs + "/a-sta.xml"),
              kXmlDecl + "<retConsStatServ><xMotivo>Servi\xC3\xA7o</xMotivo></retConsStatServ>");

    // A text that declares UTF-8 and holds its bytes is written unchanged.
    const QString utf8 = QString::fromLatin1(kXmlDecl + "<a>Servi\xC3\xA7o</a>");
    ASSERT_TRUE(dfe.Gravar("b.xml", utf8, QString(), true));
    EXPECT_EQ(FileBytes(docs + "/b.xml"), kXmlDecl + "<a>Servi\xC3\xA7o</a>");
    // Signed bytes without declaration get it in front, as they are.
    ASSERT_TRUE(dfe.Gravar("c.xml", QString::fromLatin1("<a>\xC3\xA7</a>"), QString(), true));
    EXPECT_EQ(FileBytes(docs + "/c.xml"), kXmlDecl + "<a>\xC3\xA7</a>");
    // A plain text under a UTF-8 declaration is encoded, not cut to one byte a character.
    ASSERT_TRUE(dfe.Gravar("d.xml", QString::fromLatin1(kXmlDecl) + QStringLiteral("<a>ção €</a>")));
    // Here ç and ã take two bytes each and € three. The € lies outside Latin-1, so writing one
    // byte a character would lose it.
    EXPECT_EQ(FileBytes(docs + "/d.xml"), kXmlDecl + "<a>\xC3\xA7\xC3\xA3o \xE2\x82\xAC</a>");

    // The marker "<-><->" is removed, and the file replaced.
    ASSERT_TRUE(dfe.Gravar("a-sta.xml", QStringLiteral("<a><-><->x</a>")));
    EXPECT_EQ(FileBytes(docs + "/a-sta.xml"), kXmlDecl + "<a>x</a>");

    // The name's folder first, then aPath.
    const QString other = DfeDir(QStringLiteral("gravar2"));
    // A bare name takes the folder given as third argument; the next call has a folder in its
    // name, and that one wins over the same argument.
    ASSERT_TRUE(dfe.Gravar("e.xml", "<e/>", other + "p"));
    EXPECT_EQ(FileBytes(other + "p/e.xml"), kXmlDecl + "<e/>");
    ASSERT_TRUE(dfe.Gravar(other + "q/f.xml", "<f/>", other + "p"));
    EXPECT_EQ(FileBytes(other + "q/f.xml"), kXmlDecl + "<f/>");
}

TEST(FisDFeGravar, FailuresGoThroughTheLogHook)
{
    TFisDFe dfe(nullptr);
    dfe.Configuracoes().Arquivos().SetPathSalvar(DfeDir(QStringLiteral("gravar3")));
    // The path ends in a slash, so it has a folder but no file name. No log hook is set yet, so
    // the error reaches the caller as an exception.
    EXPECT_EQ(ErrorOf([&] { dfe.Gravar(QStringLiteral("/tmp/"), "<a/>"); }),
              QStringLiteral("Erro ao salvar.\r\nNome de arquivo não informado"));

    QStringList log;
    // Setting tratado to true marks the error as handled: Gravar then answers false instead of
    // raising, and the hook gets the text with "ERRO: " in front.
    dfe.OnGerarLog = [&log](const QString &line, bool &tratado) {
        log << line;
        tratado = true;
    };
    EXPECT_FALSE(dfe.Gravar(QString(), "<a/>"));
    EXPECT_EQ(log, QStringList{QStringLiteral("ERRO: Erro ao salvar.\r\nNome de arquivo não informado")});
}

TEST(FisDFe, LogAndErrors)
{
    TFisDFe dfe(nullptr);
    const std::runtime_error cause("causa");
    // An empty message still leaves the line break before the cause.
    EXPECT_EQ(ErrorOf([&] { dfe.GerarException(QString(), &cause); }), QStringLiteral("\r\ncausa"));
    EXPECT_EQ(ErrorOf([&] { dfe.GerarException(QStringLiteral("Falhou"), &cause); }), QStringLiteral("Falhou\r\ncausa"));
    EXPECT_EQ(ErrorOf([&] { dfe.GerarException(QStringLiteral("Falhou")); }), QStringLiteral("Falhou"));

    QStringList log;
    // Claims only the error lines, so one hook shows both outcomes: "linha" stays unhandled, while
    // an "ERRO" line is swallowed.
    dfe.OnGerarLog = [&log](const QString &line, bool &tratado) {
        log << line;
        tratado = line.startsWith(QStringLiteral("ERRO"));
    };
    // Starts as true to prove that FazerLog resets it, even for an empty line that never reaches
    // the hook.
    bool tratado = true;
    dfe.FazerLog(QString(), tratado);
    EXPECT_FALSE(tratado);
    EXPECT_TRUE(log.isEmpty());
    dfe.FazerLog(QStringLiteral("linha"), tratado);
    EXPECT_FALSE(tratado);
    EXPECT_NO_THROW(dfe.GerarException(QStringLiteral("tratado")));
    EXPECT_EQ(log, (QStringList{QStringLiteral("linha"), QStringLiteral("ERRO: tratado")}));
}

TEST(FisDFeSchemas, FindsTheFileOfAVersion)
{
    TFisDFe dfe(nullptr);
    const QString dir = DfeDir(QStringLiteral("schemas"));
    for (const char *f : {"nfe_v3.10.xsd", "nfe_v4.00.xsd", "consStatServ_v4.00.xsd", "leiauteNFe_v4.00.txt"})
        Touch(dir + f);
    dfe.Configuracoes().Arquivos().SetPathSchemas(dir);

    struct Case {
        double pedida;
        const char *file;
        double versao;
    };
    // The highest version not above the requested one wins: 4.10 falls back to 4.00 and 3.50 to
    // 3.10. A request for 3.00 lies below both files, so name and version come back empty and 0.
    for (const Case &c : {Case{4.10, "nfe_v4.00.xsd", 4.00}, Case{4.00, "nfe_v4.00.xsd", 4.00},
                          Case{3.50, "nfe_v3.10.xsd", 3.10}, Case{3.00, "", 0}, Case{0, "", 0}}) {
        double versao = c.pedida;
        // A leftover value, so that a miss has to clear the name rather than leave it alone.
        QString arq = QStringLiteral("old");
        dfe.AchaArquivoSchema("nfe", versao, arq);
        EXPECT_EQ(arq, *c.file ? dir + c.file : QString()) << c.pedida;
        EXPECT_EQ(versao, c.versao) << c.pedida;
    }
    // Exact names compare without regard to case; the version's prefix does not.
    double versao = 4.00;
    QString arq;
    dfe.AchaArquivoSchema("CONSSTATSERV", versao, arq);
    EXPECT_EQ(arq, dir + "consStatServ_v4.00.xsd");
    // No file has exactly 4.10, so this request goes on to the search by prefix, where the
    // different case finds nothing.
    versao = 4.10;
    dfe.AchaArquivoSchema("CONSSTATSERV", versao, arq);
    EXPECT_EQ(arq, "");
    // An empty name changes nothing.
    versao = 9;
    arq = "x";
    dfe.AchaArquivoSchema("", versao, arq);
    EXPECT_EQ(versao, 9);
    EXPECT_EQ(arq, "x");

    // The list is read once per folder.
    Touch(dir + "nfe_v4.10.xsd");
    // The 4.10 file is now on disk, yet the answer stays 4.00 because the list was read before it
    // appeared.
    versao = 4.10;
    dfe.AchaArquivoSchema("nfe", versao, arq);
    EXPECT_EQ(versao, 4.00);

    // Another folder is read anew, and one without schemas raises instead of answering with an
    // empty name.
    const QString empty = DfeDir(QStringLiteral("schemas-empty"));
    dfe.Configuracoes().Arquivos().SetPathSchemas(empty);
    EXPECT_EQ(ErrorOf([&] {
                  double v = 4;
                  QString a;
                  dfe.AchaArquivoSchema("nfe", v, a);
              }),
              QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + empty);
}

TEST(FisDFeSchemas, VersionTexts)
{
    TFisDFe dfe(nullptr);
    EXPECT_EQ(dfe.ExtrairVersaoNomeArquivoSchema("nfe_v4.00.xsd"), "4.00");
    EXPECT_EQ(dfe.ExtrairVersaoNomeArquivoSchema("envEvento_v1.00.xsd"), "1.00");
    // The version is found even when the usual extension does not follow it.
    EXPECT_EQ(dfe.ExtrairVersaoNomeArquivoSchema("nfe_v4.00x"), "4.00");
    EXPECT_EQ(dfe.ExtrairVersaoNomeArquivoSchema("nfe.xsd"), "");
    EXPECT_EQ(dfe.VersaoSchemaDoubleToString(4), "4.00");
    // Two decimals are needed to match file names: 3.1 has to become "3.10".
    EXPECT_EQ(dfe.VersaoSchemaDoubleToString(3.1), "3.10");
    EXPECT_EQ(dfe.VersaoSchemaDoubleToString(0), "");
    // A comma is accepted as decimal separator as well as a point, and text that is no number
    // gives 0.
    EXPECT_EQ(dfe.VersaoSchemaStringToDouble("4,00"), 4.0);
    EXPECT_EQ(dfe.VersaoSchemaStringToDouble("1.01"), 1.01);
    EXPECT_EQ(dfe.VersaoSchemaStringToDouble("x"), 0);
}

TEST(FisDFeMail, SendsThroughTheLinkedComponent)
{
    TFisDFe dfe(nullptr);
    EXPECT_EQ(ErrorOf([&] { dfe.EnviarEmail("a@b.com", "s", {}); }),
              QStringLiteral("Componente FisMail não associado"));

    RecordingMail mail(nullptr);
    // Leftovers of an earlier message: the single address and new subject checked below show that
    // EnviarEmail clears the component first.
    mail.Subject = "velho";
    mail.AddAddress("velho@b.com");
    dfe.SetMAIL(&mail);
    const QByteArray xml("<nfeProc/>");
    dfe.EnviarEmail("cliente@b.com", "NFC-e 123", {"<p>Olá</p>", "<b>Obrigado</b>"}, {"cc1@b.com", "cc2@b.com"},
                    {"/tmp/danfe.pdf"}, &xml, "3521-nfe.xml", {"loja@b.com"});
    ASSERT_EQ(mail.sent, 1);
    ASSERT_EQ(mail.Addresses().size(), 1u);
    EXPECT_EQ(mail.Addresses()[0].Address, "cliente@b.com");
    EXPECT_EQ(mail.Subject, "NFC-e 123");
    EXPECT_EQ(mail.Body, (QStringList{"<p>Olá</p>", "<b>Obrigado</b>"}));
    // The plain-text alternative is the body with its tags removed, one line for each body entry.
    EXPECT_EQ(mail.AltBody, "Olá\r\nObrigado");
    ASSERT_EQ(mail.Attachments().size(), 2u);
    // The XML bytes come before the listed files, and their name travels in Description; a listed
    // file carries its path in FileName.
    EXPECT_EQ(mail.Attachments()[0].Data, xml);
    EXPECT_EQ(mail.Attachments()[0].Description, "3521-nfe.xml");
    EXPECT_EQ(mail.Attachments()[1].FileName, "/tmp/danfe.pdf");
    ASSERT_EQ(mail.CC().size(), 2u);
    EXPECT_EQ(mail.CC()[1].Address, "cc2@b.com");
    ASSERT_EQ(mail.ReplyTo().size(), 1u);
    EXPECT_EQ(mail.ReplyTo()[0].Address, "loja@b.com");

    // The base component refuses to send, naming itself.
    TFisMail plain(nullptr);
    dfe.SetMAIL(&plain);
    EXPECT_EQ(ErrorOf([&] { dfe.EnviarEmail("a@b.com", "s", {}); }),
              QStringLiteral("\"Send\" não implementado em: TFisMail"));
    // plain is destroyed before dfe, since locals go in reverse order, so the link is dropped
    // first.
    dfe.SetMAIL(nullptr);
}

TEST(FisDFeMail, RemovingAnyMailComponentClearsTheLink)
{
    // The components share this owner, which lets dfe hear of the removal of one it was never
    // linked to.
    TComponent app(nullptr);
    auto *dfe = new TFisDFe(&app);
    auto *linked = new RecordingMail(&app);
    auto *unrelated = new TFisMail(&app);
    dfe->SetMAIL(linked);
    dfe->SetMAIL(linked);  // the same value: nothing
    EXPECT_EQ(dfe->MAIL(), linked);
    delete unrelated;  // by class, not by identity
    EXPECT_EQ(dfe->MAIL(), nullptr);

    // The link has to be set again, because removing the unrelated component cleared it.
    dfe->SetMAIL(linked);
    delete linked;
    EXPECT_EQ(dfe->MAIL(), nullptr);

    // A mail component owned elsewhere is watched through its removal notice.
    {
        // Has no owner in common with dfe, so only the link itself can bring the news of its end.
        TFisMail outside(nullptr);
        dfe->SetMAIL(&outside);
        auto *integrador = new TFisIntegrador(&app);
        dfe->SetIntegrador(integrador);
        // Removing an integrator clears that link alone; the mail link must survive it.
        delete integrador;
        EXPECT_EQ(dfe->Integrador(), nullptr);
        EXPECT_EQ(dfe->MAIL(), &outside);
    }
    // The block's end destroyed outside, and its destructor's notice emptied the link.
    EXPECT_EQ(dfe->MAIL(), nullptr);

    // A link given up no longer hears of its component.
    TFisMail first(nullptr), second(nullptr);
    dfe->SetMAIL(&first);
    dfe->SetMAIL(&second);
    EXPECT_EQ(dfe->MAIL(), &second);
    dfe->SetMAIL(nullptr);
}

TEST(FisDFe, HooksAreEmptyInTheBase)
{
    TFisDFe dfe(nullptr);
    EXPECT_EQ(dfe.GetNomeModeloDFe(), "");
    EXPECT_EQ(dfe.GetNameSpaceURI(), "");
    EXPECT_EQ(dfe.NomeServicoToNomeSchema("NfeStatusServico"), "");
    EXPECT_FALSE(dfe.OnAntesDeAssinar());
    dfe.SetOnAntesDeAssinar([](QByteArray &, const QString &, const QString &, const QString &, const QString &,
                               const QString &) {});
    // The handler set on the document component has to arrive in its SSL facade.
    EXPECT_TRUE(static_cast<bool>(dfe.SSL().AntesDeAssinar));
}
