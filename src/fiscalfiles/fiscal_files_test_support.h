// Test support of the fiscal-file windows: one real embedded Firebird
// database of the program's schema for the test program (a
// TempSchemaDatabase, made by the schema steps), its tables emptied before
// each test, and the data module on it; sales stored through
// data/sale_rows_test_support.h; an issuer in the issuing service's place;
// a legacy DBF folder written by the test (python3-dbf); offscreen
// screenshots.
//
//   class SintegraWindow : public FiscalFilesTest::Fixture {};
//   TEST_F(SintegraWindow, ...) {
//       Venda(...);  Legado({{...}});
//       TfrmSintegra frm(nullptr, pasta);  ...;  Screenshot(frm, "frm_sintegra.png");
//   }
#pragma once

#include "data/dm_conexao.h"
#include "data/sale_rows_test_support.h"
#include "data/schema/schema_test_support.h"
#include "issuing/fake_issuing_service_test_support.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_create.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/offscreen_app_test_support.h"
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

inline void Executar(TZConnection &con, const QString &sql)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ExecSQL();
}

// The database of the program's schema and the data module on it, made at
// the first use.
struct Banco {
    static Banco &Instancia()
    {
        static Banco b;
        return b;
    }
    TempSchemaDatabase db;
    TdmConexao dm;

private:
    Banco()
    {
        db.connection.Disconnect();
        dm.conexFDB.HostName = QStringLiteral("LOCALHOST");
        dm.conexFDB.Database = db.path;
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
    QDate envio;               // DT_ENVIO (1899-12-30: in contingency; null: never sent)
    QDate data = {};           // DATA_NF; null: the day of envio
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
        Executar(con, QStringLiteral("insert into CODIGO_CID (UF, CIDADE, CODMUN) values ('SP', 'SAO PAULO', 3550308)"));
        banco.dm.adConexao.Close();
        banco.dm.adConexao.Folder = legado;
        QDir().mkpath(legado);
    }

    TZConnection &con() { return banco.dm.conexFDB; }

    // Stores a sale, issued, with its items and payments; returns its CODIGO.
    int NovaVenda(const Venda &v)
    {
        SaleRowsTest::Venda g;
        g.data = v.data.isValid() ? v.data : v.envio;
        g.hora = QTime(10, 15);
        g.status = v.status;
        g.dest = {.codigo = v.cliente, .nome = QStringLiteral("CLIENTE DE TESTE"), .endereco = v.endereco,
                  .numero = QStringLiteral("10"), .bairro = QStringLiteral("CENTRO"), .codCid = 3550308};
        double icms = 0;
        for (const ItemVenda &i : v.itens) {
            g.subtotal += i.total;
            icms += i.total * i.aliquota / 100;
            g.itens.push_back({.codigo = i.codigo, .nome = QStringLiteral("PRODUTO ") + i.codigo,
                               .unidade = i.unidade, .quantidade = i.quantidade,
                               .preco = i.total / i.quantidade, .total = i.total, .aliqIcms = i.aliquota,
                               .figuras = SaleRowsTest::Figuras{
                                   .cfop = i.cfop, .ncm = i.ncm, .cst = i.cst, .cstPis = i.cstPis,
                                   .cstCofins = i.cstCofins, .bcIcms = i.total,
                                   .vlrIcms = i.total * i.aliquota / 100, .bcPis = i.total,
                                   .aliqPis = i.aliqPis, .vlrPis = i.total * i.aliqPis / 100,
                                   .bcCofins = i.total, .aliqCofins = i.aliqCofins,
                                   .vlrCofins = i.total * i.aliqCofins / 100, .desconto = i.desconto}});
        }
        g.desconto = v.desconto;
        g.total = g.subtotal - v.desconto;
        g.recebido = g.total;
        g.emissao = SaleRowsTest::Emissao{
            .numero = v.numero, .serie = v.serie,
            .chave = QStringLiteral("3524051122233300018165%1%2")
                         .arg(v.serie.toInt(), 3, 10, QLatin1Char('0'))
                         .arg(v.numero, 9, 10, QLatin1Char('0')) +
                     QStringLiteral("1000000010"),
            .envio = v.envio, .horaEnvio = QTime(10, 16), .tpPgto = v.tpPgto, .baseIcms = g.subtotal,
            .vlrIcms = icms};
        for (const auto &[forma, valor] : v.pagamentos)
            g.pagamentos.push_back({.forma = forma, .valor = valor});
        return SaleRowsTest::GravarVenda(con(), g);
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

    // A product of the register as a goods receipt ("ENTRADAS") leaves it:
    // its row in ITENS with the stock received.
    void ProdutoRecebido(const QString &codigo, double estoque, double custo, const QString &unidade = QStringLiteral("UN"))
    {
        TZQuery q(&con());
        q.SQL.Add(QStringLiteral("update or insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, "
                                 "CFOP, CST, CSTS, CSTPIS, CSTCOFINS, ICMG, ESTOQUE, CUSTO) values (:C, '', :D, :U, 0, "
                                 "1, '22021000', '5102', '000', '', '99', '99', 18, :E, :CUSTO) matching (CODIG)"));
        q.ParamByName("C").SetAsString(codigo.rightJustified(13, u' '));
        q.ParamByName("D").SetAsString(QStringLiteral("RECEBIDO ") + codigo);
        q.ParamByName("U").SetAsString(unidade);
        q.ParamByName("E").SetAsFloat(estoque);
        q.ParamByName("CUSTO").SetAsFloat(custo);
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
    const QString pasta = vnftest::TempDir(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + u'_' +
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const QString legado = pasta + QStringLiteral("/legado");
};

} // namespace FiscalFilesTest
