/*
 * Checks the NF-e component through what it answers locally: default settings, folder and schema
 * names, service addresses, status code groups, status notifications, e-mail and the contingency
 * key. Tests that need an instance share a fixture built anew for each test, so a setting changed
 * in one does not reach the next. Rules that need no instance are called as static functions. Many
 * answers follow from the model, state and emission type set just before the call, so the order of
 * setters and expectations inside a test matters.
 */
#include "nfe/engine/fis_nfe.h"

#include "dfe/fis_mail.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/dfe_exception_test_support.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_writer.h"
#include "testing/qstring_printer.h"
#include "testing/error_of.h"
#include "testing/test_paths.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;

namespace {

using dfetest::ErrorOf;

// The trailing slash is part of the value: the expected schema paths below append the file name
// directly to it.
const QString kSchemas = (vnftest::SharedDir() + "/schemas/PL_009_V4/");

// googletest constructs a new fixture object for each TEST_F, so nfe starts with its default
// configuration, plus the schema folder that SetUp gives it.
class FisNFeTest : public ::testing::Test {
protected:
    void SetUp() override { nfe.Configuracoes().Arquivos().SetPathSchemas(kSchemas); }
    TFisNFe nfe{nullptr};
};

} // namespace

TEST_F(FisNFeTest, ConfigurationOfTheNFeKind)
{
    TConfiguracoesNFe &conf = nfe.Configuracoes();
    EXPECT_EQ(conf.SessaoIni, u"NFe"_s);
    EXPECT_EQ(conf.WebServices().ResourceName, u"FisNFeServicos"_s);
    EXPECT_EQ(conf.Geral().ModeloDF(), moNFe);
    EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 55);
    EXPECT_EQ(conf.Geral().VersaoDF, ve400);
    EXPECT_EQ(conf.Geral().VersaoQRCode, veqr200);
    EXPECT_TRUE(conf.Geral().CamposFatObrigatorios);
    EXPECT_EQ(conf.Geral().ForcarGerarTagRejeicao938, fgtNunca);
    EXPECT_FALSE(conf.Geral().AtualizarXMLCancelado);
    EXPECT_TRUE(conf.Geral().IdCSC().isEmpty());
    EXPECT_TRUE(conf.Geral().CSC().isEmpty());
    EXPECT_FALSE(conf.Arquivos().SalvarApenasNFeProcessadas);
    EXPECT_TRUE(conf.Arquivos().PathNFe.isEmpty());

    // The model name and its numeric code must follow each switch. The test goes to NFC-e and
    // back, so a code set only on the way to 65 would show up at the second 55.
    conf.Geral().SetModeloDF(moNFCe);
    EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(nfe.GetNomeModeloDFe(), u"NFCe"_s);
    conf.Geral().SetModeloDF(moNFe);
    EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 55);
    EXPECT_EQ(nfe.GetNomeModeloDFe(), u"NFe"_s);
    EXPECT_EQ(nfe.GetNameSpaceURI(), u"http://www.portalfiscal.inf.br/nfe"_s);
    EXPECT_EQ(nfe.SSL().NameSpaceURI, u"http://www.portalfiscal.inf.br/nfe"_s);
}

// Both setters skip a value equal to the stored one and normalise the rest, so each is tried with
// a new value, with its own normalised form and with a value that resets it.
TEST_F(FisNFeTest, SecurityCodeAndItsIdentifier)
{
    TGeralConfNFe &geral = nfe.Configuracoes().Geral();
    geral.SetIdCSC(QStringLiteral("1"));
    EXPECT_EQ(geral.IdCSC(), u"000001"_s);
    geral.SetIdCSC(QStringLiteral("000001"));
    EXPECT_EQ(geral.IdCSC(), u"000001"_s);
    // "x1" is not a number, so it is read as 0 and padded to six zeros; the earlier "000001" is
    // replaced, not kept.
    geral.SetIdCSC(QStringLiteral("x1"));
    EXPECT_EQ(geral.IdCSC(), u"000000"_s);

    geral.SetCSC(QStringLiteral("  ABC-123 "));
    EXPECT_EQ(geral.CSC(), u"ABC-123"_s);
    // This equals what CSC() already returns after the trimming above, so the setter returns
    // early; the getter must still unscramble the held bytes to the same text.
    geral.SetCSC(QStringLiteral("ABC-123"));
    EXPECT_EQ(geral.CSC(), u"ABC-123"_s);
    geral.SetCSC(QString());
    EXPECT_TRUE(geral.CSC().isEmpty());
}

TEST_F(FisNFeTest, DocumentEventAndVoidingFolders)
{
    TArquivosConfNFe &arq = nfe.Configuracoes().Arquivos();
    const QString base = (vnftest::TestTmp() + "/fis_nfe_paths/");
    // Folders left by an earlier run would make the exists() check below pass by themselves, so
    // the tree is removed first.
    QDir(base).removeRecursively();
    arq.PathNFe = base + QStringLiteral("docs");
    arq.PathEvento = base + QStringLiteral("eventos");
    arq.PathInu = base + QStringLiteral("inu");
    arq.AdicionarLiteral = true;

    // The model argument picks the last folder: 65 gives NFCe although the component is still set
    // to NF-e, and 0 gives the folder of the configured model.
    EXPECT_TRUE(arq.GetPathNFe(TDateTime(), QString(), QString(), 65).endsWith(QLatin1String("/NFCe")));
    EXPECT_TRUE(arq.GetPathNFe(TDateTime(), QString(), QString(), 0).endsWith(QLatin1String("/NFe")));
    // With the component now on NFC-e, a call without arguments follows the setting, while an
    // explicit 55 still leads to the NFe folder.
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_TRUE(arq.GetPathNFe().endsWith(QLatin1String("/NFCe")));
    EXPECT_TRUE(arq.GetPathNFe(TDateTime(), QString(), QString(), 55).endsWith(QLatin1String("/NFe")));
    EXPECT_TRUE(arq.GetPathInu().endsWith(QLatin1String("inu/Inu")));

    // An event path gets two levels below PathEvento, the literal "Evento" and the name of the
    // event type. The call also creates the folder, which the second check relies on.
    const QString evento = arq.GetPathEvento(teCancelamento);
    EXPECT_TRUE(evento.endsWith(QLatin1String("eventos/Evento/Cancelamento"))) << evento.toStdString();
    EXPECT_TRUE(QDir(evento).exists());

    // With neither the literal nor an ordering rule left, nothing is appended and the configured
    // folder comes back unchanged, even for a cancellation.
    arq.AdicionarLiteral = false;
    arq.OrdenacaoPath.clear();
    EXPECT_EQ(arq.GetPathEvento(teCancelamento), base + QStringLiteral("eventos"));
}

TEST_F(FisNFeTest, ServiceLookupWithContingencyAuthorities)
{
    // The three SP rows differ only in the emission type: normal emission reaches the state's own
    // host, SVC-AN and SVC-RS the contingency authorities. The AC row shows an NFC-e state served
    // by the SVRS host. No row sets the environment, so the test hosts expected here come from the
    // default one.
    struct Caso {
        TpcnModeloDF modelo;
        QString uf;
        TpcnTipoEmissao forma;
        QString url;
    } casos[] = {
        {moNFe, "SP", teNormal, "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx"},
        {moNFe, "SP", teSVCAN, "https://hom.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx"},
        {moNFe, "SP", teSVCRS, "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
        {moNFCe, "AC", teNormal, "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
    };
    for (const Caso &c : casos) {
        nfe.Configuracoes().Geral().SetModeloDF(c.modelo);
        nfe.Configuracoes().WebServices().SetUF(c.uf);
        nfe.Configuracoes().Geral().SetFormaEmissao(c.forma);
        double versao = 0;
        // The outputs start as "x" so that an empty result proves the lookup overwrote them
        // instead of leaving them alone.
        QString url = "x", servico = "x", acao = "x";
        nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
        EXPECT_EQ(url, c.url);
        EXPECT_DOUBLE_EQ(versao, 4.00);
        EXPECT_TRUE(servico.isEmpty());
        EXPECT_TRUE(acao.isEmpty());
    }
    // The version lookup depends on the current settings too, so the emission type is set
    // explicitly instead of relying on the last row of the table.
    nfe.Configuracoes().Geral().SetFormaEmissao(teNormal);
    EXPECT_EQ(nfe.LerVersaoDeParams(LayNfeStatusServico), u"4.00"_s);

    // BA names its own action section.
    nfe.Configuracoes().Geral().SetModeloDF(moNFe);
    nfe.Configuracoes().WebServices().SetUF(QStringLiteral("BA"));
    double versao = 0;
    QString url, servico, acao;
    nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
    EXPECT_EQ(acao, u"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"_s);
}

TEST_F(FisNFeTest, SchemaNamesAndFiles)
{
    EXPECT_EQ(nfe.NomeServicoToNomeSchema(QStringLiteral("NfeStatusServico")), u"consStatServ"_s);
    EXPECT_EQ(nfe.NomeServicoToNomeSchema(QStringLiteral("NfeConsultaProtocolo")), u"consSitNFe"_s);
    EXPECT_EQ(nfe.NomeServicoToNomeSchema(QStringLiteral("NfeAutorizacao")), u"Nfe"_s);
    // A name that has no schema gives an empty string, not an error.
    EXPECT_TRUE(nfe.NomeServicoToNomeSchema(QStringLiteral("URL-QRCode")).isEmpty());

    EXPECT_EQ(nfe.GerarNomeArqSchema(LayNfeStatusServico, 4.00), kSchemas + u"consStatServ_v4.00.xsd"_s);
    EXPECT_EQ(nfe.GerarNomeArqSchema(LayNfeInutilizacao, 4.00), kSchemas + u"inutNFe_v4.00.xsd"_s);

    // The event schema is named after the six-digit event code and the version with two decimals,
    // so a cancellation at 1.00 becomes e110111_v1.00.xsd. Version 0 yields no name at all.
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schcancNFe, 1.00), kSchemas + u"e110111_v1.00.xsd"_s);
    EXPECT_TRUE(nfe.GerarNomeArqSchemaEvento(schcancNFe, 0).isEmpty());
    // The EPEC schema depends on the model: under NFC-e its name carries the suffix "NFCe" after
    // the code 110140.
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schEnvEPEC, 1.00), kSchemas + u"e110140NFCe_v1.00.xsd"_s);
    // Matching names alone would not show that the files are there, so both are looked up on disk,
    // still under the NFC-e model set above.
    for (const QString &arq : {nfe.GerarNomeArqSchemaEvento(schcancNFe, 1.00),
                               nfe.GerarNomeArqSchemaEvento(schEnvEPEC, 1.00)})
        EXPECT_TRUE(QFile::exists(arq)) << arq.toStdString();
}

TEST(FisNFeStatusClasses, ProcessedConfirmedAndCancelledCodes)
{
    // Sweeping 0 to 999 also catches a code wrongly added to a group, which a list of the expected
    // codes would miss. The failing code is printed with the message.
    for (int c = 0; c < 1000; ++c) {
        const bool processado = c == 100 || c == 110 || c == 150 || c == 301 || c == 302 || c == 303;
        const bool cancelado = c == 101 || c == 135 || c == 151 || c == 155;
        EXPECT_EQ(TFisNFe::CstatProcessado(c), processado) << c;
        // The processed and confirmed groups hold the same six codes, so one expectation serves
        // both.
        EXPECT_EQ(TFisNFe::CstatConfirmada(c), processado) << c;
        EXPECT_EQ(TFisNFe::CstatCancelada(c), cancelado) << c;
    }
}

TEST(FisNFeStatusClasses, AuthorisationOrReception)
{
    // Version 4.00 answers true even for NFC-e in state 13, and 3.10 does so except for that pair;
    // the 3.00 and 2.00 rows answer false. The two 3.10 rows for state 13 show that the exception
    // concerns NFC-e and not NF-e.
    struct Caso {
        TpcnVersaoDF versao;
        TpcnModeloDF modelo;
        int uf;
        bool autorizacao;
    } casos[] = {
        {ve310, moNFCe, 13, false}, {ve310, moNFCe, 35, true}, {ve400, moNFCe, 13, true},
        {ve310, moNFe, 13, true},   {ve300, moNFe, 35, false}, {ve200, moNFCe, 35, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TFisNFe::EhAutorizacao(c.versao, c.modelo, c.uf), c.autorizacao)
            << c.versao << " " << c.modelo << " " << c.uf;
}

TEST_F(FisNFeTest, StatusChangeFiresOncePerChange)
{
    EXPECT_EQ(nfe.Status(), stIdle);
    std::vector<TStatusFisNFe> vistos;
    // The handler reads Status() from the component, so the recorded values also prove that the
    // new status is in place before the event fires.
    nfe.OnStatusChange = [&](TComponent *sender) {
        EXPECT_EQ(sender, &nfe);
        vistos.push_back(nfe.Status());
    };
    nfe.SetStatus(stNFeStatusServico);
    // Setting the same status again must not fire, hence two entries after three calls.
    nfe.SetStatus(stNFeStatusServico);
    nfe.SetStatus(stIdle);
    EXPECT_EQ(vistos, (std::vector<TStatusFisNFe>{stNFeStatusServico, stIdle}));
}

TEST_F(FisNFeTest, EmailRunsWithItsStatusAndEndsIdle)
{
    // Without a mail component the call fails, and the status must not stay at the e-mail value
    // afterwards.
    EXPECT_EQ(ErrorOf([&] { nfe.EnviarEmail("a@b.c", "assunto", {"corpo"}); }),
              u"Componente FisMail não associado"_s);
    EXPECT_EQ(nfe.Status(), stIdle);

    // Stands in for the mail component and sends nothing: Send only records the status the NF-e
    // component has at that moment. The recorded value starts as stIdle, so a Send that never ran
    // would fail the check.
    class StatusMail : public TFisMail {
    public:
        StatusMail(TComponent *owner, TFisNFe &n) : TFisMail(owner), nfe(n) {}
        void Send() override { visto = nfe.Status(); }
        TFisNFe &nfe;
        TStatusFisNFe visto = stIdle;
    } mail(nullptr, nfe);
    nfe.SetMAIL(&mail);
    nfe.EnviarEmail("a@b.c", "assunto", {"corpo"});
    EXPECT_EQ(mail.visto, stNFeEmail);
    EXPECT_EQ(nfe.Status(), stIdle);
    // The local mail object is destroyed before the fixture's component, so it is detached while
    // it still exists.
    nfe.SetMAIL(nullptr);
}

namespace {

// The cases fill this by position, so the field order must match the rows of the table below.
struct ChaveCaso {
    const char *nome;
    QString ufDest;
    TpcnTipoNFe tpNF;
    int cMunDest, cMunEmit;
    TpcnTipoEmissao tpEmis;
    QString cnpjCpfDest;
    Currency vNF, vICMS, vST;
    TDateTime dEmi;
    QString chave;  // check digits computed apart
};

} // namespace

TEST(FisNFeContingencia, DataKeyOfADocument)
{
    // The key has 36 digits: state (2), emission type (1), CNPJ or CPF (14), total in cents (14),
    // ICMS flag, ST flag, day (2) and check digit. The second case reads 35, 2, 11222333000181,
    // 00000000123457, 1, 1, 28, 6: the tax id is trimmed, 1234.565 rounds up to 1234.57, and a
    // flag is 1 for an amount above zero and 2 for zero. The first case writes zeros instead of
    // the foreign id "ABC123"; the third pads the CPF to 14 digits and takes state 41 from the
    // issuer.
    const ChaveCaso casos[] = {
        {"foreign recipient, normal emission", "EX", tnSaida, 9999999, 3550308, teNormal, "ABC123",
         Currency(150), Currency(0), Currency(0), EncodeDate(2021, 3, 5), "990000000000000000000000001500022055"},
        {"outgoing: recipient's state; contingency", "SP", tnSaida, 3550308, 4106902, teContingencia,
         " 11222333000181 ", Currency::FromDouble(1234.565), Currency(10), Currency(1), EncodeDate(2021, 2, 28),
         "352112223330001810000000012345711286"},
        {"incoming: issuer's state; SVC-RS; CPF", "SP", tnEntrada, 3550308, 4106902, teSVCRS, "12345678909",
         Currency::FromDouble(0.01), Currency(0), Currency(2), EncodeDate(2021, 1, 1),
         "417000123456789090000000000000121012"},
    };
    for (const ChaveCaso &c : casos) {
        TNFe doc;
        doc.Dest.EnderDest.UF = c.ufDest;
        doc.Ide.tpNF = c.tpNF;
        doc.Dest.EnderDest.cMun = c.cMunDest;
        doc.Emit.EnderEmit.cMun = c.cMunEmit;
        doc.Ide.tpEmis = c.tpEmis;
        doc.Dest.CNPJCPF = c.cnpjCpfDest;
        doc.Total.ICMSTot.vNF = c.vNF;
        doc.Total.ICMSTot.vICMS = c.vICMS;
        doc.Total.ICMSTot.vST = c.vST;
        doc.Ide.dEmi = c.dEmi;
        EXPECT_EQ(TFisNFe::GerarChaveContingencia(doc), c.chave) << c.nome;
    }
}

TEST(FisNFeContingencia, OtherEmissionTypesWriteZero)
{
    // Index 2 is the emission type digit, right after the two digits of the state. These types
    // have no digit of their own in the key and write 0.
    for (TpcnTipoEmissao t : {teNormal, teSCAN, teDPEC, teSVCSP, teOffLine}) {
        TNFe doc;
        doc.Ide.tpEmis = t;
        doc.Ide.tpNF = tnSaida;
        doc.Dest.EnderDest.cMun = 3550308;
        EXPECT_EQ(TFisNFe::GerarChaveContingencia(doc).at(2), u'0') << t;
    }
    // Counterpart of the loop above: FS-DA writes 5 and SVC-AN writes 6. The digits 2 and 7 are
    // covered by the table of whole keys.
    for (TpcnTipoEmissao t : {teFSDA, teSVCAN}) {
        TNFe doc;
        doc.Ide.tpEmis = t;
        doc.Dest.EnderDest.cMun = 3550308;
        doc.Ide.tpNF = tnSaida;
        EXPECT_EQ(TFisNFe::GerarChaveContingencia(doc).at(2), t == teFSDA ? u'5' : u'6');
    }
}
