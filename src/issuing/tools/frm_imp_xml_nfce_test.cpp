/*
 * Runs the import window against a test database and a temporary folder, then compares the stored
 * rows with expected text. The helpers make the notes by text replacement in one sample XML, or
 * from a model fixture for the text layout. Each test fills the folder, scripts the message boxes
 * in the order they must appear, and only then starts the import. The scripted cStat decides which
 * status a note is expected to get. The database tables are checked afterwards and, in the first
 * test, the tree as well.
 */
#include "issuing/tools/frm_imp_xml_nfce.h"

#include "issuing/reading/nfe_tree_test_support.h"
#include "issuing/tools/nfce_tools_test_support.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"
#include "platform/dataset/client_data_set.h"
#include "testing/time_zone.h"

#include <QFile>
#include <QTreeWidget>

namespace {

const QString kAmostra = vnftest::SharedDir() + QStringLiteral("/samples/nfe/sped-nfe__nfce_com_qrcode.xml");

QString LeAmostra()
{
    // EXPECT_TRUE records a failure but goes on, so a sample that cannot be opened yields an empty
    // string. The fatal ASSERT_ macros are no choice here, as they need a function returning void.
    QFile f(kAmostra);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << kAmostra.toStdString();
    return QString::fromUtf8(f.readAll());
}

void Grava(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    // A failure here leaves only this helper; the calling test goes on without the file. On
    // success the content is flushed and closed when f goes out of scope, before the import reads
    // it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(conteudo);
}

// The sample with another number, its payments and, when cStat is not 0, the
// authority's protocol around it.
QString Documento(int numero, int cStat, const QStringList &pagamentos)
{
    QString xml = LeAmostra();
    // Relies on the sample holding exactly this number; with any other, replace changes nothing
    // and the note keeps the sample's number.
    xml.replace(QStringLiteral("<nNF>165439</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(numero));
    // Each payment is worth 75.00, so two of them make up the note's total of 150.00.
    QString pag;
    for (const QString &p : pagamentos)
        pag += QStringLiteral("<detPag><tPag>%1</tPag><vPag>75.00</vPag></detPag>").arg(p);
    const qsizetype de = xml.indexOf(QStringLiteral("<pag>")), ate = xml.indexOf(QStringLiteral("</pag>"));
    // The range stops before </pag>: the old opening tag goes with the old payments, and the old
    // closing tag stays to end the new group.
    xml.replace(de, ate - de, QStringLiteral("<pag>") + pag);
    if (cStat == 0)
        return xml;
    // The XML declaration must go, because it is legal only at the very start of a document and
    // the note is about to be placed inside nfeProc.
    xml.remove(0, xml.indexOf(QStringLiteral("<NFe")));
    const QString chave = QStringLiteral("2918103365767700015665001%1900165439").arg(numero, 9, 10, QLatin1Char('0')) +
                          QStringLiteral("9");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
           xml +
           QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS202603</verAplic>"
                          "<chNFe>%1</chNFe><dhRecbto>2026-03-02T10:11:12-03:00</dhRecbto>"
                          "<nProt>1292600000%2</nProt><digVal>m9ZrQTKMxv7A1Blnf/nmNGVX+N8=</digVal>"
                          "<cStat>%3</cStat><xMotivo>Resposta</xMotivo></infProt></protNFe></nfeProc>")
               .arg(chave)
               .arg(numero, 5, 10, QLatin1Char('0'))
               .arg(cStat);
}

// The authorised note: a recipient of the register, a first item of the
// Simples Nacional (CSOSN 102) with a long unit and description.
QString Autorizada()
{
    // The payments come as 03 then 01, the reverse of note 102, and both notes are expected with
    // the same TP_PGTO of 1.
    QString xml = Documento(101, 100, {QStringLiteral("03"), QStringLiteral("01")});
    xml.replace(QStringLiteral("<det nItem=\"1\">"),
                QStringLiteral("<dest><CPF>12345678909</CPF><indIEDest>9</indIEDest></dest><det nItem=\"1\">"));
    // The 9 is the length of "</ICMS60>", so the closing tag is cut as well. Only the first group
    // is found: item 1 gets CSOSN 102, while item 2 keeps ICMS60 and is expected as 060.
    const qsizetype de = xml.indexOf(QStringLiteral("<ICMS60>")), ate = xml.indexOf(QStringLiteral("</ICMS60>")) + 9;
    xml.replace(de, ate - de, QStringLiteral("<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"));
    // Changes every item with this unit, and both are expected back as UNI, three characters long.
    // The name below has 120 characters and is expected back with 100.
    xml.replace(QStringLiteral("<uCom>UN</uCom>"), QStringLiteral("<uCom>UNID</uCom>"));
    xml.replace(QStringLiteral("<xProd>(153 - C2075) -CILINDRO MESTRE DUPLO UN</xProd>"),
                QStringLiteral("<xProd>") + QString(60, u'A') + QString(60, u'B') + QStringLiteral("</xProd>"));
    return xml;
}

QByteArray TextoLayout()
{
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    nfe.Ide.nNF = 104;
    pcnNFeW::TNFeW w(nfe);
    // Must be set before GerarXml, the call that then fills ArquivoFormatoTXT besides the XML.
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
    return "NOTAFISCAL|1|\r\n" + w.Gerador.ArquivoFormatoTXT.toUtf8();
}

} // namespace

class NFCeImportTest : public NFCeToolsTest {
protected:
    void SetUp() override
    {
        NFCeToolsTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(pasta));
    }
    // GoogleTest builds a new fixture object for each test, with current_test_info() already set,
    // so each test works in a folder named after itself.
    const QString raiz = vnftest::TempDir(
        QStringLiteral("nfce_import_") +
        QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Has to stay below raiz: members are initialised in declaration order and this one is built
    // from it.
    const QString pasta = raiz + QStringLiteral("/home/loja/xml");
};

// The digits in the file names fix the order that the scripted boxes rely on. Of the eight files,
// leia.txt is outside the mask, 7_quebrada is refused and 2_copia is read but not stored, which
// leaves six tree entries and five NFCE_CAPA rows.
TEST_F(NFCeImportTest, AFolderOfNotesIsStoredWithItemsAndPayments)
{
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // the answers' -03:00 is the machine's clock
    // The CGC equals the CPF that Autorizada() puts into the note. The note carries no recipient
    // name, so the expected ANA DE SOUZA can only come from this row, and '00042' is expected as
    // DEST_COD 42.
    Exec("insert into ARQCLIC (CODIGO, COMERC, CGC, UF, FANTASI, MUN) values "
         "('00042', 'ANA DE SOUZA', '12345678909', 'SP', 'ANA', 'SAO PAULO')");
    Grava(pasta + "/1_autorizada.xml", Autorizada().toUtf8());
    Grava(pasta + "/2_copia.XML", Autorizada().toUtf8());   // the same number, stored complete by then
    Grava(pasta + "/3_cancelada.xml", Documento(102, 101, {"01", "03"}).toUtf8());
    Grava(pasta + "/4_desconhecida.xml", Documento(103, 999, {"90"}).toUtf8());
    QFile::copy(kAmostra, pasta + "/5_amostra.xml");
    Grava(pasta + "/6_texto.xml", TextoLayout());
    // The number and the date cannot be converted. As the last file, it also shows that the notes
    // stored before a refused one remain.
    Grava(pasta + "/7_quebrada.xml",
          "<NFe><infNFe Id=\"NFe1\"><ide><nNF>X1</nNF><dhEmi>ontem</dhEmi></ide></infNFe></NFe>");
    Grava(pasta + "/leia.txt", "not an XML");

    TfrmImpXmlNFCe frm(Con());
    Mostrar(frm);
    frm.edDirXML->setFocus();
    QTest::keyClicks(frm.edDirXML, pasta);    // typed: shown in upper case
    EXPECT_EQ(frm.edDirXML->text(), pasta.toUpper());
    {
        ScriptedBoxes boxes;
        const QString pergunta = QStringLiteral("Deseja Importar NFCE agora?");
        const QString atencao = QStringLiteral("Atenção");
        const QString semProtocolo = QStringLiteral("Mão COnfirmada na Receita!");
        boxes.Expect(pergunta, atencao, mrYes);                                       // 1_autorizada
        boxes.Expect(pergunta, atencao, mrYes);                                       // 3_cancelada
        // Having a protocol does not spare this note the warning: with cStat 999 it comes before
        // the question, and the unknown status is reported after the yes.
        boxes.Expect(semProtocolo, ApplicationTitle());                               // 4_desconhecida
        boxes.Expect(pergunta, atencao, mrYes);
        boxes.Expect(QStringLiteral("999 - STATUS DESCONHECIDO"), ApplicationTitle());
        boxes.Expect(semProtocolo, ApplicationTitle());                               // 5_amostra
        boxes.Expect(pergunta, atencao, mrYes);
        boxes.Expect(semProtocolo, ApplicationTitle());                               // 6_texto
        boxes.Expect(pergunta, atencao, mrYes);
        boxes.ExpectFailure(QStringLiteral("Arquivo NFe Inválido"), ApplicationTitle());   // 7_quebrada, with the reader's error
        Clica(frm.btGerar);
    }
    Foto(frm, QStringLiteral("frm_imp_xml_nfce"));

    // Every document read shows in the tree, the copy too.
    ASSERT_EQ(frm.trvwNFe->topLevelItemCount(), 6);
    // Documento() changes nNF but not the Id of infNFe, so note 101 still shows the sample's Id.
    // Number and series tell the notes apart, not this label.
    QTreeWidgetItem *primeiro = frm.trvwNFe->topLevelItem(0);
    EXPECT_EQ(primeiro->text(0), "NFe29181033657677000156650010001654399001654399");
    EXPECT_EQ(primeiro->child(0)->text(0), "ID= NFe29181033657677000156650010001654399001654399");
    ASSERT_NE(Child(primeiro, "Produto001"), nullptr);
    EXPECT_EQ(Child(primeiro, "Produto001")->child(0)->text(0), "nItem=1");
    EXPECT_FALSE(TreeText(*frm.trvwNFe).contains(QStringLiteral("CEST=")));
    EXPECT_EQ(frm.trvwNFe->topLevelItem(1)->text(0), primeiro->text(0));

    const QString &real = pasta;   // CAM_XML keeps the path as the file system holds it
    // In SQL, joining a NULL makes the whole text NULL, so columns that may be empty go through
    // coalesce, where N stands for NULL. The 165 is SERIE_NF 1 directly followed by MODELO_NF 65.
    EXPECT_EQ(Isql("select NUMERO_NF || '|' || STATUS_NF || '|' || coalesce(TP_PGTO, 'N') || '|' || DT_ENVIO || ' ' "
                   "|| HORA_ENVIO || '|' || coalesce(PROT_NF, '') || '|' || CAM_XML || '|' || coalesce(DEST_COD, 'N') "
                   "|| '|' || coalesce(DEST_NOME, 'N') || '|' || coalesce(DEST_CODCID, 'N') || '|' || SERIE_NF || "
                   "MODELO_NF || '|' || TOTAL from NFCE_CAPA order by CODIGO"),
              QStringList({
                  "101|AUTORIZADA|1|2026-03-02 10:11:12.0000|129260000000101|" + real +
                      "/1_autorizada.xml|42|ANA DE SOUZA|0|165|150.00",
                  "102|CANCELADA|1|2026-03-02 10:11:12.0000|129260000000102|" + real +
                      "/3_cancelada.xml|N|N|N|165|150.00",
                  "103|DESCONHECIDO|4|2026-03-02 10:11:12.0000|129260000000103|" + real +
                      "/4_desconhecida.xml|N|N|N|165|150.00",
                  "165439|GERADA|0|2018-10-01 08:28:14.0000||" + real + "/5_amostra.xml|N|N|N|165|150.00",   // 07:28:14-04:00
                  "104|GERADA|1|2024-03-15 10:30:00.0000||" + real + "/6_texto.xml|N|N|N|165|25.00",
              }).join(u'\n'));
    // The two line totals, 96.22 and 53.78, add up to the 150.00 expected in TOTAL.
    EXPECT_EQ(Isql("select SEQ || '|' || COD_PROD || '|' || char_length(NOME_PROD) || '|' || UN_PROD || '|' || CST "
                   "|| '|' || CSTPIS || '|' || QUANT_VEND || '|' || VLR_TOTAL from NFCE_ITENS i join NFCE_CAPA c on "
                   "c.CODIGO = i.COD_CAPA_NF where c.NUMERO_NF = 101 order by SEQ"),
              "1|10015300336|100|UNI|102|04|1.000000000000000|96.22000000000000\n"
              "2|10029200332|53|UNI|060|01|1.000000000000000|53.78000000000000");
    // Eight rows for five notes: two each for 101, 102 and 104, one each for 103 and 165439. A
    // second pair under 101 would mean that the copy had been stored too.
    EXPECT_EQ(Isql("select c.NUMERO_NF || '|' || COD_FORMA || '|' || DESC_FORMA || '|' || VLR_FORMA from NFCE_PGTO p "
                   "join NFCE_CAPA c on c.CODIGO = p.COD_CAPA_NF order by c.CODIGO, COD_FORMA"),
              QString::fromUtf8("101|1|DINHEIRO|75.000000\n101|3|CATAO DE CREDITO|75.000000\n102|1|DINHEIRO|75.000000\n"
              "102|3|CATAO DE CREDITO|75.000000\n103|90|SEM PAGAMENTO|75.000000\n165439|4|CARTÃO DE DEBITO|150.00000\n"
              "104|1|DINHEIRO|10.000000\n104|3|CATAO DE CREDITO|20.000000"));
}

// A stored note of that number and series whose sending data are
// incomplete gets only them; the same number of another series is a note
// of its own; a note the user declines is not stored.
TEST_F(NFCeImportTest, AnIncompleteStoredNoteGetsItsSendingDataOnly)
{
    TNota gerada;
    gerada.numero = QStringLiteral("101");
    // Without key and protocol the stored row counts as incomplete, so a.xml leads to a question
    // instead of being passed over like the copy in the test above.
    gerada.chave.clear();
    gerada.protocolo.clear();
    gerada.status = QStringLiteral("GERADA");
    const int codigo = Nota(gerada);
    // GUARDADO occurs in none of the imported files, so finding it as the only item later proves
    // that the items were not rewritten.
    Exec(QStringLiteral("insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, "
                        "QUANT_VEND, PR_VENDA, VLR_TOTAL) values (%1, 1, '7', 'GUARDADO', '', 'UN', 1, 2, 2)")
             .arg(codigo));
    // a.xml matches the stored row in number and series, b.xml in number only, c.xml in neither.
    // The answers below follow that order: yes, yes, no.
    Grava(pasta + "/a.xml", Autorizada().toUtf8());
    QString outraSerie = Documento(101, 100, {"01"});
    outraSerie.replace(QStringLiteral("<serie>1</serie>"), QStringLiteral("<serie>2</serie>"));
    Grava(pasta + "/b.xml", outraSerie.toUtf8());
    Grava(pasta + "/c.xml", Documento(300, 100, {"01"}).toUtf8());

    TfrmImpXmlNFCe frm(Con());
    // CAM_XML is still expected with a single separator before the file name, and in the real case
    // of the folder.
    frm.edDirXML->setText(pasta.toUpper() + u'/');   // with its final separator
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Deseja Importar NFCE agora?"), QStringLiteral("Atenção"), mrYes);
        boxes.Expect(QStringLiteral("Deseja Importar NFCE agora?"), QStringLiteral("Atenção"), mrYes);
        boxes.Expect(QStringLiteral("Deseja Importar NFCE agora?"), QStringLiteral("Atenção"), mrNo);
        frm.btGerarClick();
    }
    // The completed row keeps its NULL TP_PGTO although a.xml has two payments. b.xml becomes a
    // new row under the next CODIGO, with 0 for its single payment, and the declined 300 is
    // absent.
    EXPECT_EQ(Isql("select CODIGO || '|' || SERIE_NF || '|' || STATUS_NF || '|' || PROT_NF || '|' || CAM_XML || '|' "
                   "|| coalesce(TP_PGTO, 'N') from NFCE_CAPA order by CODIGO"),
              QStringLiteral("%1|1|AUTORIZADA|129260000000101|%2/a.xml|N\n%3|2|AUTORIZADA|129260000000101|%2/b.xml|0")
                  .arg(codigo)
                  .arg(pasta)
                  .arg(codigo + 1));
    EXPECT_EQ(Isql(QStringLiteral("select NOME_PROD from NFCE_ITENS where COD_CAPA_NF = %1").arg(codigo)), "GUARDADO");
    // The one row is the payment of b.xml; writing those of a.xml as well would make it three.
    EXPECT_EQ(Isql("select count(*) from NFCE_PGTO").trimmed(), "1");
}
