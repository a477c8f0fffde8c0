// Helpers of the item-writer tests: a one-item document of any model and
// layout version, written, with the pieces of its XML and its alert lines.
//
//   TEscrita e = EscreverItem([](TNFe &, TDetCollectionItem &item) {
//       item.Imposto.ICMS.CST = pcnConversao::cst41;
//   });
//   Trecho(e.xml, u"<ICMS>", u"</ICMS>");   // "<ICMS><ICMS40>...</ICMS40></ICMS>"
//   e.alertas;                              // "ID:N12/CST(...) - ..." lines
#pragma once

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace NFeItensTeste {

inline Currency V(double v) { return Currency::FromDouble(v); }

// An ICMS-ST block (MVA 40%, base 140.00, 18%, tax 7.20).
inline void ST(TICMS &t)
{
    t.modBCST = pcnConversao::dbisMargemValorAgregado;
    t.pMVAST = V(40);
    t.vBCST = V(140);
    t.pICMSST = V(18);
    t.vICMSST = V(7.2);
}

struct TEscrita {
    QString xml;
    // Each alert from its " ID:" on (the level path left out).
    QStringList alertas;
};

inline QStringList SemNivel(const QStringList &alertas)
{
    QStringList r;
    for (const QString &a : alertas) {
        const qsizetype p = a.indexOf(u" ID:");
        r.append(p >= 0 ? a.mid(p + 1) : a);
    }
    return r;
}

inline TEscrita Escrever(TNFe &nfe, const std::function<void(TNFeW &)> &opcoes = {})
{
    TNFeW w(nfe);
    if (opcoes)
        opcoes(w);
    w.GerarXml();
    return {w.Gerador.ArquivoFormatoXML, SemNivel(w.Gerador.ListaDeAlertas)};
}

using TPreparo = std::function<void(TNFe &, TDetCollectionItem &)>;

// A document of the fixtures' issuer with one item of 100.00 (no approximate
// tax) that `preparar` adjusts, at the given model and layout version.
inline void DocumentoDeUmItem(TNFe &nfe, const TPreparo &preparar, int modelo = 55, double versao = 4.00)
{
    NFeFixtures::Base(nfe, modelo);
    nfe.infNFe.Versao = versao;
    TDetCollectionItem &item = NFeFixtures::NovoItem(nfe, 1, 100.0);
    item.Imposto.vTotTrib = Currency(0);
    if (preparar)
        preparar(nfe, item);
    NFeFixtures::Fechar(nfe);
}

inline TEscrita EscreverItem(const TPreparo &preparar, int modelo = 55, double versao = 4.00,
                             const std::function<void(TNFeW &)> &opcoes = {})
{
    TNFe nfe;
    DocumentoDeUmItem(nfe, preparar, modelo, versao);
    return Escrever(nfe, opcoes);
}

// From the first `inicio` to the end of the last `fim`; empty when absent.
inline QString Trecho(const QString &xml, QStringView inicio, QStringView fim)
{
    const qsizetype a = xml.indexOf(inicio);
    const qsizetype b = xml.lastIndexOf(fim);
    if (a < 0 || b < a)
        return QString();
    return xml.mid(a, b + fim.size() - a);
}

// Only the alerts whose layout ID begins with `prefixo` ("N" for ICMS).
inline QStringList AlertasDe(const QStringList &alertas, QStringView prefixo)
{
    QStringList r;
    for (const QString &a : alertas)
        if (a.startsWith(QStringLiteral("ID:") + prefixo.toString()))
            r.append(a);
    return r;
}

} // namespace NFeItensTeste
