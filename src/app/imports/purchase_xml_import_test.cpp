/*
 * Runs the import end to end: each case builds NF-e documents, writes them to a folder, calls
 * Importa and compares the resulting rows, counters, tree and recorded UI calls. Purchase makes
 * the documents, and the fixture supplies the reader, the data sets, the database and the ini file
 * that the importer works on. CodigosEntrada and fListarArquivos are also called directly, since
 * the codes and the file masks decide what a run stores and which files it sees.
 */
#include "app/imports/purchase_xml_import.h"

#include "issuing/reading/file_list.h"
#include "app/imports/nfe_reader_test_fixture.h"
#include "nfe/engine/fis_nfe.h"
#include "platform/dataset/client_data_set.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// One item line of a test document; the price is not here because Purchase gives every item 4.25.
struct ItemSpec {
    const char *description;
    const char *cfop;
    double quantity;
};

// A supplier's document of the given number and items (ICMS 00 at 18%).
void Purchase(TNFe &nfe, int number, std::initializer_list<ItemSpec> items,
              const QString &cnpj = QStringLiteral("11222333000181"))
{
    NFeFixtures::Base(nfe, 55);
    nfe.Ide.nNF = number;
    nfe.Emit.CNPJCPF = cnpj;
    nfe.Emit.xNome = QStringLiteral("Atacado Irmãos Ltda");
    for (const ItemSpec &s : items) {
        // The item is made with quantity 1 and price 4.25, and qCom is replaced below without
        // touching the item total. That is why the expected V_TOTAL is 4.25 even for a quantity of
        // 2 or 3.
        TDetCollectionItem &it = NFeFixtures::NovoItem(nfe, 1, 4.25);
        NFeFixtures::ImpostosNormal(it);
        it.Prod.xProd = QString::fromUtf8(s.description);
        it.Prod.CFOP = QString::fromLatin1(s.cfop);
        it.Prod.qCom = Currency::FromDouble(s.quantity);
    }
    // Closes the document after the last item is in, so it must stay behind the loop.
    NFeFixtures::Fechar(nfe);
}

class PurchaseImport : public NFeReaderFixture {
protected:
    QString Folder(const QString &name) const
    {
        // mkpath also makes missing parents and accepts a folder that exists, so "base" and then
        // "base/b" both work.
        const QString f = db.dir.filePath(name);
        QDir().mkpath(f);
        return f;
    }
    void Write(const QString &folder, const QString &name, TNFe &nfe) { WriteNFeFile(nfe, folder + u'/' + name); }
    void Run(const QString &folder) { import.Importa(folder, tree); }

    // Holds references to the base fixture's members, which are built before this one and
    // destroyed after it.
    TImportaXMLEntrada import{reader, cab, itens, db.connection, db.ini, ui};
};

} // namespace

TEST_F(PurchaseImport, TwoFilesOfOneSupplierShareAProductCreatedOnce)
{
    // Old rows that must be gone after the run; the code 9 and the supplier 00009 also show that
    // numbering does not follow them.
    db.Exec("insert into ITENS (CODIG, DESCR) values ('            9', 'VELHO')");
    db.Exec("insert into ARQFOR (CODIGO, CGC) values ('00009', '1')");
    const QString folder = Folder("xml");
    TNFe a, b;
    // The third line repeats the first product with quantity 9, which must neither create a row
    // nor raise the stock above 2.
    Purchase(a, 101, {{"Arroz Agulhinha", "5405", 2}, {"Feijão Preto", "5102", 3}, {"Arroz Agulhinha", "5405", 9}});
    Purchase(b, 102, {{"Arroz Agulhinha", "5405", 5}, {"Óleo de Soja", "6102", 4}});
    Write(folder, "a.xml", a);
    // The upper-case extension must be found by the same mask as "a.xml", while notes.txt must not
    // count in the progress.
    Write(folder, "b.XML", b);
    WriteFile(folder + "/notes.txt", "not an NF-e");

    Run(folder);

    // The header total covers the repeated item too: 3 x 4.25 = 12.75 for the first file and 2 x
    // 4.25 = 8.50 for the second.
    EXPECT_EQ(db.Rows("COMPRAS_CAP", "REG, DOCUMENTO, FORNEC, cast(TOTAL as numeric(15,2))", "", "REG"),
              QStringList({"1|101|00001|12.75", "2|102|00001|8.50"}));
    // Three rows for five items: the second "Arroz Agulhinha" of file a and the one of file b
    // match product 1. Accents are dropped in the stored text.
    EXPECT_EQ(db.Rows("COMPRAS_ITENS", "REG, COD_PROD, DESC_PROD, cast(QUANT as numeric(15,2)), cast(V_UNIT as numeric(15,2)), "
                      "cast(V_TOTAL as numeric(15,2))", "", "COD_PROD"),
              QStringList({"1|            1|Arroz Agulhinha|2.00|4.25|4.25",
                           "1|            2|Feijao Preto|3.00|4.25|4.25",
                           "2|            3|Oleo de Soja|4.00|4.25|4.25"}));
    EXPECT_EQ(db.Rows("ITENS", "CODIG, DESCR, CFOP, CST, CSTS, CSTPIS, cast(ESTOQUE as numeric(15,2)), ICMG, VENDA, COEFI, FORNECEDOR", "",
                      "CODIG"),
              QStringList({"            1|Arroz Agulhinha|1403|060|500|01|2.00|18.00|0.00|1.0000|"
                           "00001 - Atacado Irmaos Ltda",
                           "            2|Feijao Preto|1102|000|102|01|3.00|18.00|0.00|1.0000|"
                           "00001 - Atacado Irmaos Ltda",
                           "            3|Oleo de Soja|2102|000|102|01|4.00|18.00|0.00|1.0000|"
                           "00001 - Atacado Irmaos Ltda"}));
    EXPECT_EQ(db.Rows("ARQFOR", "CODIGO, COMERC"), QStringList{"00001|Atacado Irmaos Ltda"});
    EXPECT_EQ(db.Counter("SEQ_PROD"), 3);
    EXPECT_EQ(db.Counter("SEQ_FOR"), 1);
    // One node per file shows that the tree is cleared once per run and not per file.
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(ui.maximum, 2);
    EXPECT_EQ(ui.position, 2);
    EXPECT_EQ(ui.blocks, QStringList({"on", "off"}));
    EXPECT_FALSE(itens.Active());
}

TEST_F(PurchaseImport, InboundCodesFollowTheItemsCfop)
{
    const struct {
        const char *item, *cfop, *cst, *csts;
    } cases[] = {
        {"5405", "1403", "060", "500"}, {"5403", "1403", "060", "500"}, {"5401", "1403", "060", "500"},
        {"6403", "2403", "060", "500"}, {"6404", "2403", "060", "500"}, {"6401", "2403", "060", "500"},
        {"5102", "1102", "000", "102"}, {"6102", "2102", "000", "102"}, {"5405 ", "1102", "000", "102"},
    };
    // The last case has a trailing blank: it misses the substitution list but still begins with 5,
    // hence 1102 and not 2102.
    for (const auto &c : cases) {
        const TCodigosEntrada r = CodigosEntrada(c.item);
        EXPECT_EQ(r.CFOP, c.cfop) << c.item;
        EXPECT_EQ(r.CST, c.cst) << c.item;
        EXPECT_EQ(r.CSTS, c.csts) << c.item;
    }
}

TEST_F(PurchaseImport, AnItemWithoutIcmsGetsRateZeroAndTheCountersGoOn)
{
    // Numbering goes on from the stored values: 41 gives product 42, and 7 gives supplier 00008.
    db.SetCounter("SEQ_PROD", 41);
    db.SetCounter("SEQ_FOR", 7);
    const QString folder = Folder("xml");
    TNFe a;
    Purchase(a, 5, {{"Servico de montagem", "5933", 1}});
    // Makes the only item a service taxed by ISSQN, so no ICMS rate reaches the import and ICMG
    // must be 0.00.
    a.Det.Items(0)->Imposto.ISSQN.cSitTrib = pcnConversao::ISSQNcSitTribNORMAL;
    a.Det.Items(0)->Imposto.ISSQN.cListServ = QStringLiteral("14.06");
    Write(folder, "a.xml", a);

    Run(folder);
    EXPECT_EQ(db.Rows("ITENS", "CODIG, ICMG"), QStringList{"           42|0.00"});
    EXPECT_EQ(db.Rows("ARQFOR", "CODIGO"), QStringList{"00008"});
}

TEST_F(PurchaseImport, AnUnreadableFileIsSkippedWithItsMessage)
{
    const QString folder = Folder("xml");
    TNFe a;
    Purchase(a, 7, {{"Cafe", "5102", 1}});
    Write(folder, "b.xml", a);
    WriteFile(folder + "/a.xml", "<html>not an NF-e</html>");
    // Announced before the run, which shows this message for a.xml and then goes on to b.xml.
    noBoxes.Expect("Arquivo NFe Inválido", "vnFiscor");

    Run(folder);
    EXPECT_EQ(db.Rows("COMPRAS_CAP", "DOCUMENTO"), QStringList{"7"});
    EXPECT_EQ(db.Rows("ITENS", "DESCR"), QStringList{"Cafe"});
    // The second pair comes from the message: the input is freed for it and blocked again
    // afterwards.
    EXPECT_EQ(ui.blocks, QStringList({"on", "off", "on", "off"}));
}

TEST_F(PurchaseImport, ADatabaseErrorEndsTheImportWithTheInputFree)
{
    const QString folder = Folder("xml");
    TNFe a, b;
    Purchase(a, 1, {{"Cafe", "5102", 1}});
    Purchase(b, 2, {{"Acucar", "5102", 1}});
    b.Det.Items(0)->Prod.CEST = QStringLiteral("123456789"); // longer than ITENS.CEST
    Write(folder, "a.xml", a);
    Write(folder, "b.xml", b);

    // The error must leave Importa, while the guards on the way out still free the input and close
    // the items.
    EXPECT_ANY_THROW(Run(folder));
    EXPECT_EQ(ui.blocks, QStringList({"on", "off"}));
    EXPECT_FALSE(itens.Active());
    // The files before the error stay; the failing file writes nothing.
    EXPECT_EQ(db.Rows("ITENS", "DESCR"), QStringList{"Cafe"});
    EXPECT_EQ(db.Rows("COMPRAS_CAP", "DOCUMENTO", "", "REG"), QStringList({"1"}));
    EXPECT_EQ(db.Rows("COMPRAS_ITENS", "count(*)"), QStringList{"1"});
    // "Cafe" took number 1 and was committed; the 2 taken for "Acucar" is not counted, as its file
    // was not stored.
    EXPECT_EQ(db.Counter("SEQ_PROD"), 1);
}

TEST_F(PurchaseImport, AFolderWithoutFilesStillEmptiesTheRegisters)
{
    db.Exec("insert into ITENS (CODIG, DESCR) values ('            9', 'VELHO')");
    Run(Folder("empty"));
    EXPECT_EQ(db.Rows("ITENS", "count(*)"), QStringList{"0"});
    // Importa returns before IniciaProgresso, so the maximum keeps its starting value.
    EXPECT_EQ(ui.maximum, -1);
}

TEST_F(PurchaseImport, AFolderNameWithASemicolonIsSearchedAsTwoMasks)
{
    const QString base = Folder("base");
    const QString second = Folder("base/b");
    TNFe a;
    Purchase(a, 3, {{"Cafe", "5102", 1}});
    Write(second, "n.xml", a);
    WriteFile(base + "/a", "");   // the first mask, "base/a", finds this file

    QStringList list;
    EXPECT_EQ(fListarArquivos(base + "/a;" + base + "/b/*.XML", list, true, false, false), 2);
    EXPECT_EQ(list, QStringList({base + "/a", second + "/n.xml"}));

    noBoxes.Expect("Arquivo NFe Inválido", "vnFiscor");   // "base/a" is no NF-e
    Run(base + "/a;" + base + "/b");
    EXPECT_EQ(db.Rows("COMPRAS_CAP", "DOCUMENTO"), QStringList{"3"});
}

TEST(fListarArquivos, FlagsChooseFoldersDotsAndPaths)
{
    const QString dir = (vnftest::TestTmp() + "/list");
    // Clears what an earlier run may have left, since the counts below are exact.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + "/sub.xml");
    WriteFile(dir + "/x.Xml", "");
    WriteFile(dir + "/.h.xml", "");

    // The entry already present must survive: the function appends to the list and returns only
    // the number it added.
    QStringList l{"kept"};
    EXPECT_EQ(fListarArquivos(dir + "/*.XML", l, false, false, false), 2);
    EXPECT_EQ(l, QStringList({"kept", ".h.xml", "x.Xml"}));
    l.clear();
    // The folder flag adds "sub.xml" to the two files, giving 3; the dot flag below adds "." and
    // "..", giving 5.
    EXPECT_EQ(fListarArquivos(dir + "/*.xml", l, false, true, false), 3);
    EXPECT_TRUE(l.contains("sub.xml"));
    l.clear();
    EXPECT_EQ(fListarArquivos(dir + "/*", l, false, true, true), 5);
    EXPECT_TRUE(l.contains(".") && l.contains(".."));
}
