// Field reading for the NF-e reader's source files: one call per field kind
// of the layout, and tables that read a run of fields of one kind into the
// members of a group. Internal to the reader.
//
//   using namespace pcnNFeR::campos;
//   nfe.Ide.natOp = Texto(leitor, u"natOp");
//   nfe.Ide.tpNF = Codigo(leitor, u"tpNF", pcnConversao::StrToTpNF);
//   static constexpr CampoValor<TICMSTot> kTot[] = {{u"vNF", &TICMSTot::vNF}};
//   LerValores(leitor, nfe.Total.ICMSTot, kTot);
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/xml_reader.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <type_traits>

namespace pcnNFeR::campos {

// Text with entities and CDATA reversed (tcStr).
QString Texto(pcnLeitor::TLeitor &l, QStringView tag);
// Text as found (tcEsp).
QString Bruto(pcnLeitor::TLeitor &l, QStringView tag);
// Digits of the content (tcInt); 0 when none.
int Inteiro(pcnLeitor::TLeitor &l, QStringView tag);
// Decimal number rounded to four places; zero for no number.
Currency Valor(pcnLeitor::TLeitor &l, QStringView tag);
// Decimal number as a double.
double Real(pcnLeitor::TLeitor &l, QStringView tag);
// tcDat, tcDatHor (UTC offset dropped) and tcHor; 0 when empty. A malformed
// value raises EConvertError.
TDateTime Data(pcnLeitor::TLeitor &l, QStringView tag);
TDateTime DataHora(pcnLeitor::TLeitor &l, QStringView tag);
TDateTime Hora(pcnLeitor::TLeitor &l, QStringView tag);

// A coded field read as text and converted by its table; the found flag is
// ignored, so an unknown code gives the table's value for not found.
template <class E>
E Codigo(pcnLeitor::TLeitor &l, QStringView tag, E (*converter)(bool &, const QString &))
{
    bool ok = false;
    return converter(ok, Texto(l, tag));
}

// A coded field read as an integer and converted from its decimal text
// ("03" reads as "3").
template <class E>
E CodigoInteiro(pcnLeitor::TLeitor &l, QStringView tag, E (*converter)(bool &, const QString &))
{
    bool ok = false;
    return converter(ok, QString::number(Inteiro(l, tag)));
}

template <class G>
struct CampoTexto {
    QStringView Tag;
    QString G::*Membro;
};

template <class G>
struct CampoInteiro {
    QStringView Tag;
    int G::*Membro;
};

template <class G>
struct CampoValor {
    QStringView Tag;
    Currency G::*Membro;
};

template <class G, std::size_t N>
void LerTextos(pcnLeitor::TLeitor &l, std::type_identity_t<G> &grupo, const CampoTexto<G> (&tabela)[N])
{
    for (const CampoTexto<G> &c : tabela)
        grupo.*c.Membro = Texto(l, c.Tag);
}

template <class G, std::size_t N>
void LerInteiros(pcnLeitor::TLeitor &l, std::type_identity_t<G> &grupo, const CampoInteiro<G> (&tabela)[N])
{
    for (const CampoInteiro<G> &c : tabela)
        grupo.*c.Membro = Inteiro(l, c.Tag);
}

template <class G, std::size_t N>
void LerValores(pcnLeitor::TLeitor &l, std::type_identity_t<G> &grupo, const CampoValor<G> (&tabela)[N])
{
    for (const CampoValor<G> &c : tabela)
        grupo.*c.Membro = Valor(l, c.Tag);
}

// The occurrences 1, 2, ... of a repeated group at a level, until one is
// missing; `ler` is called with Leitor.Grupo holding each.
template <class F>
void ParaCadaOcorrencia(pcnLeitor::TLeitor &l, int nivel, const QString &tag, F ler)
{
    for (int i = 1; !l.rExtrai(nivel, tag, QString(), i).isEmpty(); ++i)
        ler();
}

} // namespace pcnNFeR::campos
