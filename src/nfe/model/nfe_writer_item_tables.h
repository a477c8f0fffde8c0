// Helpers shared by the NF-e writer's source files: the common alert text,
// the "positive" and "ISENTO" tests, and for the item writers (product,
// ICMS, other taxes) a layout row bound to the model property it writes and
// the percentage type whose decimals follow the layout version. Internal to
// the writer.
//
//   const TCampoDe<TII> kII[] = {
//       {{u"P02", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"}, Ler<&TII::vBc>},
//   };
//   for (const auto &c : kII) Campo(c.Campo, c.Valor(ii));
#pragma once

#include "nfe/model/nfe_writer.h"

#include "fiscal/core/currency.h"

#include <QString>

namespace pcnNFeW {

inline const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");

inline bool Positivo(Currency v) { return v > Currency(0); }

// A state registration as written: "ISENTO" (blanks around it allowed) as
// stored, anything else reduced to its digits.
QString InscricaoEstadual(const QString &ie);
// True when `ie` trimmed is "ISENTO".
bool Isento(const QString &ie);

// A table text as a QString sharing its characters.
inline QString Texto(QStringView v) { return QString::fromRawData(v.data(), v.size()); }

// Type of the percentages of the tax groups: tcDe4 with size 1-7 from layout
// 3.10 (FUsar_tcDe4), tcDe2 with size 1-5 before.
inline constexpr pcnConversao::TpcnTipoCampo tcPercentual = static_cast<pcnConversao::TpcnTipoCampo>(-1);

// The row with a percentage type resolved; any other row as it is.
inline TCampoLayout Resolver(TCampoLayout c, bool usarDe4)
{
    if (c.Tipo == tcPercentual) {
        c.Tipo = usarDe4 ? pcnConversao::tcDe4 : pcnConversao::tcDe2;
        c.Max = usarDe4 ? 7 : 5;
    }
    return c;
}

// A percentage that keeps two decimals whatever the layout version.
inline constexpr TCampoLayout Pct2(TCampoLayout c)
{
    c.Tipo = pcnConversao::tcDe2;
    c.Max = 5;
    return c;
}

namespace detail {
template <class T, class V>
T ClasseDe(V T::*);
} // namespace detail

// Accessor of one model property, for the Valor of a row.
template <auto M>
FieldValue Ler(const decltype(detail::ClasseDe(M)) &o)
{
    return FieldValue(o.*M);
}

// One row of a field run: the layout field and where its value comes from.
// Desde and Antes bound the layout versions that write it (from, before).
template <class T>
struct TCampoDe {
    TCampoLayout Campo;
    FieldValue (*Valor)(const T &);
    double Desde = 0;
    double Antes = 1e9;

    bool NaVersao(double versao) const { return versao >= Desde && versao < Antes; }
};

template <class Linhas, class T>
void TNFeW::CampoItens(const Linhas &linhas, const T &origem)
{
    const double versao = Versao();
    for (const auto &l : linhas)
        if (l.NaVersao(versao))
            CampoItem(l.Campo, l.Valor(origem));
}

} // namespace pcnNFeW
