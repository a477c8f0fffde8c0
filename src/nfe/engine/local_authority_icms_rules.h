// Test helper (only the tests include it): the rules the tests' local
// authority applies to an NF-e's ICMS totals and to its destination, written
// apart from the program so that they judge it. Rejections as the
// authorities' table of codes words them:
//   531 the total ICMS base (ICMSTot/vBC) is not the sum of the items' vBC;
//   532 the total ICMS (ICMSTot/vICMS) is not the sum of the items' vICMS;
//   773 idDest 1 (internal) with a recipient in another state than the issuer.
//
//   const EngineTest::TRecusaNFe r = EngineTest::RegrasIcmsEDestino(xmlDaNFe);
//   r.cStat;   // 100 when every rule holds, else 531, 532 or 773 with its xMotivo
#pragma once

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

namespace EngineTest {

struct TRecusaNFe {
    int cStat = 100;
    QString xMotivo;
};

namespace detail {

// A decimal of the document in cents.
inline long long CentavosDoXml(const QString &texto) { return std::llround(texto.toDouble() * 100); }

} // namespace detail

inline TRecusaNFe RegrasIcmsEDestino(const QString &nfe)
{
    QXmlStreamReader r(nfe);
    QStringList pilha;
    long long vBCItens = 0, vICMSItens = 0, vBCTotal = 0, vICMSTotal = 0;
    QString idDest, ufEmit, ufDest;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            pilha << r.name().toString();
            continue;
        }
        if (r.isEndElement()) {
            if (!pilha.isEmpty())
                pilha.removeLast();
            continue;
        }
        if (!r.isCharacters() || r.isWhitespace() || pilha.size() < 3)
            continue;
        const QString nome = pilha.last(), pai = pilha[pilha.size() - 2], avo = pilha[pilha.size() - 3];
        const QString texto = r.text().toString();
        // An item's own ICMS: the vBC and vICMS of its ICMS group (ICMS00,
        // ICMS20, ICMSSN900...), not those of the destination-state group.
        if (avo == u"ICMS" && pilha.contains(u"det")) {
            if (nome == u"vBC")
                vBCItens += detail::CentavosDoXml(texto);
            else if (nome == u"vICMS")
                vICMSItens += detail::CentavosDoXml(texto);
        } else if (pai == u"ICMSTot") {
            if (nome == u"vBC")
                vBCTotal = detail::CentavosDoXml(texto);
            else if (nome == u"vICMS")
                vICMSTotal = detail::CentavosDoXml(texto);
        } else if (pai == u"ide" && nome == u"idDest") {
            idDest = texto;
        } else if (pai == u"enderEmit" && nome == u"UF") {
            ufEmit = texto;
        } else if (pai == u"enderDest" && nome == u"UF") {
            ufDest = texto;
        }
    }
    if (vBCTotal != vBCItens)
        return {531, QStringLiteral("Rejeição: Total da BC ICMS difere do somatório dos itens")};
    if (vICMSTotal != vICMSItens)
        return {532, QStringLiteral("Rejeição: Total do ICMS difere do somatório dos itens")};
    if (idDest == u"1" && !ufDest.isEmpty() && ufDest != u"EX" && ufDest != ufEmit)
        return {773, QStringLiteral("Rejeição: Operação Interna e UF de destino difere da UF do emitente")};
    return {};
}

} // namespace EngineTest
