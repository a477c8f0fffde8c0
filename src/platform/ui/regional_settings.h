// The program's own regional settings for what windows show and read: the
// Brazilian form (decimal comma, thousands dot, dd/mm/yyyy) whatever the
// process locale, and the reader of the numbers a user types in that form.
//
//   edTotal->setText(FormatFloat(",0.00", total, RegionalSettings()));   // "1.234,50"
//   const Currency q = ReadCurrency(edQtde->text(), QStringLiteral("Quantidade"));   // "1.234,5": 1234.5
//   ReadDate(MaskedText(edDataMov_INI), QStringLiteral("PERIODO"));   // "  /  /    ": std::nullopt
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/fis_consts.h"

#include <QDate>
#include <QString>

#include <optional>

// The process-wide `FormatSettings`: the Brazilian form from program start,
// never the system's.
const TFormatSettings &RegionalSettings();

// Sets what Qt's own widgets format by (the default QLocale) to Brazilian
// Portuguese; the program calls it once at start-up.
void ApplyRegionalSettings();

// The one reader of typed amounts, quantities and rates. A number in the
// form windows show it: blanks around, an optional sign, digits with the
// decimal comma and optionally thousands dots in whole groups of three
// ("1.234,5", "1234,5", "0,80", ",5", "2"). "2.5" or "1.23,4" (a dot that is
// no thousands separator), exponents and blank texts are refused. The
// digits are read exactly and rounded once, half away from zero, to
// `decimals` places (0 to 4; "1,005" to 2 is 1,01). A text that is no such
// number, or beyond Currency's range, raises EConvertError with the
// program's message naming the field (the text alone when field is empty).
// fs gives the separators: a computation tested under other settings
// passes its own.
Currency ReadCurrency(const QString &text, const QString &field, int decimals = 4,
                      const TFormatSettings &fs = RegionalSettings());
// The same read where an empty or blank text is 0 (an amount kept as text
// that nobody filled in).
Currency ReadCurrencyOrZero(const QString &text, const QString &field, int decimals = 4,
                            const TFormatSettings &fs = RegionalSettings());
// The same read; empty for a text that is no such number.
std::optional<Currency> TryReadCurrency(const QString &text, int decimals = 4,
                                        const TFormatSettings &fs = RegionalSettings());
// The same read for the callers that keep a double.
bool TryReadNumber(const QString &text, double &value);
double ReadNumber(const QString &text, const QString &field);
// A whole number read so ("18", "18,00", "1.234"); a fraction or a text
// that is no number raises as ReadNumber does.
int ReadInteger(const QString &text, const QString &field);
// The text with its thousands dots dropped ("1.234,5" gives "1234,5"), for
// the routines that read the plain form; raises as ReadNumber does.
QString PlainNumberText(const QString &text, const QString &field);

// The date of a date field ("dd/mm/yyyy"); none when the field shows no
// digit ("  /  /    "). A text that is no date raises EConvertError with
// the program's message naming the field:
// "A data "  /  /  01" do campo PERIODO não é válida".
std::optional<QDate> ReadDate(const QString &text, const QString &field);
