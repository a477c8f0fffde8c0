#include "dfe/configuracoes.h"

#include "dfe/dfe_test_support.h"
#include "dfe/fis_dfe.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/dfe_exception_test_support.h"
#include "fiscal/util/fis_util_file.h"
#include "testing/qstring_printer.h"
#include "testing/error_of.h"
#include "testing/temp_dir.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace dfetest;

namespace {

using dfetest::ErrorOf;

// The added delimiter lets the tests append level names straight to the result.
QString ConfDir(const QString &name) { return vnftest::TempDir(QStringLiteral("conf/") + name) + u'/'; }

// Stand-ins for every back-end class the choices name.
struct AllBackEnds {
    ScopedBackend c1{ScopedBackend::Crypt, "TDFeOpenSSL"};
    ScopedBackend c2{ScopedBackend::Crypt, "TDFeCapicom"};
    ScopedBackend c3{ScopedBackend::Crypt, "TDFeWinCrypt"};
    ScopedBackend h1{ScopedBackend::Http, "TDFeHttpWinHttp"};
    ScopedBackend h2{ScopedBackend::Http, "TDFeHttpOpenSSL"};
    ScopedBackend h3{ScopedBackend::Http, "TDFeHttpIndy"};
    ScopedBackend s1{ScopedBackend::Signer, "TDFeSSLXmlSignMsXml"};
    ScopedBackend s2{ScopedBackend::Signer, "TDFeSSLXmlSignMsXmlCapicom"};
    ScopedBackend s3{ScopedBackend::Signer, "TDFeSSLXmlSignLibXml2"};
};

} // namespace

// Checks that one combination sets the crypt, HTTP and signer choices together, and that a later
// single choice changes what combination is reported.
TEST(Configuracoes, LibraryChoiceSelectsThreeBackEnds)
{
    AllBackEnds standIns;
    TFisDFe dfe(nullptr);
    TGeralConf &geral = dfe.Configuracoes().Geral();
    // Each row has the choices and the class names apart, because two choices can share a class:
    // httpWinINet and httpWinHttp both lead to "TDFeHttpWinHttp".
    struct Row {
        TSSLLib lib;
        TSSLCryptLib crypt;
        TSSLHttpLib http;
        TSSLXmlSignLib xs;
        const char *cryptClass, *httpClass, *xsClass;
    };
    // The libNone row comes last, so it also shows that real back ends are given up again for the
    // base classes.
    const Row rows[] = {
        {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2, "TDFeOpenSSL", "TDFeHttpOpenSSL", "TDFeSSLXmlSignLibXml2"},
        {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom, "TDFeCapicom", "TDFeHttpWinHttp",
         "TDFeSSLXmlSignMsXmlCapicom"},
        {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom, "TDFeCapicom", "TDFeHttpIndy",
         "TDFeSSLXmlSignMsXmlCapicom"},
        {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2, "TDFeWinCrypt", "TDFeHttpWinHttp", "TDFeSSLXmlSignLibXml2"},
        {libNone, cryNone, httpNone, xsNone, "TDFeSSLCryptClass", "TDFeSSLHttpClass", "TDFeSSLXmlSignClass"},
    };
    for (const Row &r : rows) {
        // The same component serves every row, so each one also tests the change from the row
        // before it, such as OpenSSL to Capicom.
        geral.SetSSLLib(r.lib);
        EXPECT_EQ(geral.SSLLib(), r.lib);
        EXPECT_EQ(geral.SSLCryptLib(), r.crypt);
        EXPECT_EQ(geral.SSLHttpLib(), r.http);
        EXPECT_EQ(geral.SSLXmlSignLib(), r.xs);
        // The same three choices are read from the facade, which shows that the group did not
        // merely remember them.
        EXPECT_EQ(dfe.SSL().SSLCryptLib(), r.crypt);
        EXPECT_EQ(dfe.SSL().SSLHttpLib(), r.http);
        EXPECT_EQ(dfe.SSL().SSLXmlSignLib(), r.xs);
        EXPECT_EQ(dfe.SSL().SSLCryptClass().ClassName(), r.cryptClass);
        EXPECT_EQ(dfe.SSL().SSLHttpClass().ClassName(), r.httpClass);
        EXPECT_EQ(dfe.SSL().SSLXmlSignClass().ClassName(), r.xsClass);
    }

    // One choice alone makes the combination custom, and back again.
    geral.SetSSLLib(libWinCrypt);
    // libWinCrypt stands for cryWinCrypt, httpWinHttp and xsLibXml2. With httpWinINet in the
    // middle no row fits, so the answer is libCustom until httpWinHttp returns.
    geral.SetSSLHttpLib(httpWinINet);
    EXPECT_EQ(geral.SSLLib(), libCustom);
    geral.SetSSLHttpLib(httpWinHttp);
    EXPECT_EQ(geral.SSLLib(), libWinCrypt);
    // libCustom changes no choice.
    geral.SetSSLLib(libCustom);
    // The crypt choice stays as libWinCrypt left it, yet the combination now reads as the
    // libCustom that was asked for.
    EXPECT_EQ(geral.SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(geral.SSLLib(), libCustom);
    // The settings window's order: the combination, then the stored single choices.
    geral.SetSSLLib(libOpenSSL);
    // The order matters: libOpenSSL chosen second would put httpOpenSSL over the single choice
    // just restored.
    geral.SetSSLHttpLib(httpWinHttp);
    EXPECT_EQ(geral.SSLLib(), libCustom);
    EXPECT_EQ(dfe.SSL().SSLHttpClass().ClassName(), "TDFeHttpWinHttp");

    // A refused signer leaves the choice as it was.
    EXPECT_TRUE(ErrorOf([&] { geral.SetSSLXmlSignLib(xsXmlSec); }).startsWith("Suporte a \"xsXmlSec\""));
    // xsLibXml2 came with libOpenSSL above, so the refusal must happen before the held choice is
    // overwritten.
    EXPECT_EQ(geral.SSLXmlSignLib(), xsLibXml2);
}

// Takes a class out of the registry for the length of a block and checks how far a combination
// gets before it is refused.
TEST(Configuracoes, ChoiceOfAMissingBackEndIsRefused)
{
    // Every choice has its class built in; a build without one refuses it.
    struct Missing {
        QString name;
        TDFeSSLCryptClassRef crypt;
        TDFeSSLHttpClassRef http;
        // The initializers look the name up as both kinds before the body removes it; after the
        // removal there would be nothing left to restore.
        explicit Missing(const QString &n)
            : name(n), crypt(DFeSSLClasses::ClasseCrypt(n)), http(DFeSSLClasses::ClasseHttp(n))
        {
            DFeSSLClasses::RemoverRegistro(n);
        }
        // Puts back just the kinds that had a maker, so the combinations tried later in this test
        // find their classes again.
        ~Missing()
        {
            if (crypt.Create)
                DFeSSLClasses::RegistrarCrypt(name, crypt.Create);
            if (http.Create)
                DFeSSLClasses::RegistrarHttp(name, http.Create);
        }
    };
    TFisDFe dfe(nullptr);
    TGeralConf &geral = dfe.Configuracoes().Geral();
    {
        // The block ends this object's life, so Capicom is registered again before the next class
        // is taken out.
        Missing capicom(QStringLiteral("TDFeCapicom"));
        EXPECT_EQ(ErrorOf([&] { geral.SetSSLLib(libCapicom); }),
                  QStringLiteral("Classe \"TDFeCapicom\" não disponível nesta compilação"));
        // The crypt class is the missing one and is refused first, so the component still has the
        // choices it started with.
        EXPECT_EQ(geral.SSLLib(), libNone);
        EXPECT_EQ(geral.SSLCryptLib(), cryNone);
    }

    // Part of the row set before the refusal: the combination follows.
    {
        Missing winHttp(QStringLiteral("TDFeHttpWinHttp"));
        EXPECT_EQ(ErrorOf([&] { geral.SetSSLLib(libWinCrypt); }),
                  QStringLiteral("Classe \"TDFeHttpWinHttp\" não disponível nesta compilação"));
        // The crypt choice was accepted before the HTTP class was refused. cryWinCrypt with
        // httpNone matches no combination, hence libCustom rather than libNone.
        EXPECT_EQ(geral.SSLCryptLib(), cryWinCrypt);
        EXPECT_EQ(geral.SSLHttpLib(), httpNone);
        EXPECT_EQ(geral.SSLLib(), libCustom);
    }
    // With the classes there, every combination is taken.
    for (TSSLLib lib : {libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt}) {
        // Starts from the half-set state left above, which must not hinder a full combination.
        geral.SetSSLLib(lib);
        EXPECT_EQ(geral.SSLLib(), lib);
    }

    // Without a component there is no facade to ask.
    TConfiguracoes standalone(nullptr);
    // The choice goes to the configuration's own facade, and libOpenSSL brings httpOpenSSL with it
    // as it does under a component.
    standalone.Geral().SetSSLLib(libOpenSSL);
    EXPECT_EQ(standalone.Geral().SSLHttpLib(), httpOpenSSL);
}

// The setters here do not throw on a value they can't use, so each bad value is followed by a read
// of what is held instead.
TEST(Configuracoes, StatesClampsAndAlertFormat)
{
    TConfiguracoes conf(nullptr);
    TWebServicesConf &ws = conf.WebServices();
    EXPECT_EQ(ws.UF(), "SP");
    EXPECT_EQ(ws.UFCodigo(), 35);
    ws.SetUF("RS");
    EXPECT_EQ(ws.UFCodigo(), 43);
    // The match is exact: lower case, an unknown pair, an empty text and a longer text all leave
    // "RS" and its code 43 in place. The name and the code are both read, so they can't drift
    // apart unseen.
    for (const char *bad : {"rs", "XX", "", "RSS"}) {
        ws.SetUF(bad);
        EXPECT_EQ(ws.UF(), "RS") << bad;
        EXPECT_EQ(ws.UFCodigo(), 43);
    }
    ws.SetUF("MT");
    EXPECT_EQ(ws.UFCodigo(), 51);
    // Code 2 is read before any environment is set, so production, code 1, has to be chosen
    // explicitly.
    EXPECT_EQ(ws.AmbienteCodigo(), 2);
    ws.SetAmbiente(pcnConversao::taProducao);
    EXPECT_EQ(ws.AmbienteCodigo(), 1);

    // 1000 is the lower bound: 500 is raised to it, while 2500 is kept as given.
    ws.SetIntervaloTentativas(500);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    ws.SetIntervaloTentativas(2500);
    EXPECT_EQ(ws.IntervaloTentativas(), 2500u);
    // A count of zero or below ends as 5, and 3 is taken as it is.
    ws.SetTentativas(-1);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.SetTentativas(0);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.SetTentativas(3);
    EXPECT_EQ(ws.Tentativas(), 3);
    EXPECT_EQ(ws.QuebradeLinha, "|");
    EXPECT_EQ(ws.TimeOut(), 5000);

    TGeralConf &geral = conf.Geral();
    const QString padrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    EXPECT_EQ(geral.FormatoAlerta(), padrao);
    // A text without any of the % marks, or an empty one, leaves the default. One mark is enough
    // to be accepted, as "%ID% falhou" shows below.
    geral.SetFormatoAlerta("sem marcas");
    EXPECT_EQ(geral.FormatoAlerta(), padrao);
    geral.SetFormatoAlerta("");
    EXPECT_EQ(geral.FormatoAlerta(), padrao);
    geral.SetFormatoAlerta("%ID% falhou");
    EXPECT_EQ(geral.FormatoAlerta(), "%ID% falhou");
    EXPECT_EQ(geral.FormaEmissaoCodigo(), 1);
}

// Covers both outcomes of the owner check: a plain component is refused, and a document component
// gets a named configuration with its groups as children.
TEST(Configuracoes, OwnerMustBeADocumentComponent)
{
    TComponent other(nullptr);
    EXPECT_EQ(ErrorOf([&] { TConfiguracoes conf(&other); }),
              QStringLiteral("Owner de TConfiguracoes deve ser do tipo TFisDFe"));
    // The TComponent base had already been constructed with this owner when the exception was
    // thrown. Unwinding must take the child out again, or the owner would keep a pointer to a dead
    // object.
    EXPECT_EQ(other.ComponentCount(), 0);

    TFisDFe dfe(nullptr);
    TConfiguracoes &conf = dfe.Configuracoes();
    EXPECT_EQ(conf.Owner(), &dfe);
    EXPECT_EQ(conf.Name(), "Configuracoes");
    EXPECT_TRUE(conf.IsSubComponent());
    // Listed in the order CriarGrupos makes the groups, since the loop compares them by index.
    const char *const names[] = {"GeralConf", "WebServicesConf", "CertificadosConf", "ArquivosConf", "RespTecConf"};
    ASSERT_EQ(conf.ComponentCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(conf.Components(i)->Name(), names[i]);
        EXPECT_TRUE(conf.Components(i)->IsSubComponent());
    }
}

// Sets values through the groups and reads them on the facade, then checks which changes unload a
// loaded certificate.
TEST(Configuracoes, SettingsReachTheFacade)
{
    ScopedBackend crypt(ScopedBackend::Crypt, "TDFeOpenSSL");
    TFisDFe dfe(nullptr);
    TConfiguracoes &conf = dfe.Configuracoes();
    TDFeSSL &ssl = dfe.SSL();

    TWebServicesConf &ws = conf.WebServices();
    // Each text differs from the others, so two proxy settings swapped on their way to the facade
    // would show.
    ws.SetProxyHost("proxy");
    ws.SetProxyPort("3128");
    ws.SetProxyUser("u");
    ws.SetProxyPass("p");
    ws.SetTimeOut(9000);
    ws.SetTimeOutPorThread(true);
    ws.SetSSLType(LT_TLSv1_2);
    ws.SetArquivoCA("/etc/icp-brasil.pem");
    EXPECT_EQ(ssl.ProxyHost, "proxy");
    EXPECT_EQ(ssl.ProxyPort, "3128");
    EXPECT_EQ(ssl.ProxyUser, "u");
    EXPECT_EQ(ssl.ProxyPass, "p");
    EXPECT_EQ(ssl.TimeOut, 9000);
    EXPECT_TRUE(ssl.TimeOutPorThread);
    EXPECT_EQ(ssl.SSLType, LT_TLSv1_2);
    EXPECT_EQ(ssl.ArquivoCA, "/etc/icp-brasil.pem");
    // One value: the facade holds it, the group reads it there; setting it
    // again through the group changes nothing.
    ssl.TimeOut = 1;
    EXPECT_EQ(ws.TimeOut(), 1);
    ws.SetTimeOut(1);
    EXPECT_EQ(ssl.TimeOut, 1);

    TCertificadosConf &cert = conf.Certificados();
    cert.SetArquivoPFX("/c/a.pfx");
    EXPECT_EQ(ssl.ArquivoPFX(), "/c/a.pfx");
    // The facade holds one source at a time, so the serial number empties the file path there. The
    // group still has both.
    cert.SetNumeroSerie(" 0a 1b ");
    EXPECT_EQ(cert.NumeroSerie(), "0A1B");
    EXPECT_EQ(ssl.NumeroSerie(), "0A1B");
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_EQ(cert.ArquivoPFX(), "/c/a.pfx");  // the group keeps its own value
    cert.SetDadosPFX("CN=X:11222333000181");
    EXPECT_EQ(ssl.DadosPFX(), "CN=X:11222333000181");

    // The next checks need a loaded certificate, because a changed password shows its effect by
    // unloading it.
    conf.Geral().SetSSLCryptLib(cryOpenSSL);
    dfe.SSL().CarregarCertificado();
    cert.SetSenha("segredo");
    EXPECT_EQ(cert.Senha(), "segredo");
    EXPECT_EQ(ssl.Senha(), "segredo");
    EXPECT_FALSE(ssl.CertificadoLido());
    // Loaded again because the password change above unloaded it; otherwise the last check could
    // not tell a kept certificate from one never loaded.
    dfe.SSL().CarregarCertificado();
    cert.SetSenha("segredo");  // the same value: nothing happens
    EXPECT_TRUE(ssl.CertificadoLido());
}

// The opposite direction to the test before: values are written on the facade and read through the
// groups, which would fail if a group kept a copy of its own.
TEST(Configuracoes, TheFacadeHoldsEachSettingOnce)
{
    ScopedBackend crypt(ScopedBackend::Crypt, "TDFeOpenSSL");
    TFisDFe dfe(nullptr);
    TConfiguracoes &conf = dfe.Configuracoes();
    TDFeSSL &ssl = dfe.SSL();

    // Set on the facade, read through the groups.
    ssl.ProxyHost = "h";
    ssl.ProxyPort = "8080";
    ssl.ProxyUser = "usr";
    ssl.ProxyPass = "pwd";
    ssl.TimeOut = 12000;
    ssl.TimeOutPorThread = true;
    ssl.SSLType = LT_TLSv1_3;
    ssl.ArquivoCA = "/ca.pem";
    // A const reference is enough, as the getters do not change the group.
    const TWebServicesConf &ws = conf.WebServices();
    EXPECT_EQ(ws.ProxyHost(), "h");
    EXPECT_EQ(ws.ProxyPort(), "8080");
    EXPECT_EQ(ws.ProxyUser(), "usr");
    EXPECT_EQ(ws.ProxyPass(), "pwd");
    EXPECT_EQ(ws.TimeOut(), 12000);
    EXPECT_TRUE(ws.TimeOutPorThread());
    EXPECT_EQ(ws.SSLType(), LT_TLSv1_3);
    EXPECT_EQ(ws.ArquivoCA(), "/ca.pem");
    ssl.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(conf.Geral().SSLCryptLib(), cryOpenSSL);

    // The password: one scrambled value, whichever side sets it. Setting
    // the held value from the other side keeps the loaded certificate.
    TCertificadosConf &cert = conf.Certificados();
    cert.SetDadosPFX("CN=X:11222333000181");
    cert.SetSenha("um");
    ssl.CarregarCertificado();
    // "um" is already held, set through the group, so the facade sees no change and the
    // certificate stays loaded.
    ssl.SetSenha("um");
    EXPECT_TRUE(ssl.CertificadoLido());
    // A different password unloads the certificate, and the group reads the new one without having
    // been told.
    ssl.SetSenha("dois");
    EXPECT_EQ(cert.Senha(), "dois");
    EXPECT_FALSE(ssl.CertificadoLido());

    // A source change through either side unloads the certificate.
    ssl.CarregarCertificado();
    // This path is new to the group as well, so it is passed on and replaces the bytes as the
    // source in effect.
    cert.SetArquivoPFX("/c/outro.pfx");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.ArquivoPFX(), "/c/outro.pfx");
    ssl.SetDadosPFX("CN=Y:11222333000181");
    ssl.CarregarCertificado();
    // Replaces bytes by other bytes, the same kind of source. The unload has to come from the
    // changed content, not from a change of kind.
    ssl.SetDadosPFX("CN=Z:11222333000181");
    EXPECT_FALSE(ssl.CertificadoLido());
    ssl.CarregarCertificado();
    // The name is "Z" and not "Y", so the reload read the new bytes instead of reusing the earlier
    // certificate.
    EXPECT_EQ(ssl.CertRazaoSocial(), "Z");
    cert.SetNumeroSerie("0b");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.NumeroSerie(), "0B");
}

// Without an owner the settings still need a facade to hold them; the test writes through the
// groups and reads them there.
TEST(Configuracoes, AConfigurationWithoutAComponentHasAFacadeOfItsOwn)
{
    TConfiguracoes conf(nullptr);
    conf.Certificados().SetSenha("s");
    conf.WebServices().SetTimeOut(7000);
    conf.Certificados().SetNumeroSerie("0a 0b");
    EXPECT_EQ(conf.SSL().Senha(), "s");
    EXPECT_EQ(conf.SSL().TimeOut, 7000);
    EXPECT_EQ(conf.SSL().NumeroSerie(), "0A0B");
    EXPECT_EQ(conf.Certificados().Senha(), "s");

    // A component's configuration uses the component's facade.
    TFisDFe dfe(nullptr);
    // Compares addresses, since two facades with equal settings would pass a comparison of values.
    EXPECT_EQ(&dfe.Configuracoes().SSL(), &dfe.SSL());
}

// Settings made while the configuration is still being constructed must already be in the
// component's facade once the component is ready.
TEST(Configuracoes, ConstructionCopiesTheSettingsIntoTheFacade)
{
    class PresetConf : public TConfiguracoes {
    public:
        // The base constructor builds the groups by default, so they can be used in this body.
        // That suffices here because no group factory is overridden.
        explicit PresetConf(TComponent *owner) : TConfiguracoes(owner)
        {
            Certificados().SetArquivoPFX("/c/a.pfx");
            // Given after the file path, so it is the source left in effect on the facade.
            Certificados().SetNumeroSerie("0a");
            Certificados().SetSenha("s");
            WebServices().SetTimeOut(7000);
            WebServices().SetProxyHost("proxy");
        }
    };
    class Preset : public TFisDFe {
    public:
        // Passing false and calling Inicializar() here lets the virtual calls reach this class's
        // overrides. From the base constructor they would reach the base versions.
        Preset() : TFisDFe(nullptr, false) { Inicializar(); }
        QString GetNameSpaceURI() override { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

    protected:
        std::unique_ptr<TConfiguracoes> CreateConfiguracoes() override { return std::make_unique<PresetConf>(this); }
    } dfe;
    EXPECT_EQ(dfe.SSL().NumeroSerie(), "0A");
    EXPECT_TRUE(dfe.SSL().ArquivoPFX().isEmpty());  // the store serial number wins
    EXPECT_EQ(dfe.SSL().Senha(), "s");
    EXPECT_EQ(dfe.SSL().TimeOut, 7000);
    EXPECT_EQ(dfe.SSL().ProxyHost, "proxy");
    // This value comes from the overridden GetNameSpaceURI, so it also proves that the
    // initialization ran late enough.
    EXPECT_EQ(dfe.SSL().NameSpaceURI, "http://www.portalfiscal.inf.br/nfe");
}

// Checks the default folders, the clean-up of a given one, and the link between the month and day
// switches.
TEST(ArquivosConf, FolderDefaults)
{
    TFisDFe dfe(nullptr);
    TArquivosConf &arq = dfe.Configuracoes().Arquivos();
    EXPECT_EQ(arq.PathSalvar(), FisUtil::ApplicationPath() + "Docs/");
    EXPECT_EQ(arq.PathSchemas(), FisUtil::ApplicationPath() + "Schemas/");
    // The outer blanks go, the inner one stays, and the delimiter is added on reading.
    arq.SetPathSalvar("  /tmp/vnf docs ");
    EXPECT_EQ(arq.PathSalvar(), "/tmp/vnf docs/");

    TConfiguracoes standalone(nullptr);
    // No owner means no default, and no delimiter is added to the empty text either, which would
    // turn it into the root folder.
    EXPECT_EQ(standalone.Arquivos().PathSalvar(), "");

    // The day switch turns the month on, and turning the month off takes the day with it, so a day
    // without a month can't be reached through the setters.
    arq.SetSepararPorDia(true);
    EXPECT_TRUE(arq.SepararPorMes());
    arq.SetSepararPorMes(false);
    EXPECT_FALSE(arq.SepararPorDia());
}

// Runs GetPath over a table of switch settings and checks both the returned text and the folder on
// disk.
TEST(ArquivosConf, FoldersByCnpjDateModelAndLiteral)
{
    // A month and day with different numbers, the month below ten, show a swapped level or a lost
    // leading zero.
    const TDateTime march2021 = EncodeDate(2021, 3, 15);
    const QString base = ConfDir(QStringLiteral("paths"));
    struct Case {
        // `what` names the case in a failure message. An empty `aPath` makes GetPath start from
        // PathSalvar, which the loop sets to `base`.
        const char *what;
        std::function<void(TArquivosConf &)> setup;
        QString aPath, literal, cnpj;
        QString expected;  // under base
    };
    const Case cases[] = {
        {"CNPJ, month and literal",
         [](TArquivosConf &a) {
             // The levels follow GetPath's fixed order of CNPJ, date and literal. The punctuation
             // of the CNPJ is dropped, and without the year switch the month level carries the
             // year: "202103".
             a.SepararPorCNPJ = true;
             a.SetSepararPorMes(true);
             a.AdicionarLiteral = true;
         },
         "", "NFe", "11.222.333/0001-81", "11222333000181/202103/NFe"},
        {"year, month and day",
         [](TArquivosConf &a) {
             // The month switch is not set here: SetSepararPorDia turns it on, which is why "03"
             // stands between the year and the day.
             a.SepararPorAno = true;
             a.SetSepararPorDia(true);
         },
         "", "", "", "2021/03/15"},
        {"year alone", [](TArquivosConf &a) { a.SepararPorAno = true; }, "", "", "", "2021"},
        {"literal already the last level",
         [](TArquivosConf &a) { a.AdicionarLiteral = true; }, base + "Eventos/NFe", "NFe", "", "Eventos/NFe"},
        {"literal after a trailing delimiter",
         [](TArquivosConf &a) { a.AdicionarLiteral = true; }, base + "Eventos/NFe/", "NFe", "", "Eventos/NFe/"},
        {"no levels keep the start as given", [](TArquivosConf &) {}, base + "Sem", "NFe", "", "Sem"},
        {"no levels after PathSalvar", [](TArquivosConf &) {}, "", "NFe", "", ""},
        {"an empty model name still adds its delimiter", [](TArquivosConf &a) { a.SepararPorModelo = true; },
         base + "M", "", "", "M/"},
        {"CNPJ without digits adds nothing", [](TArquivosConf &a) { a.SepararPorCNPJ = true; }, "", "",
         "", ""},
    };
    for (const Case &c : cases) {
        // A new configuration for each case, because the first GetPath fixes the levels and a
        // shared one would carry them into the next case.
        TConfiguracoes conf(nullptr);
        TArquivosConf &arq = conf.Arquivos();
        arq.SetPathSalvar(base);
        c.setup(arq);
        const QString path = arq.GetPath(c.aPath, c.literal, c.cnpj, QString(), march2021, QString());
        QString expected = base + c.expected;
        // Doubled delimiters are folded in the expected text alone; the returned path is compared
        // as it is.
        expected.replace(QStringLiteral("//"), QStringLiteral("/"));
        EXPECT_EQ(path, expected) << c.what;
        // No case creates its folder beforehand, so this depends on GetPath having made it.
        EXPECT_TRUE(QFileInfo(path).isDir()) << c.what;
    }
}

// Shows that the first GetPath fixes which levels exist, where missing names come from, and that a
// caller may supply the order itself.
TEST(ArquivosConf, LevelOrderIsFixedByTheFirstPath)
{
    ScopedBackend crypt(ScopedBackend::Crypt, "TDFeOpenSSL");
    class NFCe : public TFisDFe {
    public:
        // Initialized from this constructor, so that the component is set up with the derived
        // class's overrides in place.
        NFCe() : TFisDFe(nullptr, false) { Inicializar(); }
        QString GetNomeModeloDFe() override { return QStringLiteral("NFCe"); }
    } dfe;
    const QString base = ConfDir(QStringLiteral("order"));
    TArquivosConf &arq = dfe.Configuracoes().Arquivos();
    arq.SetPathSalvar(base);
    // The model is switched on first, yet the CNPJ comes first in the path: GetPath decides the
    // order, not the sequence of assignments.
    arq.SepararPorModelo = true;
    arq.SepararPorCNPJ = true;
    EXPECT_EQ(arq.GetPath("", "NFe", "11222333000181"), base + "11222333000181/NFCe");
    // A model name given by the caller takes precedence over the component's "NFCe".
    EXPECT_EQ(arq.GetPath("", "NFe", "11222333000181", "", TDateTime(), "NFe"), base + "11222333000181/NFe");

    // Switches changed later add no level; the date level is not among them.
    arq.AdicionarLiteral = true;
    arq.SepararPorAno = true;
    // The literal "Inu" and the year are both missing from the path, as neither level was in the
    // list when it was filled.
    EXPECT_EQ(arq.GetPath("", "Inu", "11222333000181"), base + "11222333000181/NFCe");
    // The two entries are the CNPJ and the model, added by the first call.
    ASSERT_EQ(arq.OrdenacaoPath.size(), 2u);

    // Without a CNPJ the certificate's is used.
    dfe.Configuracoes().Geral().SetSSLCryptLib(cryOpenSSL);
    dfe.SSL().SetDadosPFX("CN=LOJA:44333222000100");
    EXPECT_EQ(arq.GetPath("", ""), base + "44333222000100/NFCe");

    // The order can be given instead of the switches.
    TConfiguracoes conf(nullptr);
    conf.Arquivos().SetPathSalvar(base);
    // Still needed with a list given by hand: opData only places the date level, while the
    // switches decide what it holds. With all of them off it would add nothing.
    conf.Arquivos().SetSepararPorMes(true);
    // A list that is not empty is used as it stands, so the literal and the state registration
    // appear although their switches are off. opNenhum adds no level.
    conf.Arquivos().OrdenacaoPath = {{opLiteral}, {opData}, {opIE}, {opNenhum}};
    // In list order: "CTe", then December 2020 as "202012", then the registration reduced to its
    // digits.
    EXPECT_EQ(conf.Arquivos().GetPath("", "CTe", "", "12.345.678", EncodeDate(2020, 12, 1)),
              base + "CTe/202012/12345678");
}
