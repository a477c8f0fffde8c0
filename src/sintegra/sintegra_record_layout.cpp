/*
 * Words what BuildLine has to say about a field: three notices go to the caller's callback and the
 * line goes on, while RefuseNumber throws and ends the line.
 */
#include "sintegra/sintegra_record_layout.h"

#include "fiscal/core/text_trim.h"

#include <algorithm>

namespace Sintegra {

void ReportControls(const std::function<void(const QString &)> &report, QStringView record, QStringView field,
                    const QString &fieldText)
{
    // BuildLine's default `report` is empty, and calling an empty std::function throws
    // std::bad_function_call.
    if (report)
        report(QStringLiteral("Registro %1: caractere de controle trocado por espaço no campo %2 (\"%3\")")
                   .arg(record, field, Trim(fieldText)));
}

void ReportCut(const std::function<void(const QString &)> &report, QStringView record, QStringView field,
               const QString &text, const QString &fieldText)
{
    // One arg call fills the four places in a single pass, so a "%2" inside the text itself stays
    // as it is.
    if (report)
        report(QStringLiteral("Registro %1: o texto \"%3\" é maior que o campo %2 e foi escrito \"%4\"")
                   .arg(record, field, text, Trim(fieldText)));
}

void ReportAlphanumericCnpj(const std::function<void(const QString &)> &report, QStringView record,
                            QStringView field, const QString &fieldText)
{
    // One letter is enough: "12A4" is reported, while digits, blanks and punctuation alone are
    // not.
    if (report && std::any_of(fieldText.begin(), fieldText.end(), [](QChar c) { return c.isLetter(); }))
        report(QStringLiteral("CNPJ alfanumérico em campo numérico: registro %1, campo %2, %3")
                   .arg(record, field, fieldText));
}

void RefuseNumber(QStringView record, QStringView field, const std::domain_error &e)
{
    throw std::runtime_error(
        QStringLiteral("Registro %1: o campo %2 %3.").arg(record, field, QString::fromUtf8(e.what())).toStdString());
}

} // namespace Sintegra
