// The walk over a document's items against cutting each item out of the
// region, the rule it keeps.
#include "nfe/model/nfe_reader_items.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <QStringList>

using pcnNFeR::TItensRegiao;
using namespace Qt::StringLiterals;

namespace {

// Cuts the first item out of the region and looks for the first again.
QStringList ItensPorCorte(QString regiao)
{
    QStringList itens;
    for (;;) {
        const qsizetype inicio = regiao.indexOf(u"<det nItem=");
        const qsizetype fim = regiao.indexOf(u"</det>");
        if (inicio < 0 || fim < inicio)
            return itens;
        const QString item = regiao.mid(inicio, fim + 6 - inicio);
        itens << item;
        regiao.remove(regiao.indexOf(item), item.size());
    }
}

QStringList ItensPorPasseio(const QString &regiao)
{
    QStringList itens;
    TItensRegiao passeio(regiao);
    for (QString item = passeio.Proximo(); !item.isEmpty(); item = passeio.Proximo())
        itens << item;
    return itens;
}

const char *const kRegioes[] = {
    "",
    "<det nItem=\"1\"><prod/></det><det nItem=\"2\"><prod/></det>",
    "<det nItem=\"1\">a</det>\n  <det nItem=\"2\">b</det>\n  ",
    "<det nItem=\"1\">a</det></det><det nItem=\"2\">b</det>",          // a stray end tag stops the walk
    "<det nItem=\"1\">a</det><!-- x --><det nItem=\"2\">b</det>",      // text with a tag between items
    "<det nItem=\"1\">a</det><det nI<det nItem=\"2\">b</det>tem=\"3\">c</det>", // a tag formed where items are cut
    "<det nItem=\"1\">a</det></de<det nItem=\"2\">b</det>t>",          // an end tag formed the same way
    "<det nItem=\"1\">a<det nItem=\"2\">b</det>c</det>",                // nested start tags
    "<det nItem=\"1\">no end",
};

} // namespace

TEST(ItensRegiao, GiveTheItemsCuttingThemOutWouldGive)
{
    for (const char *regiao : kRegioes)
        EXPECT_EQ(ItensPorPasseio(QString::fromUtf8(regiao)), ItensPorCorte(QString::fromUtf8(regiao))) << regiao;
}

// Each item's position is where it lies in the region given, until the walk
// has had to join what it left; then there is none.
TEST(ItensRegiao, PositionsOfTheItemsInTheRegion)
{
    const QString simples = u"<det nItem=\"1\"><prod/></det><det nItem=\"2\"><prod/></det>"_s;
    TItensRegiao itens(simples);
    EXPECT_FALSE(itens.Proximo().isEmpty());
    EXPECT_EQ(itens.Posicao(), 0);
    EXPECT_FALSE(itens.Proximo().isEmpty());
    EXPECT_EQ(itens.Posicao(), 28);
    EXPECT_TRUE(itens.Proximo().isEmpty());
    EXPECT_EQ(itens.Posicao(), -1);

    for (const char *texto : kRegioes) {
        const QString regiao = QString::fromUtf8(texto);
        TItensRegiao passeio(regiao);
        for (QString item = passeio.Proximo(); !item.isEmpty(); item = passeio.Proximo())
            if (passeio.Posicao() >= 0) {
                EXPECT_EQ(Q(regiao.mid(passeio.Posicao(), item.size())), Q(item)) << texto;
            }
    }
}

// A region given as a part of a longer text walks as the part alone, with
// the positions counted from where the part begins.
TEST(ItensRegiao, APartOfATextWalksAsThePartAlone)
{
    const QString antes = u"<det nItem=\"8\">x</det><det nI"_s, depois = u"tem=\"9\">y</det>"_s;
    for (const char *texto : kRegioes) {
        const QString regiao = QString::fromUtf8(texto);
        TItensRegiao parte(antes + regiao + depois, antes.size(), antes.size() + regiao.size());
        QStringList itens;
        for (QString item = parte.Proximo(); !item.isEmpty(); item = parte.Proximo()) {
            itens << item;
            if (parte.Posicao() >= 0) {
                EXPECT_EQ(Q(regiao.mid(parte.Posicao(), item.size())), Q(item)) << texto;
            }
        }
        EXPECT_EQ(itens, ItensPorCorte(regiao)) << texto;
    }
}
