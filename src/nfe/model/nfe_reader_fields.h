// Field reading for the NF-e reader's source files: one call per field kind
// of the layout, and the reading of a group by its field table
// (nfe_group_tables.h). Internal to the reader.
//
//   using namespace pcnNFeR::campos;
//   nfe.Ide.natOp = Texto(leitor, u"natOp");
//   nfe.Ide.tpNF = Codigo(leitor, u"tpNF", pcnConversao::StrToTpNF);
//   LerCampos(leitor, nfe.Total.ICMSTot, pcnNFeR::tabelas::kICMSTot, versao);
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/model/nfe_field_tables.h"

#include <QString>
#include <QStringView>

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
// tcDat, tcDatHor and tcHor; 0 when empty. A malformed value raises
// EConvertError. A date-time with an offset is given at the machine's clock
// (10:00-03:00 reads 13:00 on a UTC machine); one without, as written.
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

// The XML reader's field source for the group tables (nfe_group_tables.h).
struct TFonteXml {
    static constexpr bool kTxt = false;
    pcnLeitor::TLeitor &l;
    QString Texto(QStringView tag) { return campos::Texto(l, tag); }
    QString Bruto(QStringView tag) { return campos::Bruto(l, tag); }
    int Inteiro(QStringView tag) { return campos::Inteiro(l, tag); }
    Currency Valor(QStringView tag) { return campos::Valor(l, tag); }
    double Real(QStringView tag) { return campos::Real(l, tag); }
    TDateTime Data(QStringView tag) { return campos::Data(l, tag); }
    TDateTime DataHora(QStringView tag) { return campos::DataHora(l, tag); }
    TDateTime Hora(QStringView tag) { return campos::Hora(l, tag); }
};

// The fields of the group's table that the XML reader reads in `versao`,
// from Leitor.Grupo.
template <class G>
void LerCampos(pcnLeitor::TLeitor &l, G &grupo, std::type_identity_t<tabelas::TTabela<G>> tabela, double versao)
{
    TFonteXml fonte{l};
    tabelas::LerCampos(fonte, grupo, tabela, versao);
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
