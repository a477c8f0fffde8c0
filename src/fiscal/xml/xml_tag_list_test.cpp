#include "fiscal/xml/xml_tag_list.h"

#include "fiscal/util/pcn_auxiliar.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pcnGerador {

// The answers are those of the list search, for tags the noted first
// characters let through and for those they stop.
TEST(XmlTagList, AnswersAsTheListSearch)
{
    struct Case {
        QString tag, lista;
        bool esperado;
    } cases[] = {
        {u"infNFe versao=\"4.00\""_s, u"|NFe xmlns|infNFe versao|"_s, true},
        {u"ide"_s, u"|NFe xmlns|infNFe versao|"_s, false},
        // Same first character, no item begins the tag.
        {u"imposto"_s, u"|NFe xmlns|infNFe versao|"_s, false},
        // A list that does not begin with "|": its first item counts too.
        {u"obsCont xCampo=\"a\""_s, u"obsCont|obsFisco|"_s, true},
        // The last item lacks its closing "|": never tried.
        {u"obsFisco"_s, u"|obsCont|obsFisco"_s, false},
        // An item may match after a "|" inside the tag.
        {u"a|NFe x"_s, u"|NFe|"_s, true},
        {u"a|b"_s, u"|NFe|"_s, false},
        // Items that begin beyond ASCII.
        {u"Ação"_s, u"|Ação|"_s, true},
        {u"Éxito"_s, u"|Ação|"_s, false},
        {u"/Reference"_s, u"|Reference URI=|/Transforms|/Reference|"_s, true},
        {u""_s, u"|NFe|"_s, false},
        {u"NFe"_s, u""_s, false},
    };
    TListaDeTags lista;
    for (const Case &c : cases) {
        EXPECT_EQ(lista.Contem(c.tag, c.lista), c.esperado) << Q(c.tag) << " " << Q(c.lista);
        EXPECT_EQ(pcnAuxiliar::SubStrEmSubStr(c.tag, c.lista), c.esperado) << Q(c.tag) << " " << Q(c.lista);
    }
}

// The noted characters follow the list: one edited in place, one of the
// same size assigned, one that grows.
TEST(XmlTagList, FollowsTheListAsItChanges)
{
    TListaDeTags lista;
    QString ignorar = u"|NFe|"_s;
    EXPECT_TRUE(lista.Contem(u"NFe"_s, ignorar));
    EXPECT_FALSE(lista.Contem(u"ide"_s, ignorar));

    ignorar[1] = u'i';
    ignorar[2] = u'd';
    EXPECT_TRUE(lista.Contem(u"ide"_s, ignorar));
    EXPECT_FALSE(lista.Contem(u"NFe"_s, ignorar));

    ignorar = u"|det|"_s;
    EXPECT_TRUE(lista.Contem(u"det nItem=\"1\""_s, ignorar));
    EXPECT_FALSE(lista.Contem(u"ide"_s, ignorar));

    ignorar += u"prod|"_s;
    EXPECT_TRUE(lista.Contem(u"prod"_s, ignorar));
    EXPECT_TRUE(lista.Contem(u"det"_s, ignorar));
}

} // namespace pcnGerador
