// Test support of the fiscal-file windows: one real embedded Firebird
// database for the test program, with the tables the windows read, emptied
// before each test; the data module on it; an issuer in the issuing
// service's place; a legacy DBF folder written by the test (python3-dbf);
// offscreen screenshots.
//
//   class SintegraWindow : public FiscalFilesTest::Fixture {};
//   TEST_F(SintegraWindow, ...) {
//       Venda(...);  Legado({{...}});
//       TfrmSintegra frm(nullptr, pasta);  ...;  Screenshot(frm, "frm_sintegra.png");
//   }
#pragma once

#include "data/dm_conexao.h"
#include "issuing/fake_issuing_service_test_support.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_create.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "platform/ui/box_script_test_support.h"
#include "testing/offscreen_app.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>
#include <QWidget>

#include <array>
#include <memory>

#include <gtest/gtest.h>

namespace FiscalFilesTest {

// The tables the windows read, as the program's schema leaves them.
inline const QStringList &Tabelas()
{
    static const QStringList t = {
        R"(create table NFCE_CAPA (CODIGO integer not null primary key, DATA_NF date not null,
            HORA_NF time not null, DEST_COD integer, DEST_NOME varchar(150), DEST_ENDERECO varchar(150),
            DEST_NUM varchar(20), DEST_COMPL varchar(20), DEST_BAIRRO varchar(40), DEST_CODCID integer,
            SUBTOTAL double precision, DESC_VLR double precision, TOTAL double precision,
            VBASEICMS numeric(16,2), VLR_ICMS double precision, VLR_PIS double precision,
            VLR_COFINS double precision, NUMERO_NF integer, MODELO_NF varchar(2), SERIE_NF varchar(2),
            CHAVE_NF varchar(44), DT_ENVIO date, HORA_ENVIO time, STATUS_NF varchar(25), TP_PGTO integer))",
        R"(create table NFCE_ITENS (COD_CAPA_NF integer not null references NFCE_CAPA (CODIGO),
            SEQ integer not null, COD_PROD varchar(13) not null, UN_PROD varchar(6) not null,
            QUANT_VEND double precision not null, VLR_TOTAL double precision not null, ALIQICMS double precision,
            CFOP varchar(4), NCM varchar(10), CST varchar(3), CSTPIS varchar(3), CSTCOFINS varchar(3),
            ICMSBC float, VLRICMS double precision, BCPIS double precision, ALIQPIS double precision,
            VLRPIS double precision, BCCOFINS double precision, ALIQCOFINS double precision,
            VLRCOFINS double precision, VLR_DESC double precision))",
        R"(create table NFCE_PGTO (COD_CAPA_NF integer not null references NFCE_CAPA (CODIGO),
            COD_FORMA integer not null, VLR_FORMA float not null))",
        R"(create table ARQFOR (CODIGO varchar(5), CGC varchar(18), UF varchar(2), IESTA varchar(15)))",
        R"(create table COMPRAS_CAP (REG integer not null primary key, DATA date not null, DOCUMENTO varchar(10)
            not null, FORNEC varchar(5) not null, MODELO_NF varchar(2), SERIE_NF varchar(3)))",
        R"(create table COMPRAS_ITENS (REG integer not null references COMPRAS_CAP (REG), COD_PROD varchar(13)
            not null, DESC_PROD varchar(200) not null, QUANT double precision not null,
            V_TOTAL double precision, CFOP varchar(4), ALIQICMS numeric(4,2), CST varchar(4),
            DESCONTO numeric(16,2), BICMS numeric(16,2), BICMS_ST numeric(16,2), VLRICMS numeric(16,2),
            VLRIPI numeric(16,2), OUTROS_RAT numeric(16,2)))",
        R"(create table ITENS (CODIG varchar(13), DESCR varchar(120), UNITA varchar(6)))",
        R"(create table CODIGO_CID (UF varchar(2) not null, CIDADE varchar(150) not null, CODMUN integer not null))",
    };
    return t;
}

inline void Executar(TZConnection &con, const QString &sql)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ExecSQL();
}

// The database and the data module of the test program, made at the first use.
struct Banco {
    static Banco &Instancia()
    {
        static Banco b;
        return b;
    }
    TempFirebirdDatabase db;
    TdmConexao dm;

private:
    Banco()
    {
        db.connection.Disconnect();
        dm.conexFDB.HostName = QStringLiteral("LOCALHOST");
        dm.conexFDB.Database = db.path;
        for (const QString &t : Tabelas())
            Executar(dm.conexFDB, t);
    }
};

// The issuer of the tests, in the issuing service's place while it lives.
struct EmitenteTeste : FakeIssuingService::Registrado {
    EmitenteTeste()
    {
        emitUF = QStringLiteral("SP");
        emitCNPJ = QStringLiteral("11.222.333/0001-81");
        emitIE = QStringLiteral("110042490114");
        emitRazao = QStringLiteral("MERCADO BOM PRECO LTDA");
        emitFantasia = QStringLiteral("BOM PRECO");
        emitFone = QStringLiteral("(11)3251-4000");
        emitCEP = QStringLiteral("01310-100");
        emitLogradouro = QStringLiteral("AVENIDA PAULISTA");
        emitNumero = QStringLiteral("1000");
        emitComp = QStringLiteral("SALA 1");
        emitBairro = QStringLiteral("BELA VISTA");
        emitCidade = QStringLiteral("SAO PAULO");
        emitInscMu = QStringLiteral("12345");
        emitEmail = QStringLiteral("FISCAL@BOMPRECO.COM.BR");
        emitRamoAtiv = QStringLiteral("COMERCIO");
    }
};

// One item of a sale.
struct ItemVenda {
    QString codigo;            // COD_PROD, trimmed
    double total = 10;         // VLR_TOTAL
    double desconto = 0;       // VLR_DESC
    double aliquota = 18;      // ALIQICMS
    QString cst = QStringLiteral("060");
    QString cfop = QStringLiteral("5405");
    double quantidade = 1;
    QString unidade = QStringLiteral("UN");
    QString ncm = QStringLiteral("22021000");
    QString cstPis = QStringLiteral("01"), cstCofins = QStringLiteral("01");
    double aliqPis = 1.65, aliqCofins = 7.6;
};

// A product of the legacy itens.dbf; its code is stored right-aligned to 13.
struct ProdutoLegado {
    QString codigo;
    QString descricao = QStringLiteral("PRODUTO");
    QString unidade = QStringLiteral("UN");
    int tipo = 0;
    double quant = 0, custo = 0, custoa = 0;
    double icms = 18;
    QString cst = QStringLiteral("060");
    QString ncm = QStringLiteral("2202.10.00");
    QString barras = QStringLiteral("7891000315507");
};

struct Venda {
    int numero = 1;
    QDate envio;
    QString status = QStringLiteral("AUTORIZADA");
    QString serie = QStringLiteral("1");
    double desconto = 0;       // DESC_VLR
    int cliente = 0;           // DEST_COD
    QString endereco = QStringLiteral("RUA DAS FLORES");
    int tpPgto = 0;
    std::vector<ItemVenda> itens = {};
    std::vector<std::pair<int, double>> pagamentos = {}; // COD_FORMA, value
};

class Fixture : public ::testing::Test {
public:
    Fixture() : banco(Banco::Instancia())
    {
        OffscreenApp();
        TZConnection &con = banco.dm.conexFDB;
        for (const char *t : {"NFCE_PGTO", "NFCE_ITENS", "NFCE_CAPA", "COMPRAS_ITENS", "COMPRAS_CAP", "ARQFOR",
                              "ITENS", "CODIGO_CID"})
            Executar(con, QStringLiteral("delete from ") + QLatin1String(t));
        Executar(con, QStringLiteral("insert into CODIGO_CID values ('SP', 'SAO PAULO', 3550308)"));
        banco.dm.adConexao.Close();
        banco.dm.adConexao.Folder = legado;
        QDir().mkpath(legado);
    }

    TZConnection &con() { return banco.dm.conexFDB; }

    // Stores a sale and its items and payments; returns its CODIGO.
    int NovaVenda(const Venda &v)
    {
        double subtotal = 0, icms = 0;
        for (const ItemVenda &i : v.itens) {
            subtotal += i.total;
            icms += i.total * i.aliquota / 100;
        }
        const int codigo = ++ultimaVenda;
        TZQuery c(&con());
        c.SQL.Add(QStringLiteral(
            "insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, DEST_COD, DEST_NOME, DEST_ENDERECO, DEST_NUM, "
            "DEST_COMPL, DEST_BAIRRO, DEST_CODCID, SUBTOTAL, DESC_VLR, TOTAL, VBASEICMS, VLR_ICMS, VLR_PIS, "
            "VLR_COFINS, NUMERO_NF, MODELO_NF, SERIE_NF, CHAVE_NF, DT_ENVIO, HORA_ENVIO, STATUS_NF, TP_PGTO) "
            "values (:CODIGO, :DIA, '10:15:00', :CLIENTE, 'CLIENTE DE TESTE', :ENDERECO, '10', '', 'CENTRO', "
            "3550308, :SUB, :DESC, :TOTAL, :SUB, :ICMS, 0, 0, :NUMERO, '65', :SERIE, :CHAVE, :DIA, '10:16:00', "
            ":STATUS, :TP)"));
        c.ParamByName("CODIGO").SetAsInteger(codigo);
        c.ParamByName("DIA").SetAsDate(v.envio);
        c.ParamByName("CLIENTE").SetAsInteger(v.cliente);
        c.ParamByName("ENDERECO").SetAsString(v.endereco);
        c.ParamByName("SUB").SetAsFloat(subtotal);
        c.ParamByName("DESC").SetAsFloat(v.desconto);
        c.ParamByName("TOTAL").SetAsFloat(subtotal - v.desconto);
        c.ParamByName("ICMS").SetAsFloat(icms);
        c.ParamByName("NUMERO").SetAsInteger(v.numero);
        c.ParamByName("SERIE").SetAsString(v.serie);
        c.ParamByName("CHAVE").SetAsString(QStringLiteral("3524051122233300018165%1%2")
                                               .arg(v.serie.toInt(), 3, 10, QLatin1Char('0'))
                                               .arg(v.numero, 9, 10, QLatin1Char('0')) +
                                           QStringLiteral("1000000010"));
        c.ParamByName("STATUS").SetAsString(v.status);
        c.ParamByName("TP").SetAsInteger(v.tpPgto);
        c.ExecSQL();
        int seq = 0;
        for (const ItemVenda &i : v.itens) {
            TZQuery q(&con());
            q.SQL.Add(QStringLiteral(
                "insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, UN_PROD, QUANT_VEND, VLR_TOTAL, ALIQICMS, CFOP, "
                "NCM, CST, CSTPIS, CSTCOFINS, ICMSBC, VLRICMS, BCPIS, ALIQPIS, VLRPIS, BCCOFINS, ALIQCOFINS, "
                "VLRCOFINS, VLR_DESC) values (:C, :SEQ, :COD, :UN, :QUANT, :TOTAL, :ALIQ, :CFOP, :NCM, :CST, "
                ":CSTPIS, :CSTCOFINS, :TOTAL, :ICMS, :TOTAL, :APIS, :VPIS, :TOTAL, :ACOF, :VCOF, :DESC)"));
            q.ParamByName("C").SetAsInteger(codigo);
            q.ParamByName("SEQ").SetAsInteger(++seq);
            q.ParamByName("COD").SetAsString(i.codigo);
            q.ParamByName("UN").SetAsString(i.unidade);
            q.ParamByName("QUANT").SetAsFloat(i.quantidade);
            q.ParamByName("TOTAL").SetAsFloat(i.total);
            q.ParamByName("ALIQ").SetAsFloat(i.aliquota);
            q.ParamByName("CFOP").SetAsString(i.cfop);
            q.ParamByName("NCM").SetAsString(i.ncm);
            q.ParamByName("CST").SetAsString(i.cst);
            q.ParamByName("CSTPIS").SetAsString(i.cstPis);
            q.ParamByName("CSTCOFINS").SetAsString(i.cstCofins);
            q.ParamByName("ICMS").SetAsFloat(i.total * i.aliquota / 100);
            q.ParamByName("APIS").SetAsFloat(i.aliqPis);
            q.ParamByName("VPIS").SetAsFloat(i.total * i.aliqPis / 100);
            q.ParamByName("ACOF").SetAsFloat(i.aliqCofins);
            q.ParamByName("VCOF").SetAsFloat(i.total * i.aliqCofins / 100);
            q.ParamByName("DESC").SetAsFloat(i.desconto);
            q.ExecSQL();
        }
        for (const auto &[forma, valor] : v.pagamentos) {
            TZQuery p(&con());
            p.SQL.Add(QStringLiteral("insert into NFCE_PGTO values (:C, :F, :V)"));
            p.ParamByName("C").SetAsInteger(codigo);
            p.ParamByName("F").SetAsInteger(forma);
            p.ParamByName("V").SetAsFloat(valor);
            p.ExecSQL();
        }
        return codigo;
    }

    // A product of the register (once), its code stored right-aligned to 13.
    void Produto(const QString &codigo, const QString &descricao, const QString &unidade = QStringLiteral("UN"))
    {
        TZQuery q(&con());
        q.SQL.Add(QStringLiteral("update or insert into ITENS (CODIG, DESCR, UNITA) values (:C, :D, :U) "
                                 "matching (CODIG)"));
        q.ParamByName("C").SetAsString(codigo.rightJustified(13, u' '));
        q.ParamByName("D").SetAsString(descricao);
        q.ParamByName("U").SetAsString(unidade);
        q.ExecSQL();
    }

    // The legacy tables itens.dbf (with or without the column tipo),
    // arqclic.dbf and unidade.dbf, made afresh by the DBF layer.
    void ItensLegado(const std::vector<ProdutoLegado> &produtos, bool comTipo = true)
    {
        QList<dbf::DbfNewField> campos = {{"CODIG", 'C', 13},   {"DESCR", 'C', 40},   {"BARRAC", 'C', 14},
                                          {"UNITA", 'C', 6},    {"CLFISCAL", 'C', 13}, {"ICMG", 'N', 8, 2},
                                          {"QUANT", 'N', 12, 4}, {"CUSTO", 'N', 12, 4}, {"CUSTOA", 'N', 12, 4},
                                          {"CST", 'C', 3}};
        if (comTipo)
            campos.append({"TIPO", 'N', 3, 0});
        QFile::remove(legado + QStringLiteral("/itens.dbf"));
        dbf::CreateTable(legado + QStringLiteral("/itens.dbf"), campos);
        dbf::DbfTable t = dbf::DbfFolder(legado).Table(QStringLiteral("itens"));
        for (const ProdutoLegado &p : produtos) {
            QList<dbf::DbfAssignment> v = {
                dbf::DbfAssignment::Set("CODIG", p.codigo.rightJustified(13, u' ')),
                dbf::DbfAssignment::Set("DESCR", p.descricao), dbf::DbfAssignment::Set("BARRAC", p.barras),
                dbf::DbfAssignment::Set("UNITA", p.unidade),   dbf::DbfAssignment::Set("CLFISCAL", p.ncm),
                dbf::DbfAssignment::Set("ICMG", p.icms),       dbf::DbfAssignment::Set("QUANT", p.quant),
                dbf::DbfAssignment::Set("CUSTO", p.custo),     dbf::DbfAssignment::Set("CUSTOA", p.custoa),
                dbf::DbfAssignment::Set("CST", p.cst)};
            if (comTipo)
                v.append(dbf::DbfAssignment::Set("TIPO", p.tipo));
            t.Append(v);
        }
    }
    void ClientesLegado(const std::vector<std::array<QString, 4>> &clientes) // codigo, CGC, IESTA, SUFRAMA
    {
        QFile::remove(legado + QStringLiteral("/arqclic.dbf"));
        dbf::CreateTable(legado + QStringLiteral("/arqclic.dbf"),
                         {{"CODIGO", 'C', 5}, {"CGC", 'C', 18}, {"IESTA", 'C', 15}, {"SUFRAMA", 'C', 9}});
        dbf::DbfTable t = dbf::DbfFolder(legado).Table(QStringLiteral("arqclic"));
        for (const auto &c : clientes)
            t.Append({dbf::DbfAssignment::Set("CODIGO", c[0]), dbf::DbfAssignment::Set("CGC", c[1]),
                      dbf::DbfAssignment::Set("IESTA", c[2]), dbf::DbfAssignment::Set("SUFRAMA", c[3])});
    }
    void UnidadesLegado(const std::vector<std::pair<QString, QString>> &unidades)
    {
        QFile::remove(legado + QStringLiteral("/unidade.dbf"));
        dbf::CreateTable(legado + QStringLiteral("/unidade.dbf"), {{"CODI", 'C', 6}, {"UNIDADE", 'C', 30}});
        dbf::DbfTable t = dbf::DbfFolder(legado).Table(QStringLiteral("unidade"));
        for (const auto &[codi, nome] : unidades)
            t.Append({dbf::DbfAssignment::Set("CODI", codi), dbf::DbfAssignment::Set("UNIDADE", nome)});
    }

    // isql-fb's answer, the program's connection closed meanwhile.
    QString Isql(const QString &script)
    {
        con().Disconnect();
        return RunIsql(con().Database, script);
    }

    // The lines of a written file (CR LF).
    static QStringList Linhas(const QString &arquivo)
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        QString texto = QString::fromLatin1(f.readAll());
        if (texto.endsWith(QStringLiteral("\r\n")))
            texto.chop(2);
        return texto.isEmpty() ? QStringList() : texto.split(QStringLiteral("\r\n"));
    }

    static void Screenshot(QWidget &w, const char *nome)
    {
        QDir().mkpath(vnftest::TestTmp());
        EXPECT_TRUE(w.grab().save((vnftest::TestTmp() + "/") + nome, "PNG"));
    }

    Banco &banco;
    EmitenteTeste emitente;
    int ultimaVenda = 0;
    const QString pasta = vnftest::TempDir(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + u'_' +
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const QString legado = pasta + QStringLiteral("/legado");
};

} // namespace FiscalFilesTest
