// Test support of the register windows: one embedded Firebird database for
// the test program with the register tables as the schema makes them (their
// rows emptied before each test), the main window's two queries on it, a
// settings file of the test's own, a user's keys and clicks, and screenshots
// kept under the test program's tmp folder.
//
//   TEST_F(RegistersTest, X) {
//       Exec("insert into ARQCLIC (CODIGO, COMERC) values ('00042', 'ANA')");
//       TfrmCadCliente frm(Principal());  Mostrar(frm);
//       Clica(frm.btConsultar);  Digita(frm.edCodCli, "42");   // Enter: the row is shown
//   }
#pragma once

#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/box_script_test_support.h"
#include "registers/register_host.h"
#include "testing/offscreen_app.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace RegistersTestSupport {

// The register tables with the columns and types the schema gives them.
inline const QStringList &Tabelas()
{
    static const QStringList t = {
        R"(create table ARQCLIC (CODIGO varchar(5), COMERC varchar(80), CGC varchar(18), UF varchar(2),
            FANTASI varchar(80), ENDERECO varchar(50), NUMERO varchar(6), COMPL varchar(10), BAIRRO varchar(45),
            MUN varchar(45), CEP varchar(10), FONE varchar(15), IMUNI varchar(14), IESTA varchar(15),
            TIPO varchar(1), EMAIL varchar(50)))",
        R"(create table ARQFOR (CODIGO varchar(5), COMERC varchar(80), CGC varchar(18), UF varchar(2),
            FANTASI varchar(80), ENDERECO varchar(50), NUMERO varchar(6), COMPL varchar(20), BAIRRO varchar(45),
            MUN varchar(45), CEP varchar(10), FONE varchar(15), IMUNI varchar(14), IESTA varchar(15)))",
        R"(create table ARQCLIT (CODIGO varchar(5), COMERC varchar(60), FANTASI varchar(60), ENDERECO varchar(100),
            NUMERO varchar(10), COMPL varchar(20), CONTATO varchar(20), BAIRRO varchar(40), MUN varchar(100),
            UF varchar(2), CEP varchar(9), FONE varchar(20), IESTA varchar(15), IMUNI varchar(14),
            CGC varchar(18), PLACA varchar(11)))",
        "create table COD_FIS (CODNO varchar(4), NATU varchar(50), TR varchar(1), IP varchar(1))",
        R"(create table ITENS (CODIG varchar(13), BARRAC varchar(14), DESCR varchar(120), UNITA varchar(6),
            VENDA numeric(16,2), COEFI numeric(8,4), CLFISCAL varchar(13), CFOP varchar(4), CEST varchar(7),
            CST varchar(3), ICMG numeric(8,2), CSTS varchar(3), CSTPIS varchar(2), CSTCOFINS varchar(2),
            ESTOQUE double precision, FORNECEDOR varchar(200)))",
        "create table CEST (CEST varchar(9) not null, NCM varchar(8) not null, DESCRICAO varchar(100) not null)",
        R"(create table COMPRAS_CAP (REG integer not null primary key, DATA date not null, HORA time not null,
            DOCUMENTO varchar(10) not null, FORNEC varchar(5) not null, TOTAL double precision,
            BICMS numeric(16,2), VLRICMS numeric(16,2), VLRIPI numeric(16,2), BICMS_ST numeric(16,2),
            VLRICMS_ST numeric(16,2), TOTAL_PROD numeric(16,2), VLRFRETE numeric(16,2), VLRSEGURO numeric(16,2),
            VLRDESCONTO numeric(16,2), VLROUTRAS numeric(16,2), DATA_EMISSAO date, INFO_BICMS numeric(16,2),
            INFO_VICMS numeric(16,2), INFO_BICMSST numeric(16,2), INFO_VICMSST numeric(16,2),
            INFO_BIPI numeric(16,2), INFO_VIPI numeric(16,2), INFO_FRETE numeric(16,2), INFO_SEGURO numeric(16,2),
            INFO_DESCONTO numeric(16,2), INFO_VPIS numeric(16,2), INFO_VCOFINS numeric(16,2),
            INFO_VOUTROS numeric(16,2), INFO_TOTPROD numeric(16,2), INFO_VTOTNF numeric(16,2),
            CHAVE_NFE varchar(44), MODELO_NF varchar(2), SERIE_NF varchar(3)))",
        "create generator GEN_COMPRAS_CAP_REG",
        R"(create trigger COMPRAS_CAP_REG for COMPRAS_CAP active before insert position 0 as
            begin if (new.REG is null) then new.REG = gen_id(GEN_COMPRAS_CAP_REG, 1); end)",
        R"(create table COMPRAS_ITENS (REG integer not null references COMPRAS_CAP (REG),
            COD_PROD varchar(13) not null, DESC_PROD varchar(200) not null, QUANT double precision not null,
            V_UNIT double precision not null, V_TOTAL double precision, BICMS numeric(16,2), VLRICMS numeric(16,2),
            BICMS_ST numeric(16,2), VLRICMS_ST numeric(16,2), BPIS numeric(16,2), VLRPIS numeric(16,2),
            BCOFINS numeric(16,2), VLRCOFINS numeric(16,2), BIPI numeric(16,2), VLRIPI numeric(16,2),
            FRETE_RAT numeric(16,2), SEGURO_RAT numeric(16,2), DESCONTO numeric(16,2), OUTROS_RAT numeric(16,2),
            ALIQICMS numeric(4,2), MVA_ICMS_ST numeric(4,2), ALIQICMS_ST numeric(4,2), ALIQPIS numeric(4,2),
            ALIQCOFINS numeric(4,2), ALIQIPI numeric(4,2), RED_BC numeric(4,2), RED_BC_ST numeric(4,2),
            CST varchar(4), CST_PIS varchar(4), CST_COFINS varchar(4), CST_IPI varchar(4), CFOP varchar(4)))",
        R"(create table AJUSTE_EST (CODIGO_AJUS integer not null, COD_PROD varchar(13) not null,
            QUANT double precision not null, QUANT_AJUST double precision not null, DATA date not null,
            FORNECEDOR varchar(200)))",
        R"(create table MOV_AVULSA_PROD (REG integer not null primary key, DATA date not null,
            COD_PROD varchar(13) not null, TP_MOV varchar(3), QUANT double precision not null))",
        "create generator GEN_MOV_EST_REG",
        R"(create trigger MOV_EST_REG for MOV_AVULSA_PROD active before insert position 0 as
            begin if (new.REG is null) then new.REG = gen_id(GEN_MOV_EST_REG, 1); end)",
    };
    return t;
}

// The test program's one database.
inline TempFirebirdDatabase &Banco()
{
    static TempFirebirdDatabase *db = [] {
        auto *d = new TempFirebirdDatabase;
        for (const QString &sql : Tabelas()) {
            TZQuery q(&d->connection);
            q.SQL.Add(sql);
            q.ExecSQL();
        }
        return d;
    }();
    return *db;
}

} // namespace RegistersTestSupport

class RegistersTest : public testing::Test {
protected:
    RegistersTest() { OffscreenApp(); }   // before the windows of derived fixtures
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        Protect::SetKeyFilePath(home.filePath("protecao.key"));
        for (const char *t : {"ARQCLIC", "ARQFOR", "ARQCLIT", "COD_FIS", "ITENS", "CEST", "COMPRAS_ITENS", "COMPRAS_CAP",
                             "AJUSTE_EST", "MOV_AVULSA_PROD"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
    }
    void TearDown() override { Protect::SetKeyFilePath(QString()); }

    static QString Template()
    {
        QDir().mkpath(vnftest::TestTmp());
        return vnftest::TestTmp() + "/home-XXXXXX";
    }

    TZConnection &Con() { return RegistersTestSupport::Banco().connection; }
    QString Ini() const { return home.filePath("vnFiscor.ini"); }
    TPrincipalCadastro Principal(bool cadImport = false)
    {
        return TPrincipalCadastro{&qryConsultaFB, &qryComandoFB, cadImport, Ini()};
    }
    void EscreveIni(const QString &texto)
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }

    void Exec(const QString &sql)
    {
        TZQuery q(&Con());
        q.SQL.Add(sql);
        q.ExecSQL();
    }
    // The rows of a query, each as its columns joined by "|".
    QStringList Linhas(const QString &sql)
    {
        TZQuery q(&Con());
        q.SQL.Add(sql);
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cols;
            for (const QString &c : q.FieldNames())
                cols << q.FieldByName(c).AsString();
            r << cols.join(u'|');
        }
        return r;
    }
    // The number of rows isql-fb counts.
    int Conta(const QString &tabela, const QString &condicao = QStringLiteral("1 = 1"))
    {
        Con().Disconnect();
        const QString out = RunIsql(RegistersTestSupport::Banco().path,
                                    QStringLiteral("select 'N=' || count(*) from %1 where %2;\n").arg(tabela, condicao));
        const qsizetype at = out.indexOf(QStringLiteral("N="));
        return at < 0 ? -1 : out.mid(at + 2).section(u'\n', 0, 0).trimmed().toInt();
    }

    // The window shown and active, as a user finds it.
    static void Mostrar(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        w.activateWindow();
    }
    static void Clica(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QWidget *Foco() { return QApplication::focusWidget(); }
    // A key to the focused control (the window previews it).
    static void Tecla(int key) { QTest::keyClick(Foco(), Qt::Key(key)); }
    // The text typed into the edit (given the focus by a click), then Enter.
    static void Digita(QLineEdit *edit, const QString &text, bool enter = true)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    static void Screenshot(QWidget &w, const char *nome)
    {
        QDir().mkpath(vnftest::TestTmp());
        EXPECT_TRUE(w.grab().save((vnftest::TestTmp() + "/") + nome, "PNG"));
    }

    QTemporaryDir home{Template()};
    TZQuery qryConsultaFB{&Con()};
    TZQuery qryComandoFB{&Con()};
};
