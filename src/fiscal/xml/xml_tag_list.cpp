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

bool TListaDeTags::Procurar(const QString &tag, const QString &lista)
{
    if (tag.isEmpty())
        return false;
    if (lista != fLista)
        Anotar(lista);
    // An item matches at the start of the tag or after a "|" in it.
    bool possivel = Inicial(tag[0]);
    for (qsizetype i = 1; !possivel && i < tag.size(); ++i)
        possivel = tag[i - 1] == u'|' && Inicial(tag[i]);
    return possivel && pcnAuxiliar::SubStrEmSubStr(tag, lista);
}

} // namespace pcnGerador
