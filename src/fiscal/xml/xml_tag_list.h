// A "|"-separated list of tag beginnings, as the XML writer's ignore lists
// are, asked whether it holds a tag. The first characters of the items are
// noted once per list text, so that the many tags none of them can begin
// are answered without searching the list.
//
//   pcnGerador::TListaDeTags l;
//   l.Contem(u"infNFe versao=\"4.00\""_s, u"|NFe xmlns|infNFe versao|"_s)   // true
//   l.Contem(u"ide"_s, u"|NFe xmlns|infNFe versao|"_s)                       // false
#pragma once

#include <QString>

#include <bitset>

namespace pcnGerador {

class TListaDeTags {
public:
    // pcnAuxiliar::SubStrEmSubStr(tag, lista).
    bool Contem(const QString &tag, const QString &lista) { return !lista.isEmpty() && Procurar(tag, lista); }

private:
    bool Procurar(const QString &tag, const QString &lista);
    void Anotar(const QString &lista);
    bool Inicial(QChar c) const { return c.unicode() < fIniciais.size() ? fIniciais[c.unicode()] : fOutrasIniciais; }

    // The list the characters were noted from.
    QString fLista;
    std::bitset<128> fIniciais;
    // Some item begins with a character beyond ASCII.
    bool fOutrasIniciais = false;
};

} // namespace pcnGerador
