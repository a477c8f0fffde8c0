#include "app/setup/demo_setup.h"

#include "app/setup/demo_data.h"
#include "app/counter/caixa.h"
#include "app/company/company_fields.h"
#include "app/shell/frm_principal.h"
#include "app/home/program_folder.h"
#include "app/shell/startup_test_support.h"
#include "data/dm_conexao.h"
#include "data/schema/schema_steps.h"
#include "dfe/dfe_resources.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/validation/state_registration_validation.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "issuing/service/frm_conf_fis.h"
#include "issuing/issuing_test_support.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/db/db_test_support.h"
#include "platform/dbf/dbf.h"
#include "platform/process/process_runner.h"
#include "platform/protect/protected_value.h"
#include "platform/usercontrol/user_control.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// The run command's set-up and first start, in a folder of its own: the
// settings, the database at the last step with ADMIN, the demo rows and the legacy
// folder; then the login window, ADMIN's password typed, the main window.
TEST(DemoInstallation, IsMadeAndAdminReachesTheMainWindow)
{
    OffscreenApp();
    QTemporaryDir home(TempTemplate("demo"));
    qputenv("VNFISCOR_HOME", home.path().toUtf8());
    Protect::SetKeyFilePath(home.filePath("protecao.key"));
    const QString senha = CriarInstalacaoDemo(home.path(), 1000, vnftest::TemplatesDir());
    EXPECT_EQ(senha.size(), 12);
    EXPECT_THROW(CriarInstalacaoDemo(home.path(), 1000), std::runtime_error);   // never over an installation

    TMemIniFile ini(home.filePath("vnFiscor.ini"));
    EXPECT_EQ(ini.ReadString("PARAM_ATUFB", "SeqAtu", ""), QString::number(uBancoFB::kUltimoPasso));
    const QString nfce = ini.ReadString("DANFE", "ModImpressao", "");
    EXPECT_EQ(nfce, home.filePath("ARQ. NFCE/IMPRESSAO/nfce-80mm.fr3"));
    EXPECT_TRUE(QFile::exists(nfce));
    EXPECT_TRUE(QFile::exists(ini.ReadString("DANFE", "ModImpressaoNFe", "")));
    EXPECT_TRUE(ini.ReadString("CONTROLE_USUARIO", "SenhaAdmin", "").startsWith("PROT1:"));
    EXPECT_EQ(ini.ReadString("CONTROLE_USUARIO", "LoginSuporte", ""), "ADMIN");
    EXPECT_EQ(ini.ReadString("WebService", "Ambiente", ""), "1");
    EXPECT_EQ(ini.ReadString("Certificado", "Caminho", ""), home.filePath(kCertificadoTeste));
    EXPECT_TRUE(QFile::exists(home.filePath(kCertificadoTeste)));
    for (const char *protegida : {"Senha", "Token"})
        EXPECT_TRUE(ini.ReadString(protegida == QLatin1String("Senha") ? "Certificado" : "Geral", protegida, "")
                        .startsWith("PROT1:")) << protegida;
    EXPECT_EQ(QFile::permissions(home.filePath("vnFiscor.ini")) & (QFile::ReadGroup | QFile::ReadOther), 0);
    const QString isql = RunIsql(home.filePath("BD/NFCE.FDB"),
                                 "select count(*) from ITENS; select count(*) from ARQCLIC; select EMPRESA from "
                                 "EMPRESA; select MODELO_NF from NFCE_PARAM; select UCIDUSER, UCLOGIN from UCTABUSERS; "
                                 "select 'NFE:' || MOD55 from NFCE_PARAM; select 'CFOP:' || count(*) from COD_FIS "
                                 "where CODNO in ('5102', '5405', '6102', '6108', '1102', '2102', '1202', '5202'); "
                                 "select 'ABERTURA:' || count(*) from AJUSTE_EST A join ITENS I on I.CODIG = "
                                 "A.COD_PROD where A.QUANT_AJUST = I.ESTOQUE and I.ESTOQUE > 0; "
                                 "select 'IE:' || IESTA from EMPRESA;");
    EXPECT_TRUE(isql.contains("MERCADO DEMONSTRACAO LTDA")) << isql.toStdString();
    EXPECT_TRUE(isql.contains("ADMIN")) << isql.toStdString();
    EXPECT_TRUE(isql.contains("65")) << isql.toStdString();
    EXPECT_TRUE(isql.contains("NFE:1")) << isql.toStdString();
    EXPECT_TRUE(isql.contains("CFOP:8")) << isql.toStdString();
    // The opening stock of the four products is a logged count, which recomputing the stock keeps.
    EXPECT_TRUE(isql.contains("ABERTURA:4")) << isql.toStdString();
    // The company's state registration passes its state's check.
    EXPECT_TRUE(isql.contains(QStringLiteral("IE:") + QLatin1String(kInscricaoDemo))) << isql.toStdString();
    EXPECT_EQ(FisValidador::ValidarIE(QString::fromLatin1(kInscricaoDemo), QStringLiteral("SP")), QString());
    EXPECT_EQ(ini.ReadString("NF", "SEQNFE", ""), "000000");
    // The services table in the program folder, as built in; the updater's settings to fill.
    QFile servicos(home.filePath(kArquivoServicos));
    ASSERT_TRUE(servicos.open(QIODevice::ReadOnly));
    EXPECT_EQ(servicos.readAll(), LerRecursoInterno("FisNFeServicos"));
    const TMemIniFile renova(home.filePath("vnRenova.ini"));
    for (const char *chave : {"Servidor", "ArquivoCA", "ChavePublica", "TempoLimite", "TempoTotal"})
        EXPECT_EQ(renova.ReadString("ATUALIZACAO", chave, "ausente"), "") << chave;
    EXPECT_TRUE(renova.GetText().contains("; Servidor ")) << Q(renova.GetText());
    // The version the updater shows as "VERSÃO ATUAL" and compares the packages with: the
    // program's build, YYYYMMDDHHMM (the program is not in the program folder).
    EXPECT_TRUE(QRegularExpression("^20[0-9]{10}$").match(renova.ReadString("ATUALIZACAO", "VersaoInstalada", "")).hasMatch())
        << Q(renova.ReadString("ATUALIZACAO", "VersaoInstalada", ""));
    // UTF-8 (with its byte-order mark), its comments read as written: "parâmetro", never "par\uFFFDmetro".
    QFile renovaBytes(home.filePath("vnRenova.ini"));
    ASSERT_TRUE(renovaBytes.open(QIODevice::ReadOnly));
    const QByteArray bytes = renovaBytes.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(u"com o parâmetro de atualização ligado")) << bytes.toStdString();
    EXPECT_TRUE(renova.GetText().contains(u"com o parâmetro de atualização ligado")) << Q(renova.GetText());
    EXPECT_EQ(ini.ReadString("BL_0-CONT", "COD_CID", ""), "3550308");
    const dbf::DbfFolder legado(home.filePath("legado"));
    EXPECT_EQ(legado.Table("linha").Select().size(), 2);
    EXPECT_EQ(legado.Table("memo1").Select().size(), 1);
    EXPECT_EQ(legado.Table("codcid").Select().size(), 3);
    // The tables the synchronisation and the fiscal-file windows read, with the demo's rows.
    for (const auto &[tabela, linhas] : {std::pair{"itens", 4}, {"arqclic", 1}, {"unidade", 2}, {"ncm", 4},
                                         {"CEST", 1}, {"filanca", 0}})
        EXPECT_EQ(legado.Table(tabela).Select().size(), linhas) << tabela;
    EXPECT_EQ(legado.Table("itens").Select({{"codig", "            4"}}).value(0).Value("descr").toString().trimmed(),
              "CAFE TORRADO 500G");

    // The program reads the settings file named after its executable.
    ASSERT_TRUE(QFile::copy(home.filePath("vnFiscor.ini"), SettingsFileName()));
    {
        ScriptedBoxes boxes;
        TModalScript modals;
        modals.Expect("TfrmLogin", [&](QDialog &d) {
            Screenshot(d, "demo_login.png");
            LoginAs("ADMIN", senha)(d);
        });
        // A Simples Nacional shop, told from 15/12/2026 after the login.
        boxes.Expect(TextoAvisoIbsCbsSimples(), "Informação");
        TdmConexao dm;
        Tfrm_Principal frm;
        ASSERT_TRUE(frm.FormCreate());
        frm.show();
        EXPECT_EQ(frm.userCTRL->CurrentUser.UserLogin, "ADMIN");
        EXPECT_TRUE(frm.windowTitle().startsWith("FISCOR [MERCADO DEMONSTRACAO LTDA] VERSÃO.: "));
        EXPECT_EQ(frm.Caixa->cbFormaPgto->count(), 21);   // every payment code in force
        Screenshot(frm, "demo_main_window.png");
        EXPECT_TRUE(modals.Failures().isEmpty()) << modals.Failures().join("; ").toStdString();
    }
    Protect::SetKeyFilePath(QString());
    qunsetenv("VNFISCOR_HOME");
}

// The demo's first sale: built from the demo's rows and settings, signed
// with its test certificate and valid against the official schema. The
// set-up copied the packages the program names into "Schemas": the reform
// package whole (documents, status, query, voiding), the events' package's
// other files (the events with the alphanumeric CNPJ).
TEST(DemoInstallation, FirstSaleBuildsSignsAndPassesTheSchema)
{
    OffscreenApp();
    ScriptedBoxes boxes; // none expected: a box would say what failed
    QTemporaryDir home(TempTemplate("demo"));
    Protect::SetKeyFilePath(home.filePath("protecao.key"));
    const QString esquemas = vnftest::SharedDir() + "/schemas";
    CriarInstalacaoDemo(home.path(), 1000, QString(), esquemas);
    const QString copia = home.filePath("Schemas");
    EXPECT_EQ(TMemIniFile(home.filePath("vnFiscor.ini")).ReadString("Geral", "PathSchemas", ""), copia);
    const auto bytes = [](const QString &arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
    };
    const std::pair<const char *, const char *> copias[] = {
        {"nfe_v4.00.xsd", "PL_010e_v1.01"},         {"consSitNFe_v4.00.xsd", "PL_010e_v1.01"},
        {"inutNFe_v4.00.xsd", "PL_010e_v1.01"},     {"tiposBasico_v4.00.xsd", "PL_010e_v1.01"},
        {"envEventoCancNFe_v1.00.xsd", "PL_009_V4_eventos_cnpj_alfa"},
        {"e110111_v1.00.xsd", "PL_009_V4_eventos_cnpj_alfa"}};
    for (const auto &[nome, pacote] : copias)
        EXPECT_EQ(bytes(copia + u'/' + QLatin1String(nome)),
                  bytes(esquemas + u'/' + QLatin1String(pacote) + u'/' + QLatin1String(nome)))
            << nome;

    TdmConexao dm;
    dm.conexFDB.HostName = QStringLiteral("LOCALHOST");
    dm.conexFDB.Database = home.filePath("BD/NFCE.FDB");
    dm.conexFDB.Connect();
    dm.adConexao.Folder = home.filePath("legado");
    TfrmConfFIS conf(dm, home.filePath("vnFiscor.ini"), home.path());
    {
        TZQuery empresa(&dm.conexFDB);
        empresa.SQL.Add("select * from EMPRESA");
        empresa.Open();
        for (const TCampoEmpresa &c : CamposEmpresa())
            conf.*c.emitente = empresa.FieldByName(c.coluna).AsString().trimmed();
    }
    // Three waters and a coffee, with a discount, paid in cash.
    ExecSql(dm.conexFDB, "insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, SUBTOTAL, DESC_VLR, TOTAL, VLR_REC, "
                         "VLR_TROCO, STATUS_NF) values (1, current_date, current_time, 25, 1, 24, 30, 6, 'GERADA')");
    ExecSql(dm.conexFDB, "insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, "
                         "QUANT_VEND, PR_VENDA, VLR_TOTAL) values (1, 1, '1', 'AGUA MINERAL 500ML', "
                         "'7891000100103', 'UN', 3, 2.5, 7.5)");
    ExecSql(dm.conexFDB, "insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, "
                         "QUANT_VEND, PR_VENDA, VLR_TOTAL) values (1, 2, '4', 'CAFE TORRADO 500G', "
                         "'7891000400401', 'PC', 1, 17.5, 17.5)");
    ExecSql(dm.conexFDB, "insert into NFCE_PGTO values (1, 1, 'Dinheiro', 30)");

    ASSERT_TRUE(TfrmConfFISTeste::Gerar(conf, 1));
    // The program reads the services table the set-up wrote.
    EXPECT_EQ(dm.FisNFCE.Configuracoes().Arquivos().IniServicos(), home.filePath(kArquivoServicos));
    TNotasFiscais &notas = *dm.FisNFCE.NotasFiscais();
    notas.Assinar();
    EXPECT_NO_THROW(notas.Validar()) << notas.Items(0).ErroValidacaoCompleto().toStdString();
    const TNFe &nfe = notas.Items(0).NFe();
    EXPECT_EQ(nfe.Ide.tpAmb, pcnConversao::taHomologacao);
    EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
    EXPECT_EQ(nfe.Emit.EnderEmit.cMun, 3550308);
    EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CSOSN, pcnConversao::csosn102);
    const QString xml = notas.Items(0).XMLAssinado();
    EXPECT_TRUE(xml.contains("<CSOSN>102</CSOSN>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<NCM>22011000</NCM>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<Signature")) << xml.toStdString();
    notas.Clear();
    Protect::SetKeyFilePath(QString());
}

// Guards the trust of a test authority: every demo certificate had the same
// subject, so a CA file holding two installations' certificates found the
// first by the second's name and refused the second.
TEST(DemoInstallation, TwoInstallationsHaveCertificatesOfSubjectsOfTheirOwnThatOneCaFileTrustsBoth)
{
    QTemporaryDir um(TempTemplate("demo-um")), outro(TempTemplate("demo-outro"));
    Protect::SetKeyFilePath(um.filePath("protecao.key"));
    QStringList pems, sujeitos;
    QByteArray ambos;
    for (const QTemporaryDir *home : {&um, &outro}) {
        CriarInstalacaoDemo(home->path(), 1000);
        pems << home->filePath("certificado-teste.pem");
        QByteArray saida;
        ASSERT_EQ(Process::ExecutaComando("/usr/bin/openssl", {"x509", "-noout", "-subject", "-in", pems.last()},
                                          home->path(), &saida),
                  0);
        sujeitos << QString::fromUtf8(saida).trimmed();
        EXPECT_TRUE(sujeitos.last().contains("CN = MERCADO DEMONSTRACAO LTDA:11222333000181")) << Q(sujeitos.last());
        QFile f(pems.last());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ambos += f.readAll();
    }
    EXPECT_NE(sujeitos[0], sujeitos[1]);
    const QString ca = um.filePath("ambos.pem");
    QFile f(ca);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ambos);
    f.close();
    for (const QString &pem : pems) {
        QByteArray saida;
        EXPECT_EQ(Process::ExecutaComando("/usr/bin/openssl", {"verify", "-purpose", "sslclient", "-CAfile", ca, pem},
                                          um.path(), &saida),
                  0)
            << saida.toStdString();
    }
    Protect::SetKeyFilePath(QString());
}

// Guards the first sale: the set-up tool started away from its templates made
// an empty template folder without a word. It says which are missing and
// where it looked, and makes nothing.
TEST(DemoInstallation, TheSetUpToolWithoutItsTemplatesNamesThemAndMakesNothing)
{
    QTemporaryDir fora(TempTemplate("setup-sem-modelos"));
    const QString ferramenta = fora.filePath("vnFiscorSetup");
    // A hard link: the tool's own folder is the one it was started from.
    if (::link(VNF_SETUP_TOOL, QFile::encodeName(ferramenta).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(VNF_SETUP_TOOL, ferramenta));
    }
    const QString modelos = fora.filePath("ARQ. NFCE/IMPRESSAO");
    const struct {
        const char *presente; // the one template beside the tool, or none
        const char *faltam;
    } casos[] = {{nullptr, "nfce-80mm.fr3, danfe-retrato.fr3, danfe-paisagem.fr3"},
                 {"nfce-80mm.fr3", "danfe-retrato.fr3, danfe-paisagem.fr3"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.faltam);
        if (c.presente) {
            QDir().mkpath(modelos);
            ASSERT_TRUE(QFile::copy(vnftest::TemplatesDir() + "/" + c.presente, modelos + "/" + c.presente));
        }
        QTemporaryDir home(TempTemplate("setup-home"));
        qputenv("VNFISCOR_HOME", home.path().toUtf8());
        QByteArray saida;
        const int rc = Process::ExecutaComando(ferramenta, {}, fora.path(), &saida);
        qunsetenv("VNFISCOR_HOME");
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(QString::fromUtf8(saida).trimmed().split(u'\n').last(),
                  "vnFiscorSetup: Modelos de impressão não encontrados em " + modelos + ": " + c.faltam);
        EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

} // namespace
