/*
 * The data module is tested as a real object, with INI text held in memory and no database opened.
 * One test pins the values and the life of the global pointer, one the receipt credits, and one
 * takes the password from plain text to protected text and back. Two pieces of state outlive a
 * single object: dmConexao, and the key file path inside Protect. Modules are therefore local to
 * their test, and the path is reset at the end.
 */
#include "data/dm_conexao.h"

#include "fiscal/core/ini_file.h"
#include "testing/qstring_printer.h"
#include "platform/protect/protected_value.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TdmConexao, DesignValues)
{
    // Holds only if no module is alive when the test starts.
    EXPECT_EQ(dmConexao, nullptr);
    {
        // Lives in an inner block so that its destructor runs before the last check on the
        // pointer.
        TdmConexao dm;
        EXPECT_EQ(dmConexao, &dm);
        const TZConnection &c = dm.conexFDB;
        EXPECT_EQ(c.Protocol, "firebird");
        EXPECT_EQ(c.HostName, "LOCALHOST");
        EXPECT_EQ(c.Port, 3050);
        EXPECT_EQ(c.Database, "c:\\vn\\estoque\\nfce\\BD\\NFCE.FDB");
        EXPECT_EQ(c.User, "SYSDBA");
        EXPECT_TRUE(c.Password.isEmpty());
        EXPECT_FALSE(c.Connected());

        const auto &conf = dm.FisNFCE.Configuracoes();
        EXPECT_EQ(conf.Geral().SSLLib(), libNone);
        EXPECT_EQ(conf.Geral().SSLCryptLib(), cryNone);
        EXPECT_EQ(conf.Geral().SSLHttpLib(), httpNone);
        EXPECT_EQ(conf.Geral().SSLXmlSignLib(), xsNone);
        EXPECT_EQ(conf.Geral().FormaEmissao(), pcnConversao::teContingencia);
        EXPECT_EQ(conf.Geral().FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
        EXPECT_EQ(conf.Geral().VersaoDF, pcnConversao::ve200);
        EXPECT_TRUE(conf.Geral().AtualizarXMLCancelado);
        EXPECT_EQ(conf.Geral().VersaoQRCode, pcnConversao::veqr000);
        EXPECT_TRUE(conf.Arquivos().OrdenacaoPath.empty());
        EXPECT_EQ(conf.WebServices().UF(), "SP");
        EXPECT_EQ(conf.WebServices().AguardarConsultaRet, 15000u);
        EXPECT_TRUE(conf.WebServices().AjustaAguardaConsultaRet);
        EXPECT_TRUE(conf.WebServices().Salvar);
        EXPECT_EQ(conf.WebServices().TimeOut(), 20000);
        EXPECT_EQ(conf.WebServices().QuebradeLinha, "|");
        EXPECT_EQ(conf.RespTec().IdCSRT, 0);

        const TFisNFeDANFEFR &d = dm.fisDanfe;
        EXPECT_EQ(d.FisNFe(), &dm.FisNFCE);
        // The constructor calls only SetFisNFe; this shows that the one call also sets the link
        // back from FisNFCE.
        EXPECT_EQ(dm.FisNFCE.DANFE(), &dm.fisDanfe);
        EXPECT_EQ(d.TipoDANFE(), pcnConversao::tiNFCe);
        EXPECT_FALSE(d.MostraPreview);
        EXPECT_EQ(d.Sistema, TdmConexao::kSistemaPadrao);
        EXPECT_EQ(d.Site, TdmConexao::kSitePadrao);
        EXPECT_EQ(d.MargemSuperior, 0.8);
        EXPECT_EQ(d.MargemInferior, 0.8);
        EXPECT_EQ(d.MargemEsquerda, 0.9);
        EXPECT_EQ(d.MargemDireita, 0.51);
        // The logo and decimal values, and further down BorderIcon, ThreadSafe and Impressora, are
        // not set by TdmConexao. They are the receipt component's own defaults, so a change there
        // fails this test too.
        const TExpandeLogoMarcaConfig &logo = d.ExpandeLogoMarcaConfig();
        EXPECT_EQ(logo.Topo + logo.Esquerda + logo.Altura + logo.Largura, 0);
        EXPECT_FALSE(logo.Dimensionar);
        EXPECT_TRUE(logo.Esticar);
        EXPECT_EQ(d.CasasDecimais().Formato, tdetInteger);
        EXPECT_EQ(d.CasasDecimais().qCom(), 2);
        EXPECT_EQ(d.CasasDecimais().vUnCom(), 2);
        EXPECT_EQ(d.CasasDecimais().MaskqCom, ",0.00");
        EXPECT_EQ(d.CasasDecimais().MaskvUnCom, ",0.00");
        EXPECT_EQ(d.ImprimeTributos, trbSeparadamente);
        EXPECT_TRUE(d.ImprimeNomeFantasia);
        EXPECT_EQ(d.ExibeCampoDePagamento, eipQuadro);
        // Compared with the whole set of flags, so an extra icon fails as well as a missing one.
        EXPECT_EQ(d.BorderIcon(), unsigned(Report::biSystemMenu | Report::biMinimize | Report::biMaximize));
        EXPECT_FALSE(d.ThreadSafe());
        EXPECT_TRUE(d.Impressora.isEmpty());
    }
    EXPECT_EQ(dmConexao, nullptr);
}

TEST(TdmConexao, ReceiptCreditsAreSettings)
{
    TdmConexao dm;
    TMemIniFile ini;
    // With no DANFE section both values fall back to the defaults; the second read, on the same
    // module, then has to replace them.
    dm.pCarregaCreditosDANFE(ini);
    EXPECT_EQ(dm.fisDanfe.Sistema, TdmConexao::kSistemaPadrao);
    EXPECT_EQ(dm.fisDanfe.Site, TdmConexao::kSitePadrao);
    ini.SetText("[DANFE]\r\nSistema=Loja Teste - sistema próprio\r\nSite=loja.example\r\n");
    dm.pCarregaCreditosDANFE(ini);
    EXPECT_EQ(dm.fisDanfe.Sistema, "Loja Teste - sistema próprio");
    EXPECT_EQ(dm.fisDanfe.Site, "loja.example");
}

TEST(TdmConexao, TheDatabasePasswordIsStoredProtectedAndOlderPlainValuesRead)
{
    // QTemporaryDir creates only the last folder of its path, so the parent must exist first.
    QDir().mkpath(vnftest::TestTmp());
    QTemporaryDir dir(vnftest::TestTmp() + "/dm-XXXXXX");
    // Set before anything is protected, so the test works with a key of its own in the temporary
    // folder.
    Protect::SetKeyFilePath(dir.filePath("protecao.key"));
    TdmConexao dm;
    TMemIniFile ini;
    dm.pCarregaCredenciaisFDB(ini);
    EXPECT_EQ(dm.conexFDB.User, "SYSDBA");
    EXPECT_TRUE(dm.conexFDB.Password.isEmpty());

    // A value without the PROT1: prefix stands for an older settings file and must come back
    // unchanged.
    ini.SetText("[PARAM_CONEXBD]\r\nUsuarioFDB=CAIXA\r\nSenhaFDB=masterkey\r\n");
    dm.pCarregaCredenciaisFDB(ini);
    EXPECT_EQ(dm.conexFDB.User, "CAIXA");
    EXPECT_EQ(dm.conexFDB.Password, "masterkey");

    // Writes over the plain value in the same ini; the search through the whole text below shows
    // that no copy of it remains.
    dm.pGravaCredenciaisFDB(ini);
    const QString stored = ini.ReadString("PARAM_CONEXBD", "SenhaFDB", "");
    EXPECT_TRUE(stored.startsWith("PROT1:")) << Q(stored);
    EXPECT_FALSE(ini.GetText().contains("masterkey"));
    // A second module starts with an empty password, so what it holds after reading can only come
    // from the stored text.
    TdmConexao other;
    other.pCarregaCredenciaisFDB(ini);
    EXPECT_EQ(other.conexFDB.Password, "masterkey");

    // The same stored text under another key file must raise, not give back a wrong password.
    Protect::SetKeyFilePath(dir.filePath("outra.key"));
    EXPECT_THROW(other.pCarregaCredenciaisFDB(ini), Protect::EProtectError);
    // Resets the shared path, because the temporary folder is removed when the test ends and later
    // tests must not point into it.
    Protect::SetKeyFilePath(QString());
}
