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

// A text for a failure message.
inline std::string Q(const QString &s) { return s.toStdString(); }

// Runs a single statement without parameters, for set-up where no result is read.
inline void Executar(TZConnection &con, const QString &sql)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ExecSQL();
}

// The database of the program's schema and the data module on it, made at
// the first use.
struct Banco {
    // The static local is built once and shared by all tests of the program, so rows stay in the
    // database until the Fixture constructor deletes them.
    static Banco &Instancia()
    {
        static Banco b;
        return b;
    }
    // Declared before dm so that it is built first and destroyed last; the data module goes away
    // while the database object still exists.
    TempSchemaDatabase db;
    TdmConexao dm;

private:
    Banco()
    {
        // The helper's own connection is closed before the data module is pointed at the same
        // file, leaving dm.conexFDB as the one the tests work through.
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
        // The same digits are written into the access keys built by NovaVenda and NovaNFe, so a
        // change here must be made there as well.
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
        // City and state match a row the Fixture constructor puts into CODIGO_CID, so the issuer's
        // municipality code can be found there.
        emitCidade = QStringLiteral("SAO PAULO");
        emitInscMu = QStringLiteral("12345");
        emitEmail = QStringLiteral("FISCAL@BOMPRECO.COM.BR");
        emitRamoAtiv = QStringLiteral("COMERCIO");
        emitCRT = QStringLiteral("3"); // the normal regime
    }
};

// One item of a sale.
struct ItemVenda {
    QString codigo;            // COD_PROD, trimmed
    // Value of the whole line, not of one unit. NovaVenda also uses it as the ICMS, PIS and COFINS
    // base.
    double total = 10;         // VLR_TOTAL
    // Stored with the item as given; NovaVenda takes it off neither the line total nor the total
    // of the sale.
    double desconto = 0;       // VLR_DESC
    // A percentage: 18 on a total of 10 gives an ICMS of 1.80.
    double aliquota = 18;      // ALIQICMS
    QString cst = QStringLiteral("060");
    QString cfop = QStringLiteral("5405");
    // Divides total to give the unit price, so it must not be zero.
    double quantidade = 1;
    QString unidade = QStringLiteral("UN");
    QString ncm = QStringLiteral("22021000");
    QString cstPis = QStringLiteral("01"), cstCofins = QStringLiteral("01");
    // Percentages on the full total; the amounts are not rounded before they are stored, so 1.65
    // on 10 gives 0.165.
    double aliqPis = 1.65, aliqCofins = 7.6;
};

// A product of the legacy itens.dbf; its code is stored right-aligned to 13.
struct ProdutoLegado {
    QString codigo;
    QString descricao = QStringLiteral("PRODUTO");
    QString unidade = QStringLiteral("UN");
    // Reaches the table only when ItensLegado is called with comTipo.
    int tipo = 0;
    double quant = 0, custo = 0, custoa = 0;
    double icms = 18;
    QString cst = QStringLiteral("060");
    // Written with dots, unlike the plain eight digits of ItemVenda, so a reader of the legacy
    // table meets the punctuated form.
    QString ncm = QStringLiteral("2202.10.00");
    QString barras = QStringLiteral("7891000315507");
};

// A sale as a test describes it; NovaVenda derives the totals, the taxes and the access key from
// it.
struct Venda {
    int numero = 1;
    QDate envio;               // DT_ENVIO (1899-12-30: in contingency; null: never sent)
    // With envio at 1899-12-30 this must be given, or the sale itself would be dated 1899-12-30.
    QDate data = {};           // DATA_NF; null: the day of envio
    QString status = QStringLiteral("AUTORIZADA");
    // Must be a number, because the access key takes it through toInt, which yields 0 for other
    // text.
    QString serie = QStringLiteral("1");
    // Taken once off the sum of the items; the items' own discounts are separate.
    double desconto = 0;       // DESC_VLR
    int cliente = 0;           // DEST_COD
    QString endereco = QStringLiteral("RUA DAS FLORES");
    int tpPgto = 0;
    std::vector<ItemVenda> itens = {};
    // Stored as listed and not compared with the sale's total, so a test can leave them out or
    // make them differ.
    std::vector<std::pair<int, double>> pagamentos = {}; // COD_FORMA, value
};

// An item of an NF-e of the NF-e window (ARQ_SAI1).
struct ItemNFe {
    QString codigo;
    // total is the value of the line, and the unit price is total divided by quantidade, which
    // must not be zero.
    double quantidade = 1, total = 100;
    QString cst = QStringLiteral("000");   // origin and CST; for a CRT 1 issuer the product's CSOSN counts
    QString cfop = QStringLiteral("5102");
    double aliquota = 18;
    // Stored as given, with no calculation between them; a test that sets one has to set the
    // others to agree.
    double baseSt = 0, aliqSt = 0, icmsSt = 0;   // ST retained
    // A rate of 5 on a total of 100 adds 5 to the note's value. Any rate above zero also changes
    // the CSTIPI stored for the item.
    double aliqIpi = 0;                          // IPI at this rate on the item's value
};

// An NF-e of the NF-e window (ARQ_SAI) to a customer of ARQCLIC.
struct NotaNFe {
    // Stay within 9999: the access key pads this number to four digits, and a longer one would
    // push the key past 44.
    int numero = 1;
    QDate emissao = QDate(2024, 5, 10);
    QString status = QStringLiteral("AUTORIZADA");
    // Notes with the same number share one ARQCLIC row, and the last note stored decides its name,
    // address and document.
    int cliente = 7;                             // ARQCLIC.CODIGO
    QString uf = QStringLiteral("SP"), cidade = QStringLiteral("SAO PAULO");
    QString endereco = QStringLiteral("RUA DOS CLIENTES");
    // The default equals the issuer's own CNPJ; set another where a test has to tell customer and
    // issuer apart.
    QString documento = QStringLiteral("11.222.333/0001-81");
    std::vector<ItemNFe> itens = {};
};

// GoogleTest builds a new object for each test, so the constructor acts as the reset: shared
// database emptied, cities put back, legacy folder new. The methods then store sales, receipts,
// NF-e and legacy tables through the same connection the windows under test use.
class Fixture : public ::testing::Test {
public:
    Fixture() : banco(Banco::Instancia())
    {
        OffscreenApp();
        TZConnection &con = banco.dm.conexFDB;
        // Item and payment tables come before their header tables, an order that also suits
        // foreign keys between them. A further table filled by tests has to be added here, or its
        // rows would reach the tests that follow.
        for (const char *t : {"NFCE_PGTO", "NFCE_ITENS", "NFCE_CAPA", "COMPRAS_ITENS", "COMPRAS_CAP", "ARQFOR",
                              "ITENS", "CODIGO_CID", "ARQ_SAI1", "ARQ_SAI", "ARQCLIC", "AJUSTE_EST",
                              "MOV_AVULSA_PROD"})
            Executar(con, QStringLiteral("delete from ") + QLatin1String(t));
        // The first city is the one used by the issuer, the sales and the default NF-e customer;
        // the second allows a customer in another state.
        Executar(con, QStringLiteral("insert into CODIGO_CID (UF, CIDADE, CODMUN) values ('SP', 'SAO PAULO', 3550308)"));
        Executar(con, QStringLiteral("insert into CODIGO_CID (UF, CIDADE, CODMUN) values ('RJ', 'RIO DE JANEIRO', 3304557)"));
        // The data module outlives the test, so its legacy connection still points at the previous
        // test's folder. It is closed before the folder is changed.
        banco.dm.adConexao.Close();
        banco.dm.adConexao.Folder = legado;
        // The folder exists but holds no tables until a test calls one of the Legado methods.
        QDir().mkpath(legado);
    }

    TZConnection &con() { return banco.dm.conexFDB; }

    // Stores a sale, issued, with its items and payments; returns its CODIGO.
    int NovaVenda(const Venda &v)
    {
        SaleRowsTest::Venda g;
        // An invalid data means the sale took place on the day it was sent.
        g.data = v.data.isValid() ? v.data : v.envio;
        g.hora = QTime(10, 15);
        g.status = v.status;
        // Only the code and the address come from the test; the city code is that of the first
        // CODIGO_CID row.
        g.dest = {.codigo = v.cliente, .nome = QStringLiteral("CLIENTE DE TESTE"), .endereco = v.endereco,
                  .numero = QStringLiteral("10"), .bairro = QStringLiteral("CENTRO"), .codCid = 3550308};
        double icms = 0;
        for (const ItemVenda &i : v.itens) {
            g.subtotal += i.total;
            // Items of 10 at 18 and 20 at 12 give 1.80 + 2.40 = 4.20. The base stored for the sale
            // is the full subtotal of 30, so an item at rate 0 still counts in it.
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
        // Items of 10 and 20 with a discount of 3 give a total of 27, which is also recorded as
        // the amount received.
        g.total = g.subtotal - v.desconto;
        g.recebido = g.total;
        // The key has 44 digits: a fixed start of 22, the series in 3, the number in 9 and a fixed
        // tail of 10. Year and month stay 2405 whatever envio says, and the last digit is not
        // calculated, so sales differ in their keys by series and number alone.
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
        // Matching on CODIG makes a second call for the same code change the description and unit
        // instead of adding a row.
        TZQuery q(&con());
        q.SQL.Add(QStringLiteral("update or insert into ITENS (CODIG, DESCR, UNITA) values (:C, :D, :U) "
                                 "matching (CODIG)"));
        // "123" is stored with ten blanks in front. A search for the product needs the same
        // alignment, and a code longer than 13 is not cut.
        q.ParamByName("C").SetAsString(codigo.rightJustified(13, u' '));
        q.ParamByName("D").SetAsString(descricao);
        q.ParamByName("U").SetAsString(unidade);
        q.ExecSQL();
    }

    // A product of the register as a goods receipt ("ENTRADAS") leaves it:
    // its row in ITENS with the stock received, and the receipt (COMPRAS_CAP
    // of the day, one COMPRAS_ITENS at `custo` each).
    void ProdutoRecebido(const QString &codigo, double estoque, double custo, const QString &unidade = QStringLiteral("UN"),
                         const QDate &dia = QDate(2024, 5, 2))
    {
        TZQuery q(&con());
        // The stock is set, not added to: a second call for the same product replaces ESTOQUE and
        // CUSTO but still stores another receipt.
        q.SQL.Add(QStringLiteral("update or insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, "
                                 "CFOP, CST, CSTS, CSTPIS, CSTCOFINS, ICMG, ESTOQUE, CUSTO) values (:C, '', :D, :U, 0, "
                                 "1, '22021000', '5102', '000', '102', '99', '99', 18, :E, :CUSTO) matching (CODIG)"));
        q.ParamByName("C").SetAsString(codigo.rightJustified(13, u' '));
        q.ParamByName("D").SetAsString(QStringLiteral("RECEBIDO ") + codigo);
        q.ParamByName("U").SetAsString(unidade);
        q.ParamByName("E").SetAsFloat(estoque);
        q.ParamByName("CUSTO").SetAsFloat(custo);
        q.ExecSQL();
        TZQuery cap(&con());
        // The next REG is the highest one plus 1, or 1 in an empty table, and comes back through
        // the returning clause.
        cap.SQL.Add(QStringLiteral("insert into COMPRAS_CAP (REG, DATA, HORA, DOCUMENTO, FORNEC, TOTAL) values "
                                   "((select coalesce(max(REG), 0) + 1 from COMPRAS_CAP), :D, '09:00:00', '123', '00001', :T) "
                                   "returning REG"));
        cap.ParamByName("D").SetAsDate(dia);
        // A stock of 10 at a cost of 2.50 gives 25, the same value as the single line below, so
        // header and item agree.
        cap.ParamByName("T").SetAsFloat(estoque * custo);
        cap.ExecSQL();
        TZQuery item(&con());
        item.SQL.Add(QStringLiteral("insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT, V_TOTAL) "
                                    "values (:R, :C, :D, :Q, :V, :T)"));
        // Links the line to its header with the REG just returned, so cap has to be executed first
        // and stay in scope.
        item.ParamByName("R").SetAsInteger(cap.FieldByName(QStringLiteral("REG")).AsInteger());
        item.ParamByName("C").SetAsString(codigo.rightJustified(13, u' '));
        item.ParamByName("D").SetAsString(QStringLiteral("RECEBIDO ") + codigo);
        item.ParamByName("Q").SetAsFloat(estoque);
        item.ParamByName("V").SetAsFloat(custo);
        item.ParamByName("T").SetAsFloat(estoque * custo);
        item.ExecSQL();
    }

    // Stores an NF-e with its items, its customer and their products (in
    // the register when not yet there); no XML: the files build its
    // document from the note.
    void NovaNFe(const NotaNFe &n)
    {
        TZQuery cli(&con());
        cli.SQL.Add(QStringLiteral("update or insert into ARQCLIC (CODIGO, COMERC, CGC, UF, MUN, ENDERECO, NUMERO, "
                                   "BAIRRO, CEP, IESTA) values (:C, :N, :D, :UF, :M, :E, '10', 'CENTRO', '01310-100', "
                                   ":IE) matching (CODIGO)"));
        // ARQCLIC keeps its code as text of five digits, 7 becoming "00007"; the note's header row
        // below uses the same form.
        cli.ParamByName("C").SetAsString(QStringLiteral("%1").arg(n.cliente, 5, 10, QLatin1Char('0')));
        cli.ParamByName("N").SetAsString(QStringLiteral("CLIENTE %1").arg(n.cliente));
        cli.ParamByName("D").SetAsString(n.documento);
        cli.ParamByName("UF").SetAsString(n.uf);
        cli.ParamByName("M").SetAsString(n.cidade);
        cli.ParamByName("E").SetAsString(n.endereco);
        // Told apart by length: a punctuated CNPJ has 18 characters and gets a state registration,
        // while a punctuated CPF has 14 and becomes ISENTO.
        cli.ParamByName("IE").SetAsString(n.documento.size() > 14 ? QStringLiteral("110042490114") : QStringLiteral("ISENTO"));
        cli.ExecSQL();
        // Six digits, 1 becoming "000001". Items and header both carry this text, which ties them
        // together.
        const QString nr = QStringLiteral("%1").arg(n.numero, 6, 10, QLatin1Char('0'));
        // Summed while the items are stored, which is why the header row is written last.
        double produtos = 0, st = 0, baseSt = 0, ipi = 0, baseIcms = 0, icms = 0;
        int seq = 0;
        for (const ItemNFe &i : n.itens) {
            TZQuery prod(&con());
            // A product already registered has these columns overwritten, CFOP and CST included.
            // ESTOQUE and CUSTO are not named, so the stock left by ProdutoRecebido stays.
            prod.SQL.Add(QStringLiteral("update or insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, "
                                        "CLFISCAL, CFOP, CST, CSTS, CSTPIS, CSTCOFINS, ICMG) values (:C, '', :D, 'UN', "
                                        "10, 1, '22021000', :CFOP, :CST, '102', '01', '01', 18) matching (CODIG)"));
            prod.ParamByName("C").SetAsString(i.codigo.rightJustified(13, u' '));
            prod.ParamByName("D").SetAsString(QStringLiteral("PRODUTO ") + i.codigo);
            prod.ParamByName("CFOP").SetAsString(i.cfop);
            prod.ParamByName("CST").SetAsString(i.cst);
            prod.ExecSQL();
            const double vIpi = i.total * i.aliqIpi / 100, vIcms = i.total * i.aliquota / 100;
            produtos += i.total, st += i.icmsSt, baseSt += i.baseSt, ipi += vIpi;
            // Untaxed items stay out of the ICMS base, unlike in NovaVenda: items of 100 at 18 and
            // 50 at 0 give a base of 100 and an ICMS of 18.
            if (i.aliquota > 0)
                baseIcms += i.total, icms += vIcms;
            TZQuery item(&con());
            item.SQL.Add(QStringLiteral(
                "insert into ARQ_SAI1 (nr_nf, espe, modelo, seq, codig, descr, uni, cst, qtd, unitario, total, aliqic, "
                "icm, baicm, cfop, dten, vrdesc, cstipi, baipi, aliqip, ipi, aliqst, icmsst, basest, mva, frete, seguro, "
                "routras, routrasdes, risento, cstpis, cstcof, alcof, alpis, reducao) values (:NR, 'N.F.', '55', :SEQ, :C, "
                ":D, 'UN', :CST, :Q, :U, :T, :AL, :ICM, :BC, :CFOP, :DT, 0, :CSTIPI, :BIPI, :AIPI, :IPI, :AST, :ST, :BST, "
                "0, 0, 0, 0, 0, 0, '01', '01', 7.6, 1.65, 0)"));
            item.ParamByName("NR").SetAsString(nr);
            // Numbered from 1 in the order of the list.
            item.ParamByName("SEQ").SetAsInteger(++seq);
            item.ParamByName("C").SetAsString(i.codigo.rightJustified(13, u' '));
            item.ParamByName("D").SetAsString(QStringLiteral("PRODUTO ") + i.codigo);
            item.ParamByName("CST").SetAsString(i.cst);
            item.ParamByName("Q").SetAsFloat(i.quantidade);
            item.ParamByName("U").SetAsFloat(i.total / i.quantidade);
            item.ParamByName("T").SetAsFloat(i.total);
            item.ParamByName("AL").SetAsFloat(i.aliquota);
            item.ParamByName("ICM").SetAsFloat(vIcms);
            // Follows the same condition as the sum above, so the item bases add up to the base in
            // the header.
            item.ParamByName("BC").SetAsFloat(i.aliquota > 0 ? i.total : 0);
            item.ParamByName("CFOP").SetAsString(i.cfop);
            item.ParamByName("DT").SetAsDate(n.emissao);
            item.ParamByName("CSTIPI").SetAsString(i.aliqIpi > 0 ? QStringLiteral("50") : QStringLiteral("53"));
            item.ParamByName("BIPI").SetAsFloat(i.aliqIpi > 0 ? i.total : 0);
            item.ParamByName("AIPI").SetAsFloat(i.aliqIpi);
            item.ParamByName("IPI").SetAsFloat(vIpi);
            item.ParamByName("AST").SetAsFloat(i.aliqSt);
            item.ParamByName("ST").SetAsFloat(i.icmsSt);
            item.ParamByName("BST").SetAsFloat(i.baseSt);
            item.ExecSQL();
        }
        TZQuery q(&con());
        // DT stands twice in the values, so DTEMI and DTENT hold the same day.
        q.SQL.Add(QStringLiteral(
            "insert into ARQ_SAI (NR_NF, SERIE, MODELO, ESPE, DTEMI, DTENT, CODIGO, CGC1, FIRMA, UF, COD, TIPAG, "
            "STATUS_NF, CHAVE_NF, TPRODU, VR_CONT, BA_ICM, VR_ICM, SUBBAS, SUBICM, BA_IPI, VR_IPI, VR_FRE, SEGURO, "
            "DESPESA, DESCONTO, OUTRAS, FRETE, HORAS) values (:NR, '001', '55', 'N.F.', :DT, :DT, :CLI, :DOC, :NOME, "
            ":UF, '5102', '00', :ST, :CHAVE, :TP, :VC, :BC, :ICM, :BST, :VST, :BIPI, :IPI, 0, 0, 0, 0, 0, '9', '10:30')"));
        q.ParamByName("NR").SetAsString(nr);
        q.ParamByName("DT").SetAsDate(n.emissao);
        q.ParamByName("CLI").SetAsString(QStringLiteral("%1").arg(n.cliente, 5, 10, QLatin1Char('0')));
        q.ParamByName("DOC").SetAsString(n.documento);
        q.ParamByName("NOME").SetAsString(QStringLiteral("CLIENTE %1").arg(n.cliente));
        q.ParamByName("UF").SetAsString(n.uf);
        q.ParamByName("ST").SetAsString(n.status);
        // 44 digits as in a sale's key, but with model 55 and a fixed series 001. Only the last
        // four digits of the number vary, and the tail is fixed.
        q.ParamByName("CHAVE").SetAsString(QStringLiteral("352405112223330001815500100000%1").arg(n.numero, 4, 10, QLatin1Char('0')) +
                                           QStringLiteral("1000000010"));
        q.ParamByName("TP").SetAsFloat(produtos);
        // Value of the note with the taxes added on top: products of 100, retained ST of 18 and
        // IPI of 5 give 123. ICMS is not added.
        q.ParamByName("VC").SetAsFloat(produtos + st + ipi);
        q.ParamByName("BC").SetAsFloat(baseIcms);
        q.ParamByName("ICM").SetAsFloat(icms);
        q.ParamByName("BST").SetAsFloat(baseSt);
        q.ParamByName("VST").SetAsFloat(st);
        q.ParamByName("BIPI").SetAsFloat(ipi > 0 ? produtos : 0);
        q.ParamByName("IPI").SetAsFloat(ipi);
        q.ExecSQL();
    }

    // The legacy tables itens.dbf (with or without the column tipo),
    // arqclic.dbf and unidade.dbf, made afresh by the DBF layer.
    void ItensLegado(const std::vector<ProdutoLegado> &produtos, bool comTipo = true)
    {
        // CODIG is 13 wide to hold the right-aligned code. The digits after a width are the
        // decimals, so QUANT and the costs keep four and the rate two.
        QList<dbf::DbfNewField> campos = {{"CODIG", 'C', 13},   {"DESCR", 'C', 40},   {"BARRAC", 'C', 14},
                                          {"UNITA", 'C', 6},    {"CLFISCAL", 'C', 13}, {"ICMG", 'N', 8, 2},
                                          {"QUANT", 'N', 12, 4}, {"CUSTO", 'N', 12, 4}, {"CUSTOA", 'N', 12, 4},
                                          {"CST", 'C', 3}};
        // Without it the table lacks the column altogether, which differs from a column holding
        // zero.
        if (comTipo)
            campos.append({"TIPO", 'N', 3, 0});
        // Removed first so that a second call within a test starts again from an empty table.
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
            // Must follow the same flag as the column list, since a table made without TIPO has no
            // field to take the value.
            if (comTipo)
                v.append(dbf::DbfAssignment::Set("TIPO", p.tipo));
            t.Append(v);
        }
    }
    // The four texts are taken by position and stored unchanged. The code is not padded here, so a
    // test passes it in the form the reader expects, such as "00007".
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
    // Each pair is the unit's code, up to 6 characters, and then its name.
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
        // Comes before the script so that isql does not meet a file the program still holds. This
        // method does not connect again afterwards.
        con().Disconnect();
        return RunIsql(con().Database, script);
    }

    // The lines of a written file (CR LF).
    static QStringList Linhas(const QString &arquivo)
    {
        QFile f(arquivo);
        // A failed open marks the test as failed but does not end it; the text is then empty and
        // so is the list.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        // Latin-1 turns each byte into one character, so positions in a line are the byte
        // positions in the file.
        QString texto = QString::fromLatin1(f.readAll());
        // Without this cut the final CR LF would add an empty last line: two lines, each ended by
        // CR LF, give two entries.
        if (texto.endsWith(QStringLiteral("\r\n")))
            texto.chop(2);
        // Splitting an empty text would give a list with one empty string, so an empty file is
        // answered with an empty list.
        return texto.isEmpty() ? QStringList() : texto.split(QStringLiteral("\r\n"));
    }

    // The picture goes to the common test folder rather than to pasta, so names have to differ
    // between tests or the later one replaces the earlier.
    static void Screenshot(QWidget &w, const char *nome)
    {
        QDir().mkpath(vnftest::TestTmp());
        EXPECT_TRUE(w.grab().save((vnftest::TestTmp() + "/") + nome, "PNG"));
    }

    // A reference to the shared object; changes made through it last beyond the test.
    Banco &banco;
    // Made anew for each test, so a field changed by one test is back at its default in the next.
    EmitenteTeste emitente;
    // Named after suite and test to keep tests apart. current_test_info is null outside a running
    // test, so the fixture can be built only within one.
    const QString pasta = vnftest::TempDir(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + u'_' +
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Has to stay below pasta, because members are initialized in the order they are declared; the
    // constructor body already relies on both.
    const QString legado = pasta + QStringLiteral("/legado");
};

} // namespace FiscalFilesTest
