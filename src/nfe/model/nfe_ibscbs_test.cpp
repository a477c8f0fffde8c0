// The IBS and CBS groups through the writer and the XML reader: a document
// with every group is valid against the tax reform's schema and gives the
// same bytes written, read and written again, bare and authorised; an
// optional group present at zero stays; their texts are escaped; the
// writer's alerts name the layout's IDs.
#include "nfe/model/nfe_reader_test_support.h"

#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_ibscbs_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"
#include "testing/qstring_printer.h"

#include <functional>

using namespace pcnConversao;
using namespace NFeReaderTest;
using namespace Qt::StringLiterals;

namespace {

QString Escrever(TNFe &nfe, QStringList *alertas = nullptr)
{
    TNFeW w(nfe);
    w.GerarXml();
    if (alertas)
        *alertas = w.Gerador.ListaDeAlertas;
    return w.Gerador.ArquivoFormatoXML;
}

// Empty when equal; else both texts around their first difference.
QString Diferenca(const QString &a, const QString &b)
{
    if (a == b)
        return QString();
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return u"at "_s + QString::number(i) + u": "_s + a.mid(std::max<qsizetype>(0, i - 80), 200) + u"\n  vs "_s +
           b.mid(std::max<qsizetype>(0, i - 80), 200);
}

void AutorizarPL010e(TNFe &nfe)
{
    NFeReaderTest::Autorizar(nfe, u"SP_NFE_PL_010e"_s, EncodeDateTime(2026, 3, 16, 10, 31, 2, 0), u"135260000000001"_s);
}

TEST(IBSCBSLayout, EveryGroupIsValidAndReadsBackToTheSameBytes)
{
    using Montar = std::function<void(TNFe &)>;
    const std::pair<const char *, Montar> casos[] = {
        {"every group", NFeFixtures::NFeTodosOsGruposIBSCBS},
        {"regular issuer 2026", NFeFixtures::NFeIBSCBS2026},
        {"every group, authorised",
         [](TNFe &n) {
             NFeFixtures::NFeTodosOsGruposIBSCBS(n);
             AutorizarPL010e(n);
         }},
    };
    for (const auto &[nome, montar] : casos) {
        TNFe original;
        montar(original);
        QStringList alertas;
        const QString xml = Escrever(original, &alertas);
        EXPECT_EQ(alertas.join(u'\n'), QString()) << nome;
        if (original.procNFe.nProt.isEmpty()) {
            EXPECT_EQ(Q(NFeFixtures::ValidateWithXsd(xml, u"PL_010e_v1.01"_s)), Q(QString())) << nome;
        }

        TNFe lido;
        LerDocumento(lido, xml);
        EXPECT_EQ(Q(Diferenca(Escrever(lido), xml)), "") << nome;
    }
}

// What the reader sees of the groups, checked on values a slip would change
// (places, which of two tags, a group present at zero).
TEST(IBSCBSLayout, ReaderFillsTheModel)
{
    TNFe original;
    NFeFixtures::NFeTodosOsGruposIBSCBS(original);
    TNFe lido;
    LerDocumento(lido, Escrever(original));

    EXPECT_EQ(lido.Ide.finNFe, fnNotaCredito);
    EXPECT_EQ(Q(lido.Ide.tpNFCredito), "01");
    EXPECT_EQ(lido.Ide.cMunFGIBS, 3550308);
    ASSERT_TRUE(lido.Det[0].vItem.has_value());
    EXPECT_EQ(*lido.Det[0].vItem, *original.Det[0].vItem);

    ASSERT_TRUE(lido.Det[0].Imposto.IBSCBS.has_value());
    const TIBSCBS &a = *lido.Det[0].Imposto.IBSCBS;
    EXPECT_EQ(Q(a.CST), "515");
    EXPECT_TRUE(a.indDoacao);
    ASSERT_TRUE(a.gIBSCBS.has_value());
    EXPECT_EQ(a.gIBSCBS->gIBSUF.pIBSUF.Raw(), 1000);          // 0.1000 %
    EXPECT_EQ(a.gIBSCBS->gCBS.gDif->pDif.Raw(), 123456);       // four places kept
    EXPECT_TRUE(a.gIBSCBS->gIBSMun.gDif.has_value());          // present at zero
    EXPECT_FALSE(a.gIBSCBSMono.has_value());
    ASSERT_TRUE(a.gCredPresOper.has_value());
    EXPECT_FALSE(a.gCredPresOper->gIBSCredPres->CondicaoSuspensiva);
    EXPECT_TRUE(a.gCredPresOper->gCBSCredPres->CondicaoSuspensiva);
    EXPECT_EQ(a.gCredPresOper->gCBSCredPres->vCredPres.Raw(), 12500);

    EXPECT_EQ(lido.Det[1].Imposto.IBSCBS->gIBSCBSMono->gMonoPadrao->qBCMono.Raw(), 1234567);
    EXPECT_EQ(lido.Det[2].Imposto.IBSCBS->gTransfCred->vCBS.Raw(), 135000);
    EXPECT_EQ(Q(lido.Det[3].Imposto.IBSCBS->gAjusteCompet->competApur), "2026-01");

    ASSERT_TRUE(lido.Total.IBSCBSTot.has_value());
    EXPECT_EQ(lido.Total.IBSCBSTot->gIBS->gIBSUF.vDif.Raw(), 500);
    EXPECT_EQ(lido.Total.IBSCBSTot->gCBS->vCredPresCondSus.Raw(), 12500);
    EXPECT_EQ(lido.Total.IBSCBSTot->gMono->vCBSMonoRet.Raw(), 18600);
    EXPECT_EQ(lido.Total.vNFTot, original.Total.vNFTot);
}

// A note without the groups has none of the new tags, and reading it leaves
// the optional groups absent.
TEST(IBSCBSLayout, NoteWithoutTheGroupsHasNoneOfTheirTags)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    const QString xml = Escrever(nfe);
    for (const char *tag : {"<IBSCBS>", "<IBSCBSTot>", "<vNFTot>", "<vItem>", "<cMunFGIBS>", "<tpNFCredito>"})
        EXPECT_FALSE(xml.contains(QLatin1String(tag))) << tag;
    TNFe lido;
    LerDocumento(lido, xml);
    EXPECT_FALSE(lido.Det[0].Imposto.IBSCBS.has_value());
    EXPECT_FALSE(lido.Det[0].vItem.has_value());
    EXPECT_FALSE(lido.Total.IBSCBSTot.has_value());
    EXPECT_FALSE(lido.Total.vNFTot.has_value());
}

// The groups' numbers skip the XML text filter; their texts pass it as the
// other groups' texts do.
TEST(IBSCBSLayout, TextsOfTheGroupsAreEscaped)
{
    TNFe nfe;
    NFeFixtures::NFeIBSCBS2026(nfe);
    TIBSCBS &t = *nfe.Det[0].Imposto.IBSCBS;
    t.CST = u"0&0"_s;
    t.cClassTrib = u"00<001"_s;
    const QString xml = Escrever(nfe);
    EXPECT_TRUE(xml.contains(u"<IBSCBS><CST>0&amp;0</CST><cClassTrib>00&lt;001</cClassTrib><gIBSCBS><vBC>"_s)) << Q(xml);
}

TEST(IBSCBSLayout, WriterAlertsNameTheLayoutIds)
{
    const struct {
        const char *caso;
        std::function<void(TIBSCBS &)> estragar;
        QString alerta;
    } casos[] = {
        {"CST of two digits", [](TIBSCBS &t) { t.CST = u"00"_s; },
         u"ID:UB13/CST(Código de Situação Tributária do IBS e CBS) - Tamanho menor que o mínimo permitido [00]."_s},
        {"cClassTrib missing", [](TIBSCBS &t) { t.cClassTrib.clear(); },
         u"ID:UB14/cClassTrib(Código de Classificação Tributária do IBS e CBS) - Nenhum valor informado."_s},
        {"two groups of one choice", [](TIBSCBS &t) { t.gTransfCred.emplace(); },
         u"ID:UB14k/gIBSCBS(Grupos do IBS/CBS mutuamente exclusivos) - Informado mais de um grupo da escolha; "
         u"somente o primeiro é gerado."_s},
    };
    for (const auto &c : casos) {
        TNFe nfe;
        NFeFixtures::NFeIBSCBS2026(nfe);
        c.estragar(*nfe.Det[0].Imposto.IBSCBS);
        QStringList alertas;
        const QString xml = Escrever(nfe, &alertas);
        EXPECT_EQ(Q(alertas.join(u'\n')), Q(u"TAG:<det nItem=\"1\"><imposto><IBSCBS> "_s + c.alerta)) << c.caso;
        EXPECT_FALSE(xml.contains(u"<gTransfCred>"_s)) << c.caso;
    }
}

} // namespace
