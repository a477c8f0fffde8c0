/*
 * Checks how TfrmConfFIS reads vnFiscor.ini, applies it to the NF-e and receipt components, and
 * writes it back. A test writes the ini text, builds the service over it, then compares three
 * places: the service's controls, the component configuration inside dm, and the file. The
 * constructor does the reading, so state a test wants to find in the components has to be set
 * before it. dm and recibo belong to the fixture and outlive each service, which lets a second
 * service be built over the same file and components.
 */
#include "data/dm_conexao.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"
#include "issuing/conf/settings_table.h"
#include "issuing/service/frm_conf_fis.h"
#include "issuing/issuing_test_support.h"
#include "platform/protect/protected_value.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using IssuingTest::TReciboTeste;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so pasta already names the folder. The key
    // path is process-wide state: it is set before a test builds a service, and replaced in the
    // destructor so the next test does not inherit this folder's key.
    SettingsTest() { Protect::SetKeyFilePath(pasta + u"/protecao.key"_s); }
    ~SettingsTest() override { Protect::SetKeyFilePath(QString()); }

    // Returns void because ASSERT_TRUE needs it. A failed open leaves only this helper, and the
    // calling test runs on.
    void Gravar(const QString &texto)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }
    // A file that cannot be opened gives an empty string, not a failure, so a test that looks for
    // absent text should also check something that must be present.
    QString Ler() const
    {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    TConfiguracoesNFe &comp() { return dm.FisNFCE.Configuracoes(); }

    // Named after the running test, so tests do not share an ini file or a protection key. Must
    // stay declared before ini, whose initialiser uses it: members are initialised in declaration
    // order.
    const QString pasta = vnftest::TempDir(
        u"settings_"_s + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const QString ini = pasta + u"/vnFiscor.ini"_s;
    TdmConexao dm;
    TReciboTeste recibo;
};

// The only section in the file is unrelated to these settings, so the values come from the
// defaults. Those that are paths are built from the program folder in the last argument, as in
// /opt/vnfiscor/Logs.
TEST_F(SettingsTest, NoSectionsGiveTheDefaults)
{
    Gravar(u"[PARAM_CONEXBD]\r\nUsuarioFDB=SYSDBA\r\n"_s);
    TfrmConfFIS conf(dm, recibo, ini, u"/opt/vnfiscor"_s);

    for (const TValueCombo *lista : {&conf.cbSSLLib, &conf.cbCryptLib, &conf.cbHttpLib, &conf.cbXmlSignLib})
        EXPECT_EQ(lista->ItemIndex, 0);
    EXPECT_EQ(comp().Geral().SSLLib(), libNone);
    EXPECT_EQ(conf.cbSSLLib.Text(), u"libNone"_s);
    EXPECT_EQ(conf.rgTipoAmb.ItemIndex, 0);
    EXPECT_EQ(comp().WebServices().Ambiente(), pcnConversao::taProducao);
    EXPECT_EQ(conf.cbUF.Text(), u"SP"_s);
    EXPECT_EQ(comp().WebServices().UF(), u"SP"_s);
    EXPECT_EQ(comp().WebServices().TimeOut(), 5000);
    EXPECT_EQ(comp().WebServices().Tentativas(), 5);
    EXPECT_EQ(conf.edtIntervalo.Text, u"0"_s);
    EXPECT_EQ(comp().WebServices().ArquivoCA(), QString());
    EXPECT_EQ(comp().Arquivos().IniServicos(), u"/opt/vnfiscor/FisNFeServicos.ini"_s);
    EXPECT_EQ(comp().WebServices().AguardarConsultaRet, 0u);
    EXPECT_EQ(conf.edtPathLogs.Text, u"/opt/vnfiscor/Logs"_s);
    EXPECT_EQ(conf.edtPathSchemas.Text, u"/opt/vnfiscor/Schemas/ve200"_s);
    EXPECT_EQ(conf.cbVersaoDF.Text(), u"ve200"_s);
    EXPECT_EQ(comp().Geral().ModeloDF(), pcnConversao::moNFCe);
    EXPECT_EQ(comp().Geral().FormaEmissao(), pcnConversao::teNormal);
    EXPECT_TRUE(conf.cbxAtualizarXML.Checked);
    EXPECT_TRUE(conf.cbxRetirarAcentos.Checked);
    EXPECT_EQ(conf.edtFormatoAlerta.Text, u"TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."_s);
    EXPECT_EQ(dm.FisNFCE.DANFE(), &recibo);
    EXPECT_EQ(recibo.TipoDANFE(), pcnConversao::tiRetrato);
    // Envelopes are saved after the start even though SalvarSOAP is off.
    EXPECT_FALSE(conf.cbxSalvarSOAP.Checked);
    EXPECT_TRUE(comp().WebServices().Salvar);
    // Saving also applies the controls to the components: Salvar drops to false here because
    // cbxSalvarSOAP is unchecked.
    conf.btnSalvarConfigClick();
    EXPECT_FALSE(comp().WebServices().Salvar);
}

// Aguardar and Intervalo share one rule: a number below 1000 is multiplied by 1000, a larger one
// is kept. 999 becomes 999000 ms while 1000 stays 1000 ms, so the cases sit on both sides of the
// limit.
TEST_F(SettingsTest, WaitIsSecondsBelowAThousandElseMilliseconds)
{
    const struct {
        const char *aguardar;
        uint32_t ms;
    } casos[] = {{"15", 15000}, {"15000", 15000}, {"999", 999000}, {"1000", 1000}};
    for (const auto &c : casos) {
        Gravar(u"[WebService]\r\nAguardar="_s + QString::fromLatin1(c.aguardar) + u"\r\nIntervalo="_s +
               QString::fromLatin1(c.aguardar) + u"\r\n"_s);
        TfrmConfFIS conf(dm, recibo, ini, pasta);
        EXPECT_EQ(comp().WebServices().AguardarConsultaRet, c.ms) << c.aguardar;
        EXPECT_EQ(comp().WebServices().IntervaloTentativas(), c.ms) << c.aguardar;
    }
}

// WebService is applied before Arquivos and DANFE. The error leaves the constructor at Aguardar,
// so PathNFe stays empty and Tipo=1, which would give landscape, never reaches the receipt.
TEST_F(SettingsTest, AWaitThatIsNoNumberStopsTheReading)
{
    Gravar(u"[WebService]\r\nAguardar=abc\r\n[Arquivos]\r\nPathNFe=/dados/nfe\r\n[DANFE]\r\nTipo=1\r\n"_s);
    EXPECT_THROW(TfrmConfFIS(dm, recibo, ini, pasta), EConvertError);
    EXPECT_TRUE(comp().Arquivos().PathNFe.isEmpty());
    EXPECT_EQ(recibo.TipoDANFE(), pcnConversao::tiRetrato);
}

// A key that is present but empty takes the value the component already holds. The 7000 is set
// before the service is built and is shown in milliseconds, which the threshold of 1000 reads back
// unchanged.
TEST_F(SettingsTest, EmptyWaitShowsTheComponentsValue)
{
    comp().WebServices().AguardarConsultaRet = 7000;
    Gravar(u"[WebService]\r\nAguardar=\r\nTentativas=\r\n"_s);
    TfrmConfFIS conf(dm, recibo, ini, pasta);
    EXPECT_EQ(conf.edtAguardar.Text, u"7000"_s);
    EXPECT_EQ(conf.edtTentativas.Text, u"5"_s);
}

// A secret typed in plain text is accepted on reading and replaced by its protected form at the
// next save. The second service then decrypts it with the same key file.
TEST_F(SettingsTest, PlainSecretsAreReadThenSavedProtected)
{
    Gravar(u"[Certificado]\r\nSenha=s3nha-antiga\r\n[Geral]\r\nToken=CSC-PLANO\r\n[Proxy]\r\nPass=px\r\n"
           u"[Email]\r\nPass=em\r\n"_s);
    TfrmConfFIS conf(dm, recibo, ini, pasta);
    EXPECT_EQ(comp().Certificados().Senha(), QByteArray("s3nha-antiga"));
    EXPECT_EQ(comp().Geral().CSC(), u"CSC-PLANO"_s);
    EXPECT_EQ(comp().WebServices().ProxyPass(), u"px"_s);
    EXPECT_EQ(conf.edtSmtpPass.Text, u"em"_s);

    conf.btnSalvarConfigClick();
    const QString texto = Ler();
    // The two short passwords are searched with their key in front, since "px" or "em" alone could
    // turn up by chance in other text of the file.
    for (const char *plano : {"s3nha-antiga", "CSC-PLANO", "Pass=px", "Pass=em"})
        EXPECT_FALSE(texto.contains(QString::fromLatin1(plano))) << plano;
    // Read straight from the file, because a service would hand back the decrypted text. The first
    // pair is spelled out to fix the list's element type for the others.
    const TMemIniFile lido(ini);
    for (const auto &[secao, chave] : {std::pair{"Certificado", "Senha"}, {"Geral", "Token"}, {"Proxy", "Pass"},
                                       {"Email", "Pass"}})
        EXPECT_TRUE(Protect::IsProtected(lido.ReadString(QString::fromLatin1(secao), QString::fromLatin1(chave), {})))
            << secao << "/" << chave;
    // The mask keeps just the group and other read bits, and neither may be set.
    EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    TfrmConfFIS denovo(dm, recibo, ini, pasta);
    EXPECT_EQ(denovo.edtSenha.Text, u"s3nha-antiga"_s);
    EXPECT_EQ(comp().Geral().CSC(), u"CSC-PLANO"_s);
}

// The value carries the protected prefix but does not decrypt with this test's key. It must raise
// an error rather than be taken as a plain password.
TEST_F(SettingsTest, AProtectedValueOfAnotherKeyIsAnErrorNamingTheKey)
{
    Gravar(u"[Certificado]\r\nSenha=PROT1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n"_s);
    // A try block instead of EXPECT_THROW, because the message has to be examined: it must name
    // the setting, Senha.
    try {
        TfrmConfFIS conf(dm, recibo, ini, pasta);
        ADD_FAILURE() << "no error";
    } catch (const Protect::EProtectError &e) {
        EXPECT_TRUE(e.Message().contains(u"Senha"_s)) << Q(e.Message());
    }
}

TEST_F(SettingsTest, SavingAndReadingBackGivesEveryValueInTheTablesOrder)
{
    // Starts from the defaults, then gives the controls other values, so a key that is not written
    // or not read shows up as a difference. cbxAtualizarXML and cbxRetirarAcentos are on by
    // default and are therefore switched off.
    Gravar(QString());
    TfrmConfFIS conf(dm, recibo, ini, pasta);
    conf.cbSSLLib.ItemIndex = 1;
    conf.cbCryptLib.ItemIndex = 1;
    conf.cbHttpLib.ItemIndex = 3;
    conf.cbXmlSignLib.ItemIndex = 4;
    conf.edtCaminho.Text = u"/certs/empresa.pfx"_s;
    conf.edtSenha.Text = u"segredo"_s;
    conf.edtNumSerie.Text = u"01002A00FF"_s;
    conf.cbxAtualizarXML.Checked = false;
    conf.cbxExibirErroSchema.Checked = false;
    conf.edtFormatoAlerta.Text = u"%TAG%: %MSG%"_s;
    conf.cbVersaoDF.ItemIndex = 3;
    conf.edtIdToken.Text = u"000002"_s;
    conf.edtToken.Text = u"CSC-0002"_s;
    conf.cbxRetirarAcentos.Checked = false;
    conf.ckSalvar.Checked = false;
    conf.edtPathLogs.Text = u"/var/log/vnf"_s;
    conf.edtPathSchemas.Text = u"/opt/schemas"_s;
    conf.cbUF.SelectText(u"RS"_s);
    conf.rgTipoAmb.ItemIndex = 1;
    conf.cbxVisualizar.Checked = true;
    conf.cbxSalvarSOAP.Checked = true;
    conf.cbxAjustarAut.Checked = true;
    conf.edtAguardar.Text = u"15"_s;
    conf.edtTentativas.Text = u"7"_s;
    conf.edtIntervalo.Text = u"2"_s;
    conf.seTimeOut.Value = 12340;
    conf.cbSSLType.ItemIndex = 5;
    conf.edtArquivoCA.Text = u"/etc/ssl/sefaz-ca.pem"_s;
    conf.edtProxyHost.Text = u"proxy.local"_s;
    conf.edtProxyPorta.Text = u"3128"_s;
    conf.edtProxyUser.Text = u"loja"_s;
    conf.edtProxySenha.Text = u"px"_s;
    for (TValueCheck *c : {&conf.cbxSalvarArqs, &conf.cbxPastaMensal, &conf.cbxAdicionaLiteral, &conf.cbxEmissaoPathNFe,
                           &conf.cbxSalvaPathEvento, &conf.cbxSepararPorCNPJ, &conf.cbxSepararPorModelo})
        c->Checked = true;
    conf.edtPathNFe.Text = u"/dados/nfe"_s;
    conf.edtPathCan.Text = u"/dados/can"_s;
    conf.edtPathInu.Text = u"/dados/inu"_s;
    conf.edtPathDPEC.Text = u"/dados/dpec"_s;
    conf.edtPathCCe.Text = u"/dados/cce"_s;
    conf.edtPathEvento.Text = u"/dados/evento"_s;
    conf.edtSmtpHost.Text = u"smtp.loja.com.br"_s;
    conf.edtSmtpPort.Text = u"587"_s;
    conf.edtSmtpUser.Text = u"nfce@loja.com.br"_s;
    conf.edtSmtpPass.Text = u"em"_s;
    conf.edtEmailAssunto.Text = u"Sua nota fiscal"_s;
    conf.cbEmailSSL.Checked = true;
    // The accent and the blank line are deliberate: both must survive the hexadecimal form.
    conf.mmEmailMsg.Lines = {u"Olá,"_s, u"segue sua NFC-e em anexo."_s, QString(), u"Obrigado!"_s};
    conf.rgTipoDanfe.ItemIndex = 1;
    conf.edtLogoMarca.Text = u"/opt/logo.png"_s;
    conf.edModImpressao.Text = u"/opt/NFCe.fr3"_s;
    conf.edModImpressaoNFe.Text = u"/opt/NFe.fr3"_s;
    conf.GravarConfiguracao();

    // The keys of the file, in order, are those of the table.
    QStringList esperadas, escritas;
    for (const TChaveConf &c : ChavesConf())
        esperadas << QString::fromUtf16(c.secao) + u'/' + QString::fromUtf16(c.chave);
    QString secao;
    // Turns the file back into section/key names. A section line sets the prefix for the keys
    // after it, so Caminho under [Certificado] becomes Certificado/Caminho. The key ends at the
    // first equals sign, as a value may contain more.
    for (const QString &linha : Ler().split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        if (linha.startsWith(u'['))
            secao = linha.mid(1, linha.size() - 2);
        else
            escritas << secao + u'/' + linha.left(linha.indexOf(u'='));
    }
    // Comparing whole lists catches a missing, extra, repeated or misplaced key.
    EXPECT_EQ(escritas, esperadas);
    // One byte per character: E1 is the accented a, which UTF-8 would write as two bytes, and 0D0A
    // joins the lines.
    EXPECT_TRUE(Ler().contains(u"Mensagem=4F6CE12C0D0A7365677565"_s)) << Q(Ler());

    TfrmConfFIS lido(dm, recibo, ini, pasta);
    // Walks the table so that a key added there is compared without touching this loop. The
    // variant holds a pointer to member, applied to both services to reach the same control in
    // each.
    for (const TChaveConf &c : ChavesConf()) {
        const QString nome = QString::fromUtf16(c.chave);
        std::visit(
            [&](auto membro) {
                using Controle = std::remove_reference_t<decltype(conf.*membro)>;
                // The branches must be constexpr, since each control type has its own value field
                // and the others would not compile. The last one takes TValueMemo, the remaining
                // alternative.
                if constexpr (std::is_same_v<Controle, TValueCombo>)
                    EXPECT_EQ((lido.*membro).ItemIndex, (conf.*membro).ItemIndex) << Q(nome);
                else if constexpr (std::is_same_v<Controle, TValueEdit>)
                    EXPECT_EQ((lido.*membro).Text, (conf.*membro).Text) << Q(nome);
                else if constexpr (std::is_same_v<Controle, TValueCheck>)
                    EXPECT_EQ((lido.*membro).Checked, (conf.*membro).Checked) << Q(nome);
                else if constexpr (std::is_same_v<Controle, TValueSpin>)
                    EXPECT_EQ((lido.*membro).Value, (conf.*membro).Value) << Q(nome);
                else
                    EXPECT_EQ((lido.*membro).Lines, (conf.*membro).Lines) << Q(nome);
            },
            c.controle);
    }
    // These values reached the components when lido was built. The waits follow the seconds rule:
    // 15 gives 15000 and 2 gives 2000.
    EXPECT_EQ(comp().WebServices().UF(), u"RS"_s);
    EXPECT_EQ(comp().WebServices().Ambiente(), pcnConversao::taHomologacao);
    EXPECT_EQ(comp().WebServices().AguardarConsultaRet, 15000u);
    EXPECT_EQ(comp().WebServices().IntervaloTentativas(), 2000u);
    EXPECT_EQ(comp().WebServices().Tentativas(), 7);
    EXPECT_EQ(comp().Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(dm.FisNFCE.SSL().SSLType, LT_TLSv1_2);
    EXPECT_EQ(comp().WebServices().ArquivoCA(), u"/etc/ssl/sefaz-ca.pem"_s);
    EXPECT_EQ(comp().Arquivos().PathInu, u"/dados/inu"_s);
    EXPECT_TRUE(comp().Arquivos().SepararPorMes());
    EXPECT_EQ(recibo.TipoDANFE(), pcnConversao::tiPaisagem);
    EXPECT_EQ(recibo.Logo, u"/opt/logo.png"_s);
}

// An unknown state selects no item, and the component is then left alone. MG is neither the file's
// XX nor the default SP, so finding it afterwards shows that neither was applied.
TEST_F(SettingsTest, AStateNotInTheListKeepsTheComponentsState)
{
    comp().WebServices().SetUF(u"MG"_s);
    Gravar(u"[WebService]\r\nUF=XX\r\n"_s);
    TfrmConfFIS conf(dm, recibo, ini, pasta);
    EXPECT_EQ(conf.cbUF.ItemIndex, -1);
    EXPECT_EQ(comp().WebServices().UF(), u"MG"_s);
}

} // namespace
