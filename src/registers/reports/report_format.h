// Texts of the register reports: numbers by a mask with the decimal comma
// whatever the process locale, the access key in groups of four, the
// dates and times of the report lines, and whether a date field of the
// report windows ("99/99/9999") is blank ("  /  /    "); ReadDate of the
// window layer reads it.
//
//   Relatorios::Numero(1234.5, u"0.00"_s)           // "1234,50"
//   Relatorios::ChaveEmGrupos(chave44)              // "3524 0612 ..." joined by "."
//   Relatorios::DataVazia(u"  /  /    "_s)          // true
#pragma once

#include <QDate>
#include <QString>
#include <QTime>


namespace Relatorios {

// FormatFloat's masks ("0.00", "00000"; empty: the general format) with
// "," as decimal separator.
QString Numero(double valor, const QString &mascara);
// The key in groups of four characters joined by "." (44 digits: eleven).
QString ChaveEmGrupos(const QString &chave);
// "DD/MM/YYYY" and "HH:MM:SS"; empty for a null value (and a date for the
// zero date, 30/12/1899, which stands for no date).
QString DataBr(const QDate &data);
QString HoraBr(const QTime &hora);
// Whether a date field shows no digit at all.
bool DataVazia(const QString &texto);

} // namespace Relatorios
