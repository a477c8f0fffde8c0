#include "registers/reports/report_format.h"

#include "fiscal/codes/states.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/number_format.h"
#include "fiscal/util/fis_util_date.h"

#include <QDateTime>
#include <QTimeZone>

#include <QStringList>

namespace Relatorios {

QString Numero(double valor, const QString &mascara)
{
    static const TFormatSettings fs;
    return FormatFloat(mascara, valor, fs);
}

QString ChaveEmGrupos(const QString &chave)
{
    QStringList grupos;
    for (qsizetype i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(u'.');
}

QString DataBr(const QDate &data) { return FisUtil::FormatDateBrOrEmpty(FromQDate(data)); }

QString HoraBr(const QTime &hora) { return hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QString(); }

QString DataHoraLocalDoEstado(const QDate &data, const QTime &hora, const QString &chave)
{
    if (DataBr(data).isEmpty())
        return QString();
    const QDateTime carimbo(data, hora.isValid() ? hora : QTime(0, 0));
    const QString uf = pcnConversao::CUFtoUF(chave.left(2).toInt());
    const QString offset = pcnConversao::GetUTCDoEstado(uf, FromQDateTime(carimbo)); // "-03:00"
    const int segundos = (offset.startsWith(u'-') ? -1 : 1) * (offset.mid(1, 2).toInt() * 3600 + offset.mid(4, 2).toInt() * 60);
    const QDateTime local = QDateTime(data, carimbo.time(), QTimeZone(segundos)).toLocalTime();
    return DataBr(local.date()) + u' ' + HoraBr(local.time());
}

bool DataVazia(const QString &texto)
{
    for (QChar c : texto)
        if (c.isDigit())
            return false;
    return true;
}

} // namespace Relatorios
