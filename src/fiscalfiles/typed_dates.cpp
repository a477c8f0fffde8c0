/*
 * Converts between typed text, TDateTime and QDate, with a fixed format in place of the
 * workstation's, and finds the ends of a month.
 */
#include "fiscalfiles/typed_dates.h"

#include "fiscal/core/date_format.h"
#include "fiscal/core/fis_consts.h"

#include <QDateTime>
#include <QRegularExpression>

namespace FiscalFiles {
namespace {

const TFormatSettings &Formato()
{
    static const TFormatSettings fs; // dd/mm/yyyy with "/"
    return fs;
}

} // namespace

bool LerData(const QString &texto, TDateTime &data)
{
    const QString t = texto.trimmed();
    // Day, month and the four-digit year, each typed whole.
    static const QRegularExpression forma(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    // The pattern checks the shape only: "1/7/2008" stops here, while "31/02/2008" passes and is
    // refused by TryStrToDate.
    if (!forma.match(t).hasMatch())
        return false;
    return TryStrToDate(t, data, Formato());
}

QString TextoData(TDateTime data) { return FormatDateTime(QStringLiteral("dd/mm/yyyy"), data, Formato()); }

QDate ParaQDate(TDateTime data) { return ToQDateTime(DateOf(data)).date(); }

TDateTime PrimeiroDiaDoMes(TDateTime dia)
{
    int a, m, d;
    DecodeDate(dia, a, m, d);
    return EncodeDate(a, m, 1);
}

TDateTime UltimoDiaDoMes(TDateTime dia)
{
    int a, m, d;
    DecodeDate(dia, a, m, d);
    // The year matters for February: 2024 gives 29, 2023 gives 28.
    return EncodeDate(a, m, DaysInAMonth(a, m));
}

} // namespace FiscalFiles
