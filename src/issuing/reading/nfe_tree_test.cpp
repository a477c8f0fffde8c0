/*
 * Checks the tree that TArvoreNFe::Monta builds, once as a whole and then group by group. Two
 * tests load the sample XML, turn the tree into indented text and compare it with a golden file,
 * one for each regional setting. The others fill a TNFe by hand and look nodes up by their exact
 * text with Child. Numbers and dates take their form from the global FormatSettings while Monta
 * runs, so settings must be changed before the tree is built.
 */
#include "issuing/reading/nfe_tree.h"

#include "issuing/reading/nfe_tree_test_support.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "fiscal/core/format_settings_test_support.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"
#include "testing/time_zone.h"

#include <QFile>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString kSample = (vnftest::SharedDir() + "/samples/nfe/sped-nfe__nfe_layout4_com_prot.xml");

// The regional settings of a US workstation.
void UsSettings()
{
    // Overwrites the process-wide settings, so it has to run before SampleTree. With this short
    // date form 25 September 2018 becomes 9/25/2018, without leading zeros.
    FormatSettings.DecimalSeparator = u'.';
    FormatSettings.ThousandSeparator = u',';
    FormatSettings.ShortDateFormat = QStringLiteral("m/d/yyyy");
    FormatSettings.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
}

// Loads the sample through the component, builds the tree of its first note and returns plain
// text, so neither the component nor the widget has to outlive the call.
QString SampleTree()
{
    TFisNFe fis(nullptr);
    fis.NotasFiscais()->LoadFromFile(kSample);
    QTreeWidget tree;
    TArvoreNFe().Monta(fis.NotasFiscais()->Items(0).NFe(), tree);
    return TreeText(tree);
}

// Compares with the golden file; VNF_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const QString &text, const QString &name)
{
    // The path lies in the source tree, so an update run rewrites the golden file there.
    const QString path = (vnftest::SourceDir() + "/src/issuing/reading/testdata/") + name;
    // Only the variable's presence counts, so even VNF_UPDATE_GOLDEN=0 rewrites the file. The
    // comparison below still runs and reads back what was just written.
    if (qEnvironmentVariableIsSet("VNF_UPDATE_GOLDEN")) {
        // Local to this block: its destructor flushes and closes the file before it is opened
        // again for reading.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    QFile golden(path);
    // A failed ASSERT returns from this helper only; the calling test goes on with its own
    // expectations.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(golden.readAll())) << name.toStdString();
}

// gtest builds a new fixture for each test, so the settings guard and the time zone are in place
// before SetUp and the test body and end with that test.
class NFeTree : public testing::Test {
protected:
    // Qt widgets need an application object, so it must exist before a test creates its
    // QTreeWidget.
    void SetUp() override { OffscreenApp(); }
    FormatSettingsGuard guard;
    const vnftest::TimeZone fuso{"America/Sao_Paulo"}; // a machine at Brasília's time: the sample's clock
};

} // namespace

TEST_F(NFeTree, TheSampleUnderBrazilianSettingsEqualsItsGoldenFile)
{
    const QString text = SampleTree();
    ExpectGolden(text, QStringLiteral("nfe_layout4_com_prot.pt_BR.tree"));
    // Six blanks are depth 3 and four are depth 2, at two blanks a level. The newlines at both
    // ends make this a match of the whole line: one "UF" is written without "=", the other below
    // with it, as IgualEmTodos is left false.
    EXPECT_TRUE(text.contains(QStringLiteral("\n      UFRS\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n      UF=SP\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n    dEmi= 25/09/2018\n")));
}

TEST_F(NFeTree, TheSampleUnderUsSettingsEqualsItsGoldenFile)
{
    // Must come before SampleTree: the text is already formatted when it returns.
    UsSettings();
    const QString text = SampleTree();
    ExpectGolden(text, QStringLiteral("nfe_layout4_com_prot.en_US.tree"));
    EXPECT_TRUE(text.contains(QStringLiteral("\n    dEmi= 9/25/2018\n")));
}

TEST_F(NFeTree, ImportDeclarationsSealsAndReferencesNestAsChains)
{
    TNFe nfe;
    NFeFixtures::Base(nfe, 55);
    TDetCollectionItem &first = NFeFixtures::NovoItem(nfe, 1, 10);
    // A fraction shows both the decimal comma and the general form: 2.5 is expected as "2,5",
    // without trailing zeros.
    first.Prod.qCom = Currency::FromDouble(2.5);
    TDICollectionItem *di = first.Prod.DI.New();
    di->nDi = QStringLiteral("DI-1");
    di->adi.New()->nAdicao = 1;
    di->adi.New()->nAdicao = 2;
    first.Prod.DI.New(); // without nDi: the list ends before it
    NFeFixtures::NovoItem(nfe, 1, 20);
    TVolCollectionItem *vol = nfe.Transp.Vol.New();
    vol->Lacres.New()->nLacre = QStringLiteral("L1");
    vol->Lacres.New()->nLacre = QStringLiteral("L2");
    // Three references of mixed kinds, NF-e, ECF, NF-e, show that the position runs over the whole
    // list and does not restart for each kind.
    nfe.Ide.NFref.New()->refNFe = QStringLiteral("35240312345678000195550010000000011123456789");
    nfe.Ide.NFref.New()->RefECF.nCOO = QStringLiteral("123");
    nfe.Ide.NFref.New()->refNFe = QStringLiteral("35240312345678000195550010000000021123456789");
    nfe.infNFe.ID = QStringLiteral("NFe1");

    QTreeWidget tree;
    TArvoreNFe().Monta(nfe, tree);
    // topLevelItem gives null on an empty tree; the count is asserted before root is used.
    QTreeWidgetItem *root = tree.topLevelItem(0);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(root->text(0), "NFe1");

    QTreeWidgetItem *p1 = Child(root, "Produto001");
    ASSERT_TRUE(p1);
    QTreeWidgetItem *di1 = Child(p1, "DI001");
    ASSERT_TRUE(di1);
    EXPECT_TRUE(Child(di1, "LADI001"));
    EXPECT_TRUE(Child(di1, "LADI002"));
    EXPECT_FALSE(Child(p1, "DI002"));
    EXPECT_TRUE(Child(p1, "qCom=2,5"));
    EXPECT_TRUE(Child(root, "Produto002"));

    // Child accepts a null node and returns null, so a missing "Transp" fails at the assertion
    // below instead of crashing in the chain.
    QTreeWidgetItem *v = Child(Child(root, "Transp"), "Volume001");
    QTreeWidgetItem *seal1 = Child(v, "Lacre001001");
    ASSERT_TRUE(seal1);
    // The digits are volume then seal: 001 and 002 are the second seal of the first volume. It is
    // looked up under the first seal, not beside it.
    QTreeWidgetItem *seal2 = Child(seal1, "Lacre001002");
    ASSERT_TRUE(seal2);
    EXPECT_TRUE(Child(seal2, "nLacre=L2"));

    // Positions count in the one list of references; each hangs under the one before.
    QTreeWidgetItem *ref1 = Child(Child(root, "Ide"), "NFRef001");
    QTreeWidgetItem *ecf2 = Child(ref1, "refECF002");
    ASSERT_TRUE(ecf2);
    EXPECT_TRUE(Child(ecf2, "nCOO= 123"));
    EXPECT_TRUE(Child(ecf2, "NFRef003"));
}

TEST_F(NFeTree, TaxGroupsFollowTheItemsSituation)
{
    TNFe nfe;
    NFeFixtures::Base(nfe, 55);
    TDetCollectionItem &normal = NFeFixtures::NovoItem(nfe, 1, 10);
    NFeFixtures::ImpostosNormal(normal); // ICMS 00, IPI 50, PIS and COFINS 01
    TDetCollectionItem &service = NFeFixtures::NovoItem(nfe, 1, 10);
    // The service tax situation alone turns this item into a service: ISSQN is then expected in
    // place of both ICMS and IPI.
    service.Imposto.ISSQN.cSitTrib = pcnConversao::ISSQNcSitTribNORMAL;
    service.Imposto.PIS.CST = pcnConversao::pis03;
    service.Imposto.PIS.qBCProd = Currency(4);
    service.Imposto.COFINS.CST = pcnConversao::cof06;

    QTreeWidget tree;
    TArvoreNFe arvore;
    arvore.MostraCEST = false;
    arvore.Monta(nfe, tree);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    QTreeWidgetItem *tax1 = Child(Child(root, "Produto001"), "Imposto");
    EXPECT_TRUE(Child(Child(tax1, "ICMS"), "CST=00"));
    EXPECT_TRUE(Child(tax1, "ICMSUFDest"));
    EXPECT_TRUE(Child(tax1, "IPI"));
    EXPECT_FALSE(Child(tax1, "ISSQN"));
    EXPECT_EQ(Child(tax1, "PIS")->childCount(), 4);

    QTreeWidgetItem *tax2 = Child(Child(root, "Produto002"), "Imposto");
    EXPECT_TRUE(Child(tax2, "ISSQN"));
    EXPECT_FALSE(Child(tax2, "ICMS"));
    EXPECT_FALSE(Child(tax2, "IPI"));
    QTreeWidgetItem *pis = Child(tax2, "PIS");
    ASSERT_EQ(pis->childCount(), 4);
    // Looked up by index to fix the order as well: the quantity base is the second line of the PIS
    // group.
    EXPECT_EQ(pis->child(1)->text(0), "qBCProd=4");
    EXPECT_EQ(Child(tax2, "COFINS")->childCount(), 1);

    // No "CEST=" line in this tree.
    QTreeWidgetItem *p1 = Child(root, "Produto001");
    // Index 5 is the sixth line of the item; a "CEST=" line written above it would move "EXTIPI="
    // down and fail here.
    EXPECT_EQ(p1->child(5)->text(0), "EXTIPI=");
}

TEST_F(NFeTree, ADocumentWithoutTransportStillShowsItsGroups)
{
    TNFe nfe;
    QTreeWidget tree;
    // The node already present keeps index 0, so the document must be appended at index 1 and the
    // earlier node left in place.
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"earlier"}));
    TArvoreNFe().Monta(nfe, tree);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem *transp = Child(tree.topLevelItem(1), "Transp");
    ASSERT_TRUE(transp);
    // An empty document has no volumes, so just three children remain; zero and empty values still
    // get their lines, "vServ=0" and "placa=".
    EXPECT_EQ(transp->childCount(), 3);
    EXPECT_TRUE(Child(Child(transp, "retTransp"), "vServ=0"));
    EXPECT_TRUE(Child(Child(transp, "veicTransp"), "placa="));
}
