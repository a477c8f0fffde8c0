/*
 * Writes NF-e documents to files in the test folder, reads them back through TLeituraXML and
 * checks what arrives in the header table, the item table, the tree, ARQFOR and the counter
 * SEQ_FOR. SupplierDocument builds the two-item document the readable files hold, and the
 * NFeFileReader fixture opens the item table, since the reader leaves that to its caller. Tables
 * and tree live for a whole test, so a second read within one test adds to the tree and starts
 * from an item table created anew.
 */
#include "app/imports/nfe_file_reader.h"

#include "app/imports/nfe_reader_test_fixture.h"
#include "app/imports/nfe_import_tables.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/dataset/client_data_set.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// A supplier's NF-e: two items with the given PIS CSTs, the first with IPI.
void SupplierDocument(TNFe &nfe, const QString &cnpj = QStringLiteral("11222333000181"))
{
    NFeFixtures::Base(nfe, 55);
    nfe.Emit.CNPJCPF = cnpj;
    nfe.Emit.xNome = QStringLiteral("Distribuidora São João Ltda");
    // Longer than the 20 characters that ARQFOR.COMPL is expected to keep, so the supplier test
    // sees the cut.
    nfe.Emit.EnderEmit.xCpl = QStringLiteral("Galpão 3, fundos, depois do posto de gasolina");
    TDetCollectionItem &a = NFeFixtures::NovoItem(nfe, 3, 12.5);
    NFeFixtures::ImpostosNormal(a);
    a.Prod.xProd = QStringLiteral("Açúcar Cristal 5kg");
    // CST 03 is charged by quantity: 2.5 units at 0.1234 give 0.3085, rounded to 0.31. The reader
    // has to take base and rate from qBCProd and vAliqProd for this CST.
    a.Imposto.PIS.CST = pcnConversao::pis03;
    a.Imposto.PIS.qBCProd = Currency::FromDouble(2.5);
    a.Imposto.PIS.vAliqProd = Currency::FromDouble(0.1234);
    a.Imposto.PIS.vPIS = Currency::FromDouble(0.31);
    TDetCollectionItem &b = NFeFixtures::NovoItem(nfe, 1, 7);
    NFeFixtures::ImpostosSimples(b);
    // No PIS amounts are set for CST 06, so the item row must carry the CST and leave base, rate
    // and value null.
    b.Imposto.PIS.CST = pcnConversao::pis06;
    b.Imposto.COFINS.CST = pcnConversao::cof99;
    // The COFINS here is by percentage: 7.6% of 7 is 0.532, rounded to 0.53.
    b.Imposto.COFINS.vBC = Currency(7);
    b.Imposto.COFINS.pCOFINS = Currency::FromDouble(7.6);
    b.Imposto.COFINS.vCOFINS = Currency::FromDouble(0.53);
    NFeFixtures::Fechar(nfe);
}

class NFeFileReader : public NFeReaderFixture {
protected:
    NFeFileReader()
    {
        // CreateDataSet builds the table from these definitions, so they have to be in place
        // first.
        DefineCamposItensImpXML(itens.FieldDefs());
        itens.CreateDataSet();
    }
    // The same tree goes into each read, so the nodes of earlier reads stay in it.
    bool Read(const QString &path) { return reader.pLeituraXML(path, tree); }
    QString File(const QString &name) const { return db.dir.filePath(name); }
    QString Header(const char *field) const { return cab.FieldByName(field).AsString(); }
    // Moves the item table to the given row (the first is 1) and leaves it there. Checks that call
    // itens.FieldByName directly afterwards read that same row, so their order after an Item call
    // matters.
    QString Item(int recNo, const char *field)
    {
        itens.SetRecNo(recNo);
        return itens.FieldByName(field).AsString();
    }
};

} // namespace

TEST_F(NFeFileReader, AnUnknownSupplierGetsTheCodeAfterTheCounterOnce)
{
    TNFe nfe;
    SupplierDocument(nfe);
    WriteNFeFile(nfe, File("a.xml"));
    // The counter holds the last number used: 41 makes the new supplier 42, stored as the
    // five-character code 00042.
    db.SetCounter("SEQ_FOR", 41);

    ASSERT_TRUE(Read(File("a.xml")));
    EXPECT_EQ(Header("FORNEC"), "00042");
    EXPECT_EQ(Header("XFORNEC"), "Distribuidora Sao Joao Ltda");
    EXPECT_EQ(db.Counter("SEQ_FOR"), 42);
    // The name is stored without accents, while the address complement keeps them and is cut after
    // 20 characters.
    EXPECT_EQ(db.Rows("ARQFOR", "CODIGO, COMERC, CGC, UF, COMPL"),
              QStringList{"00042|Distribuidora Sao Joao Ltda|11222333000181|SP|Galpão 3, fundos, de"});

    // The same file again finds the supplier by its CNPJ.
    itens.Close();
    // Closing and creating the table again empties it, so the second read does not start on the
    // rows of the first.
    itens.CreateDataSet();
    ASSERT_TRUE(Read(File("a.xml")));
    EXPECT_EQ(Header("FORNEC"), "00042");
    EXPECT_EQ(db.Counter("SEQ_FOR"), 42);
    EXPECT_EQ(db.Rows("ARQFOR", "count(*)"), QStringList{"1"});
    EXPECT_EQ(tree.topLevelItemCount(), 2);
}

TEST_F(NFeFileReader, ACounterBehindTheRegisterSkipsTheCodesInUse)
{
    // Both codes after the counter belong to suppliers with other CNPJs. The search from 41 passes
    // 42 and 43 and settles on 44, and the counter must follow to 44 and not stop at 42.
    db.Exec("insert into ARQFOR (CODIGO, CGC) values ('00042', '99999999000191')");
    db.Exec("insert into ARQFOR (CODIGO, CGC) values ('00043', '99999999000272')");
    db.SetCounter("SEQ_FOR", 41);
    TNFe nfe;
    SupplierDocument(nfe);
    WriteNFeFile(nfe, File("a.xml"));

    ASSERT_TRUE(Read(File("a.xml")));
    EXPECT_EQ(Header("FORNEC"), "00044");
    EXPECT_EQ(db.Counter("SEQ_FOR"), 44);
    EXPECT_EQ(db.Rows("ARQFOR", "CODIGO", "CGC = '11222333000181'"), QStringList{"00044"});
}

TEST_F(NFeFileReader, HeaderAndItemsFollowTheTaxRules)
{
    TNFe nfe;
    SupplierDocument(nfe);
    WriteNFeFile(nfe, File("a.xml"));
    ASSERT_TRUE(Read(File("a.xml")));

    // The document's ID is the access key behind the three letters NFe; the table holds the key
    // alone, which fits its 44 characters.
    EXPECT_EQ(Header("CHAVE_NF"), nfe.infNFe.ID.mid(3));
    EXPECT_EQ(Header("NF_ENTRADA"), QString::number(nfe.Ide.nNF));
    // 3 x 12.5 plus 1 x 7 gives 37.5 + 7 = 44.5.
    EXPECT_EQ(cab.FieldByName("TOTAL_PROD").AsFloat(), 44.5);
    // The header's IPI base stays null even though the first item has IPI.
    EXPECT_TRUE(cab.FieldByName("BIPI").IsNull());
    ASSERT_EQ(itens.RecordCount(), 2);

    EXPECT_EQ(Item(1, "SEQ"), "1");
    EXPECT_EQ(Item(1, "XPROD"), "Acucar Cristal 5kg");
    // Item numbers are text with a decimal comma, so these compare strings and not values.
    EXPECT_EQ(Item(1, "VUNCOM"), "12,5");
    EXPECT_EQ(Item(1, "VPROD"), "37,5");
    EXPECT_EQ(Item(1, "CST"), "00");
    EXPECT_EQ(Item(1, "pICMS"), "18");
    EXPECT_EQ(Item(1, "CST_IPI"), "50");
    // Reads row 1, where the Item call above left the table; this field is a float, unlike the
    // text fields around it.
    EXPECT_EQ(itens.FieldByName("ALIQ_IPI").AsFloat(), 5.0);
    EXPECT_EQ(Item(1, "PIS_CST"), "03");
    EXPECT_EQ(Item(1, "PIS_BC"), "2,5");         // qBCProd
    EXPECT_EQ(Item(1, "PIS_ALIQ"), "0,1234");    // vAliqProd
    EXPECT_EQ(Item(1, "PIS_VALOR"), "0,31");

    // No IPI base: the IPI fields stay empty; PIS CST 06: the CST only.
    EXPECT_EQ(Item(2, "PIS_CST"), "06");
    // These null checks rely on the Item(2, ...) call above having moved the table to the second
    // row.
    for (const char *f : {"PIS_BC", "PIS_ALIQ", "PIS_VALOR", "CST_IPI", "BIPI", "ALIQ_IPI", "VLR_IPI"})
        EXPECT_TRUE(itens.FieldByName(f).IsNull()) << f;
    EXPECT_EQ(Item(2, "CST"), "00");
    EXPECT_EQ(Item(2, "COF_CST"), "99");
    EXPECT_EQ(Item(2, "COF_BC"), "7");
    EXPECT_EQ(Item(2, "COF_AKIQ"), "7,6");
    EXPECT_EQ(Item(2, "COF_VALOR"), "0,53");

    // The tree shows the description as read.
    QTreeWidgetItem *p1 = Child(tree.topLevelItem(0), "Produto001");
    // The tree keeps the accents that the XPROD field of the same item loses.
    EXPECT_TRUE(Child(p1, QStringLiteral("xProd=Açúcar Cristal 5kg")));
}

TEST_F(NFeFileReader, ADocumentWithoutProtocolLeavesTheKeyEmpty)
{
    TNFe nfe;
    SupplierDocument(nfe);
    // The false leaves the protocol out of the file. The key is then empty although the document
    // itself has an ID, and the rest of the header is still filled.
    WriteNFeFile(nfe, File("a.xml"), false);
    ASSERT_TRUE(Read(File("a.xml")));
    EXPECT_EQ(Header("CHAVE_NF"), "");
    // No counter was set here, so numbering starts at 1.
    EXPECT_EQ(Header("FORNEC"), "00001");
}

TEST_F(NFeFileReader, ATextLayoutFileIsReadByTheTextReaderOnly)
{
    TNFe nfe;
    SupplierDocument(nfe);
    pcnNFeW::TNFeW w(nfe);
    // With this option GerarXml also produces the text layout, which is why it must run before
    // ArquivoFormatoTXT is read below.
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
    // The writer's text gets the NOTAFISCAL line with the document count in front, ended by CR LF.
    WriteFile(File("a.txt"), "NOTAFISCAL|1|\r\n" + w.Gerador.ArquivoFormatoTXT.toUtf8());

    ASSERT_TRUE(Read(File("a.txt")));
    const NotaFiscal &nota = fis.NotasFiscais()->Items(0);
    EXPECT_TRUE(nota.XMLOriginal().isEmpty());   // the XML loader never ran
    EXPECT_EQ(itens.RecordCount(), 2);
    EXPECT_EQ(Item(2, "PIS_CST"), "06");
    EXPECT_EQ(Header("NF_ENTRADA"), QString::number(nfe.Ide.nNF));
}

TEST_F(NFeFileReader, AnUnreadableFileIsReportedWithTheInputUnblocked)
{
    // The fixture expects no message box, so this test brings its own script that answers them and
    // ties it to the input block of ui.
    ScriptedBoxes boxes(TBoxScript::OthersAnswered);
    RefuseBoxesWhileBlocked(boxes, ui);
    WriteFile(File("bad.xml"), "<nada/>");

    // The empty path returns before the header table is opened, whereas the unreadable files below
    // leave it open with a started row.
    EXPECT_FALSE(Read(QString()));               // an empty path does nothing
    EXPECT_FALSE(cab.Active());

    // Stands for a caller that already holds the input block. The reader has to lift it for its
    // message and put it back: one "on" from here, then "off", "on" for each of the two failures.
    ui.BloqueiaEntrada(true);
    EXPECT_FALSE(Read(File("missing.xml")));
    EXPECT_FALSE(Read(File("bad.xml")));
    // A file that cannot be opened names the reader's error after a line
    // break; one holding no NF-e has no error to add.
    ASSERT_EQ(boxes.Texts().size(), 2);
    // The break between the message and the reader's error is a carriage return, not a line feed.
    const QStringList faltando = boxes.Texts()[0].split(u'\r');
    EXPECT_EQ(faltando[0], "Arquivo NFe Inválido");
    ASSERT_EQ(faltando.size(), 2) << boxes.Texts()[0].toStdString();
    EXPECT_TRUE(faltando[1].contains("missing.xml")) << faltando[1].toStdString();
    EXPECT_EQ(boxes.Texts()[1], "Arquivo NFe Inválido");
    EXPECT_TRUE(ui.EntradaBloqueada());          // blocked again for the rest of the run
    EXPECT_EQ(ui.blocks, QStringList({"on", "off", "on", "off", "on"}));
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(itens.RecordCount(), 0);
    EXPECT_EQ(cab.State(), dsInsert);            // the started blank row
    EXPECT_EQ(db.Rows("ARQFOR", "count(*)"), QStringList{"0"});
}
