#include "fiscal/xml/xml_tag_list.h"

#include "fiscal/util/pcn_auxiliar.h"

namespace pcnGerador {

void TListaDeTags::Anotar(const QString &lista)
{
    fLista = lista;
    fIniciais.reset();
    fOutrasIniciais = false;
    // An item begins the list or follows a "|".
    qsizetype inicio = 0;
    while (inicio < lista.size()) {
        const char16_t c = lista[inicio].unicode();
        if (c < fIniciais.size())
            fIniciais.set(c);
        else
            fOutrasIniciais = true;
        const qsizetype barra = lista.indexOf(u'|', inicio);
        if (barra < 0)
            break;
        inicio = barra + 1;
    }
}

bool TListaDeTags::Contem(const QString &tag, const QString &lista)
{
    if (lista.isEmpty() || tag.isEmpty())
        return false;
    if (lista.constData() != fLista.constData() || lista.size() != fLista.size())
        Anotar(lista);
    // An item matches at the start of the tag or after a "|" in it.
    bool possivel = Inicial(tag[0]);
    for (qsizetype p = tag.indexOf(u'|'); !possivel && p >= 0; p = tag.indexOf(u'|', p + 1))
        possivel = p + 1 < tag.size() && Inicial(tag[p + 1]);
    return possivel && pcnAuxiliar::SubStrEmSubStr(tag, lista);
}

} // namespace pcnGerador
