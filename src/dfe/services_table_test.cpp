/*
 * Checks how TFisDFe finds the address, version and SOAP action of a fiscal service in a table of
 * ini sections such as "NFe_SP_P". Expected addresses are read from the authorities' XML lists and
 * a JSON file by small helpers that do not use the searched table, so a wrong entry shows as a
 * mismatch. The fixture gives each test a new component, and Lookup gathers the results of one
 * search. The table comes from the built-in resource, from an ini file or from lines written into
 * Params. A component remembers its table, so the source has to be set before its first search.
 */
#include "dfe/fis_dfe.h"

#include "dfe/dfe_resources.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/dfe_exception_test_support.h"
#include "fiscal/util/fis_util_file.h"
#include "testing/qstring_printer.h"
#include "testing/error_of.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QXmlStreamReader>

#include <functional>

#include <gtest/gtest.h>

using pcnConversao::taHomologacao;
using pcnConversao::taProducao;

namespace {

const QString kData = (vnftest::ServicesDataDir() + "/");

// The authorities' lists read on their own: (sigla, "homologacao"/"producao",
// element) -> address.
QMap<QString, QString> ReadList(const QString &file)
{
    QFile f(kData + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QXmlStreamReader xml(&f);
    QMap<QString, QString> out;
    // Both are carried from one element to the next, since a service element names neither its
    // state nor its environment. After sigla SP and producao, the element NfeStatusServico is
    // stored under "SP|producao|NfeStatusServico".
    QString sigla, env;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // UF and WS are only containers: readElementText() fails on an element that has child
        // elements, so they are passed over. A repeated key would keep its last address.
        const QString name = xml.name().toString();
        if (name == QLatin1String("sigla"))
            sigla = xml.readElementText();
        else if (name == QLatin1String("homologacao") || name == QLatin1String("producao"))
            env = name;
        else if (name != QLatin1String("UF") && name != QLatin1String("WS"))
            out.insert(sigla + u'|' + env + u'|' + name, xml.readElementText().trimmed());
    }
    return out;
}

// The check on the key matters as much as the value: without it a missing entry would give an
// empty string, which would match an empty result of the search. A missing key is reported and the
// test goes on.
QString Address(const QMap<QString, QString> &list, const QString &sigla, pcnConversao::TpcnTipoAmbiente amb,
                const QString &element)
{
    const QString key =
        sigla + u'|' + (amb == taProducao ? QStringLiteral("producao") : QStringLiteral("homologacao")) + u'|' + element;
    EXPECT_TRUE(list.contains(key)) << key.toStdString();
    return list.value(key);
}

QString ConsultaPage(const QString &uf, pcnConversao::TpcnTipoAmbiente amb)
{
    QFile f(kData + QStringLiteral("sped-nfe__uri_consulta_nfce.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll())
        .object()
        .value(amb == taProducao ? QStringLiteral("1") : QStringLiteral("2"))
        .toObject()
        .value(uf)
        .toString();
}

using dfetest::ErrorOf;

QString ServicesDir(const QString &name) { return vnftest::TempDir(QStringLiteral("services/") + name) + u'/'; }

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failed open ends
// this helper, not the calling test. WriteOnly drops the old content, and the destructor closes
// the file before the caller goes on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The NF-e component's table, and no override file.
class ServicesTable : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so changes to Params or to the settings do
    // not reach the next one.
    void SetUp() override
    {
        dfe.Configuracoes().WebServices().ResourceName = QStringLiteral("FisNFeServicos");
        dfe.Configuracoes().Arquivos().SetIniServicos((vnftest::TestTmp() + "/services/none.ini"));
    }

    struct Found {
        QString url, servico, soapAction;
        double versao;
    };
    // versao goes both ways: it enters as the version asked for and leaves as the one the search
    // settled on, so asking for 4.00 can return 1.00. An exception passes through, which lets
    // ErrorOf see its message.
    Found Lookup(const QString &modelo, const QString &uf, pcnConversao::TpcnTipoAmbiente amb,
                 const QString &servico, double versao)
    {
        Found f{{}, {}, {}, versao};
        dfe.LerServicoDeParams(modelo, uf, amb, servico, f.versao, f.url, f.servico, f.soapAction);
        return f;
    }

    TFisDFe dfe{nullptr};
};

const QString kNFe55 = QStringLiteral("sped-nfe__wsnfe_4.00_mod55.xml");
const QString kNFe65 = QStringLiteral("sped-nfe__wsnfe_4.00_mod65.xml");

} // namespace

TEST_F(ServicesTable, NFCeExamples)
{
    const auto nfce = ReadList(kNFe65);

    // AC has no authorisation of its own: NFCe_AC_H hands over to NFCe_SVRS_H.
    Found f = Lookup("NFCe", "AC", taHomologacao, "NfeAutorizacao", 4.00);
    EXPECT_EQ(f.url, Address(nfce, "SVRS", taHomologacao, "NfeAutorizacao"));
    EXPECT_EQ(f.versao, 4.00);

    // Its own QR Code page, a plain key: no redirection, the version stays.
    f = Lookup("NFCe", "AC", taProducao, "URL-QRCode", 2.00);
    EXPECT_EQ(f.url, Address(nfce, "AC", taProducao, "NfeConsultaQR"));
    EXPECT_EQ(f.versao, 2.00);
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "AC", taProducao, "URL-ConsultaNFCe", 2.00), ConsultaPage("AC", taProducao));

    // SP: URL-QRCode_1.00 is the highest version up to 2.00.
    f = Lookup("NFCe", "SP", taProducao, "URL-QRCode", 2.00);
    EXPECT_EQ(f.url, Address(nfce, "SP", taProducao, "NfeConsultaQR"));
    EXPECT_EQ(f.versao, 1.00);
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-ConsultaNFCe", 2.00),
              ConsultaPage("SP", taHomologacao));
    // Version 0 reads the plain keys: the pages before QR Code version 1.
    EXPECT_TRUE(dfe.LerURLDeParams("NFCe", "SP", taProducao, "URL-QRCode", 0)
                    .endsWith(QStringLiteral("/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx")));
    EXPECT_EQ(dfe.LerVersaoDeParams("NFCe", "SP", taProducao, "URL-QRCode", 0), 0);

    // SP's own services.
    EXPECT_EQ(Lookup("NFCe", "SP", taProducao, "NfeRetAutorizacao", 4.00).url,
              Address(nfce, "SP", taProducao, "NfeRetAutorizacao"));
    // No entry of 4.00 is needed: the highest one not above it, 1.00, answers, and versao tells
    // the caller so.
    EXPECT_EQ(Lookup("NFCe", "SP", taProducao, "EventoEPEC", 4.00).versao, 1.00);

    // SVAN has an empty section and no "Usar".
    EXPECT_EQ(ErrorOf([&] { Lookup("NFCe", "SVAN", taProducao, "NfeStatusServico", 4.00); }),
              QStringLiteral("URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFCe_SVAN_P\" "
                             "no arquivo \"FisNFeServicos\""));
}

TEST_F(ServicesTable, NFeAuthoritiesAndActions)
{
    const auto nfe = ReadList(kNFe55);

    // Asked as "NFeStatusServico" here and as "NfeStatusServico" elsewhere, with the same address
    // expected: the case of a service name does not matter.
    Found ba = Lookup("NFe", "BA", taProducao, "NFeStatusServico", 4.00);
    EXPECT_EQ(ba.url, Address(nfe, "BA", taProducao, "NfeStatusServico"));
    EXPECT_EQ(ba.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
    EXPECT_TRUE(ba.servico.isEmpty());
    // An empty SOAP action is a normal result, not an error: BA's entry brings one, SP's does not.
    Found sp = Lookup("NFe", "SP", taProducao, "NFeStatusServico", 4.00);
    EXPECT_TRUE(sp.soapAction.isEmpty());
    EXPECT_TRUE(sp.servico.isEmpty());

    // The section name has a hyphen, SVC-AN, but the list's sigla is SVCAN, so the two sides need
    // different spellings.
    EXPECT_EQ(Lookup("NFe", "SVC-AN", taHomologacao, "NfeAutorizacao", 4.00).url,
              Address(nfe, "SVCAN", taHomologacao, "NfeAutorizacao"));
    EXPECT_EQ(Lookup("NFe", "SVC-RS", taProducao, "NfeRetAutorizacao", 4.00).url,
              Address(nfe, "SVCRS", taProducao, "NfeRetAutorizacao"));
    // The national environment: the event service of layout 4.00, and the older one.
    EXPECT_EQ(Lookup("NFe", "AN", taProducao, "RecepcaoEvento", 4.00).url,
              Address(nfe, "AN", taProducao, "RecepcaoEvento"));
    // With 3.10 asked for, an entry of 4.00 is too high, so the search falls to the one of 1.00,
    // whose address the list keeps under RecepcaoEPEC.
    Found older = Lookup("NFe", "AN", taProducao, "RecepcaoEvento", 3.10);
    EXPECT_EQ(older.url, Address(nfe, "AN", taProducao, "RecepcaoEPEC"));
    EXPECT_EQ(older.versao, 1.00);
    EXPECT_EQ(Lookup("NFe", "AN", taHomologacao, "NFeDistribuicaoDFe", 4.00).versao, 1.01);

    // An unknown state fails on the section name, built from model, UF and P or H. An empty model
    // or UF has a message of its own instead of a search for a name like "NFe__P".
    EXPECT_EQ(ErrorOf([&] { Lookup("NFe", "XX", taProducao, "NfeStatusServico", 4.00); }),
              QStringLiteral("Sessão \"NFe_XX_P\", não encontrada no arquivo \"FisNFeServicos\""));
    EXPECT_EQ(ErrorOf([&] { Lookup("", "SP", taProducao, "NfeStatusServico", 4.00); }),
              QStringLiteral("ModeloDFe não pode ser vazio"));
    EXPECT_EQ(ErrorOf([&] { Lookup("NFe", "", taProducao, "NfeStatusServico", 4.00); }),
              QStringLiteral("UF não pode ser vazia"));
}

TEST_F(ServicesTable, StatusServiceOfEveryState)
{
    // The authority serving each state, by model.
    struct Row {
        const char *uf, *nfe, *nfce;
    };
    // The two columns differ for BA, MA and PE, where NFC-e goes to SVRS but NF-e does not. A
    // changed redirection in the table has to be followed here.
    const Row rows[] = {
        {"AC", "SVRS", "SVRS"}, {"AL", "SVRS", "SVRS"}, {"AP", "SVRS", "SVRS"}, {"AM", "AM", "AM"},
        {"BA", "BA", "SVRS"},   {"CE", "SVRS", "SVRS"}, {"DF", "SVRS", "SVRS"}, {"ES", "SVRS", "SVRS"},
        {"GO", "GO", "GO"},     {"MA", "SVAN", "SVRS"}, {"MG", "MG", "MG"},     {"MS", "MS", "MS"},
        {"MT", "MT", "MT"},     {"PA", "SVRS", "SVRS"}, {"PB", "SVRS", "SVRS"}, {"PE", "PE", "SVRS"},
        {"PI", "SVRS", "SVRS"}, {"PR", "PR", "PR"},     {"RJ", "SVRS", "SVRS"}, {"RN", "SVRS", "SVRS"},
        {"RO", "SVRS", "SVRS"}, {"RR", "SVRS", "SVRS"}, {"RS", "RS", "RS"},     {"SC", "SVRS", "SVRS"},
        {"SE", "SVRS", "SVRS"}, {"SP", "SP", "SP"},     {"TO", "SVRS", "SVRS"},
    };
    const auto nfe = ReadList(kNFe55);
    const auto nfce = ReadList(kNFe65);
    for (const Row &r : rows) {
        for (auto amb : {taProducao, taHomologacao}) {
            const std::string where = std::string(r.uf) + (amb == taProducao ? " P" : " H");
            Found f = Lookup("NFe", r.uf, amb, "NfeStatusServico", 4.00);
            EXPECT_EQ(f.url, Address(nfe, r.nfe, amb, "NfeStatusServico")) << "NF-e " << where;
            // The version stays 4.00 also when another authority's section supplied the address,
            // as SVRS does for AC.
            EXPECT_EQ(f.versao, 4.00) << where;
            f = Lookup("NFCe", r.uf, amb, "NfeStatusServico", 4.00);
            EXPECT_EQ(f.url, Address(nfce, r.nfce, amb, "NfeStatusServico")) << "NFC-e " << where;
            EXPECT_EQ(f.versao, 4.00) << where;
            // Every state keeps its own QR Code page.
            EXPECT_FALSE(dfe.LerURLDeParams("NFCe", r.uf, amb, "URL-QRCode", 2.00).isEmpty()) << where;
        }
    }
}

TEST_F(ServicesTable, SectionsInTheirOrder)
{
    // The final comparison is sensitive to order: RS stands before RR because the table has them
    // that way, unlike the rows of the test above.
    const char *const states[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                  "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RS", "RR", "SC", "SE", "SP", "TO"};
    QStringList expected;
    for (const char *prefix : {"NFe", "NFCe"}) {
        for (const char *st : states)
            for (const char *env : {"P", "H"})
                expected << QStringLiteral("%1_%2_%3").arg(prefix, st, env);
        const QStringList authorities = QString(prefix) == QLatin1String("NFe")
                                            ? QStringList{"SVAN", "SVRS", "SVC-AN", "SVC-RS", "AN"}
                                            : QStringList{"SVAN", "SVRS"};
        for (const QString &a : authorities)
            for (const char *env : {"P", "H"})
                expected << QStringLiteral("%1_%2_%3").arg(prefix, a, env);
    }
    expected << "WSDL_V4" << "SOAP_V4" << "WSDL_V4_SP" << "SOAP_V4_SP" << "SOAP_V4_BA";
    // Guards the expected list itself: NFe has (27 + 5) * 2 = 64 sections, NFCe (27 + 2) * 2 = 58,
    // and the five WSDL and SOAP sections bring the sum to 127.
    ASSERT_EQ(expected.size(), 127);

    dfe.LerParamsIni();
    TMemIniFile table;
    table.SetStrings(dfe.Configuracoes().WebServices().Params);
    QStringList sections;
    table.ReadSections(sections);
    EXPECT_EQ(sections, expected);
    // Title lines are comments.
    EXPECT_TRUE(dfe.Configuracoes().WebServices().Params.first().startsWith(u';'));
}

TEST_F(ServicesTable, VersionRulesAndRedirections)
{
    // Lines written into Params before the first search are taken as the table, in place of the
    // built-in one.
    QStringList &params = dfe.Configuracoes().WebServices().Params;
    // The lower-case key and the decimal comma in 3,10 must both be understood, while "4.00b" is
    // no number and must not win over 4.00. A and B point at each other; C has an entry of its own
    // besides its redirection.
    params = QStringLiteral("[NFe_SP_P]\n"
                            "NfeStatusServico=plain\n"
                            "nfestatusservico_2.00=v2\n"
                            "NfeStatusServico_3,10=v31\n"
                            "NfeStatusServico_4.00=v4\n"
                            "NfeStatusServico_4.00b=bad\n"
                            "[NFe_A_P]\nUsar=NFe_B_P\n"
                            "[NFe_B_P]\nUsar=NFe_A_P\n"
                            "[NFe_C_P]\nUsar=NFe_SP_P\nNfeStatusServico_1.00=c1\n")
                 .split(u'\n');
    struct Case {
        const char *uf;
        double pedida;
        const char *url;
        double versao;
    };
    // Each row holds state, requested version, expected address and expected version. 3.50 passes
    // over 4.00 and takes 3.10; 1.00 lies below the lowest versioned key, 2.00, so the plain key
    // answers and 1.00 comes back unchanged. For C at 0.50 its own 1.00 is too high, so NFe_SP_P
    // is searched with 0.50 and its plain key answers.
    const Case cases[] = {
        {"SP", 4.00, "v4", 4.00}, {"SP", 4.10, "v4", 4.00}, {"SP", 3.50, "v31", 3.10}, {"SP", 2.00, "v2", 2.00},
        {"SP", 1.00, "plain", 1.00}, {"SP", 0, "plain", 0},
        // A version that the own section serves stays there; a higher one
        // is served by the redirection, searched with the requested version.
        {"C", 1.00, "c1", 1.00}, {"C", 0.50, "plain", 0.50},
    };
    for (const Case &c : cases) {
        Found f = Lookup("NFe", c.uf, taProducao, "NfeStatusServico", c.pedida);
        EXPECT_EQ(f.url, c.url) << c.uf << " " << c.pedida;
        EXPECT_EQ(f.versao, c.versao) << c.uf << " " << c.pedida;
    }
    // A sends the search to B and B sends it back to A; without a check for sections already
    // visited it would never end. The message names A, where the search began.
    EXPECT_EQ(ErrorOf([&] { Lookup("NFe", "A", taProducao, "NfeStatusServico", 4.00); }),
              QStringLiteral("Redirecionamento circular detectado: Sessão \"NFe_A_P\" no arquivo \"FisNFeServicos\""));
}

// An address asked again comes from the table as loaded: the same until
// the table is read anew, then the new one.
TEST_F(ServicesTable, AddressAskedAgainFollowsTheLoadedTable)
{
    QStringList &params = dfe.Configuracoes().WebServices().Params;
    params = QStringLiteral("[NFCe_SP_H]\nURL-QRCode_2.00=first\nURL-ConsultaNFCe_2.00=query\n").split(u'\n');
    // The second round repeats both questions in turn, so a remembered address must be kept apart
    // by service, not just as the last answer.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-QRCode", 2.00), "first");
        EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-ConsultaNFCe", 2.00), "query");
    }
    // Same state and service but the other environment: the address remembered for NFCe_SP_H must
    // not be given out for NFCe_SP_P.
    EXPECT_EQ(ErrorOf([&] { dfe.LerURLDeParams("NFCe", "SP", taProducao, "URL-QRCode", 2.00); }),
              QStringLiteral("Sessão \"NFCe_SP_P\", não encontrada no arquivo \"FisNFeServicos\""));

    params = QStringLiteral("[NFCe_SP_H]\nURL-QRCode_2.00=second\n").split(u'\n');
    // Params already holds the new line, yet the old address returns until LerParamsIni is called.
    // That call keeps lines already in Params, or "second" would be lost to the built-in table.
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-QRCode", 2.00), "first");
    dfe.LerParamsIni();
    EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-QRCode", 2.00), "second");
    EXPECT_EQ(ErrorOf([&] { dfe.LerURLDeParams("NFCe", "SP", taHomologacao, "URL-ConsultaNFCe", 2.00); }),
              QStringLiteral("URL para o serviço \"URL-ConsultaNFCe\" não encontrada na sessão \"NFCe_SP_H\" no "
                             "arquivo \"FisNFeServicos\""));
}

TEST_F(ServicesTable, SchemaVersionWins)
{
    class WithSchema : public TFisDFe {
    public:
        // While a base constructor runs, C++ does not dispatch virtual calls to the derived class.
        // Inicializar is therefore called from this body, when the override of
        // NomeServicoToNomeSchema is already in force.
        WithSchema() : TFisDFe(nullptr, false) { Inicializar(); }
        QString NomeServicoToNomeSchema(const QString &servico) override
        {
            return servico == QLatin1String("NfeStatusServico") ? QStringLiteral("consStatServ") : QString();
        }
    } nfe;
    nfe.Configuracoes().WebServices().ResourceName = QStringLiteral("FisNFeServicos");
    nfe.Configuracoes().Arquivos().SetIniServicos((vnftest::TestTmp() + "/services/none.ini"));
    const QString schemas = ServicesDir(QStringLiteral("schemas"));
    WriteFile(schemas + "consStatServ_v3.10.xsd", "<x/>");
    nfe.Configuracoes().Arquivos().SetPathSchemas(schemas);

    // Goes in as 4.00 and must come out as 3.10. The table alone returns 4.00 for RS, as
    // StatusServiceOfEveryState shows, so 3.10 can only come from the name of the schema file; the
    // address is still the table's.
    double versao = 4.00;
    QString url;
    nfe.LerServicoDeParams("NFe", "RS", taProducao, "NfeStatusServico", versao, url);
    EXPECT_EQ(url, Address(ReadList(kNFe55), "RS", taProducao, "NfeStatusServico"));
    EXPECT_EQ(versao, 3.10);

    // The schema lookup needs the folder to hold a schema.
    nfe.Configuracoes().Arquivos().SetPathSchemas(ServicesDir(QStringLiteral("noschemas")));
    EXPECT_TRUE(ErrorOf([&] { nfe.LerVersaoDeParams("NFe", "RS", taProducao, "NfeStatusServico", 4.00); })
                    .startsWith(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n")));
}

TEST_F(ServicesTable, FileBesideTheProgramReplacesTheTable)
{
    const QString dir = ServicesDir(QStringLiteral("override"));
    TArquivosConf &arquivos = dfe.Configuracoes().Arquivos();
    arquivos.SetIniServicos(dir + "FisNFeServicos.ini");
    // Written before the first search, and at the path read back from IniServicos(), so that the
    // file lies exactly where the component looks.
    WriteFile(arquivos.IniServicos(), "; local\r\n[NFe_SP_H]\r\nNfeStatusServico_4.00=https://127.0.0.1/ws\r\n");
    EXPECT_EQ(dfe.LerURLDeParams("NFe", "SP", taHomologacao, "NfeStatusServico", 4.00), "https://127.0.0.1/ws");
    // No fallback to the built-in table for what the file lacks.
    EXPECT_EQ(ErrorOf([&] { dfe.LerURLDeParams("NFe", "RS", taHomologacao, "NfeStatusServico", 4.00); }),
              QStringLiteral("Sessão \"NFe_RS_H\", não encontrada no arquivo \"FisNFeServicos\""));

    // Read once: a change of the file is not seen by the same component.
    WriteFile(arquivos.IniServicos(), "[NFe_SP_H]\r\nNfeStatusServico_4.00=https://changed/ws\r\n");
    EXPECT_EQ(dfe.LerURLDeParams("NFe", "SP", taHomologacao, "NfeStatusServico", 4.00), "https://127.0.0.1/ws");

    // An empty file gives the built-in table.
    TFisDFe other(nullptr);
    other.Configuracoes().WebServices().ResourceName = QStringLiteral("FisNFeServicos");
    other.Configuracoes().Arquivos().SetIniServicos(dir + "empty.ini");
    WriteFile(dir + "empty.ini", "");
    EXPECT_EQ(other.LerURLDeParams("NFe", "SP", taHomologacao, "NfeStatusServico", 4.00),
              Address(ReadList(kNFe55), "SP", taHomologacao, "NfeStatusServico"));

    // By default the file is the program's folder + ResourceName + ".ini".
    TFisDFe fresh(nullptr);
    fresh.Configuracoes().WebServices().ResourceName = QStringLiteral("FisNFeServicos");
    TConfiguracoes standalone(nullptr);
    // Changing ResourceName does not rename the default file: it stays FisServicos.ini although
    // the resource is now FisNFeServicos.
    EXPECT_EQ(fresh.Configuracoes().Arquivos().IniServicos(), FisUtil::ApplicationPath() + "FisServicos.ini");
    EXPECT_TRUE(standalone.Arquivos().IniServicos().isEmpty());
}

// Stands outside the fixture because ResourceName must keep its default here. The message shows
// that default to be FisServicos, which has no resource, so a component has to name its own before
// the first search.
TEST(ServicesTableResource, OnlyTheNFeTableIsBuiltIn)
{
    EXPECT_TRUE(ExisteRecursoInterno(QStringLiteral("fisnfeservicos")));
    TFisDFe dfe(nullptr);
    dfe.Configuracoes().Arquivos().SetIniServicos((vnftest::TestTmp() + "/services/none.ini"));
    EXPECT_EQ(ErrorOf([&] { dfe.LerURLDeParams("NFe", "SP", taProducao, "NfeStatusServico", 4.00); }),
              QStringLiteral("Recurso \"FisServicos\" não encontrado"));
}
