/*
 * Checks the data module from outside: the settings it has right after construction, the life of
 * the global dmConexao pointer, and the way the database user and password take through an ini
 * held in memory. The second test depends on the order of its steps, as each one reads what the
 * step before left in the ini or in the key path.
 */
#include "app/data/dm_conexao.h"

#include "fiscal/core/ini_file.h"
#include "testing/qstring_printer.h"
#include "platform/protect/protected_value.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TdmConexao, DesignValues)
{
    EXPECT_EQ(dmConexao, nullptr);
    {
        // The inner scope ends the module's life before the last check: the pointer is null before
        // it, holds the module's own address within, and is null again after it.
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
    }
    EXPECT_EQ(dmConexao, nullptr);
}

TEST(TdmConexao, TheDatabasePasswordIsStoredProtectedAndOlderPlainValuesRead)
{
    // QTemporaryDir does not create missing parent folders, so the parent is made first.
    QDir().mkpath(VNF_TEST_TMP);
    QTemporaryDir dir(VNF_TEST_TMP "/dm-XXXXXX");
    // The key file is kept in the temporary folder, so the test works with a key of its own.
    Protect::SetKeyFilePath(dir.filePath("protecao.key"));
    TdmConexao dm;
    TMemIniFile ini;
    // With nothing in the ini, the user from the design values remains and the password stays
    // empty.
    dm.pCarregaCredenciaisFDB(ini);
    EXPECT_EQ(dm.conexFDB.User, "SYSDBA");
    EXPECT_TRUE(dm.conexFDB.Password.isEmpty());

    // A value without the "PROT1:" mark is taken as it stands, which keeps older settings files
    // readable.
    ini.SetText("[PARAM_CONEXBD]\r\nUsuarioFDB=CAIXA\r\nSenhaFDB=masterkey\r\n");
    dm.pCarregaCredenciaisFDB(ini);
    EXPECT_EQ(dm.conexFDB.User, "CAIXA");
    EXPECT_EQ(dm.conexFDB.Password, "masterkey");

    dm.pGravaCredenciaisFDB(ini);
    const QString stored = ini.ReadString("PARAM_CONEXBD", "SenhaFDB", "");
    EXPECT_TRUE(stored.startsWith("PROT1:")) << Q(stored);
    // Searches the whole ini text, so the plain password may not be left under another key either.
    EXPECT_FALSE(ini.GetText().contains("masterkey"));
    // A second module shows that the password comes back from the ini and not from fields dm had
    // already filled.
    TdmConexao other;
    other.pCarregaCredenciaisFDB(ini);
    EXPECT_EQ(other.conexFDB.Password, "masterkey");

    // Under a different key file the stored value must raise, not come back as an empty or garbled
    // password.
    Protect::SetKeyFilePath(dir.filePath("outra.key"));
    EXPECT_THROW(other.pCarregaCredenciaisFDB(ini), Protect::EProtectError);
    // The key path outlives this test while the temporary folder does not, so it is not left
    // pointing there.
    Protect::SetKeyFilePath(QString());
}
