// The expressions of a text object: literal text with [DataSet."Field"],
// [DataSet.Field], [Page] and [TotalPages] in brackets, and the display
// formats that write each value. Never the process locale.
//
//   auto partes = Report::AnalisarTexto(u"Total: [Totais.\"vNF\"]"_s);   // literal + field
//   Report::FormatarValor(1234.5, u"number:2"_s) == u"1.234,50"
//   Report::FormatarValor(QDate(2024, 2, 1), u"date:dd/MM/yyyy"_s) == u"01/02/2024"
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace Report {

struct TTextPart {
    enum TKind { Literal, Field, Page, TotalPages };
    TKind Kind = Literal;
    QString Text;      // Literal
    QString DataSet;   // Field
    QString FieldName; // Field
};

// Raises EReport for an unclosed bracket or an expression that is not one
// of the four forms.
QList<TTextPart> AnalisarTexto(const QString &texto);

// Raises EReport for an unknown format.
QString FormatarValor(const QVariant &valor, const QString &formato);

// What stands for [Page] and [TotalPages] until a document's pages are
// counted (private-use characters).
inline constexpr QChar kMarcaPagina = QChar(0xE000);
inline constexpr QChar kMarcaTotalPaginas = QChar(0xE001);

} // namespace Report
