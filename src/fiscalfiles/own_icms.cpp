/*
 * Tests the trimmed regime code and the situation's last three characters, so an origin digit in
 * front of the CSOSN changes nothing.
 */
#include "fiscalfiles/own_icms.h"

#include <QStringList>

bool SemIcmsProprio(const QString &crt, const QString &situacao)
{
    static const QStringList kSemIcms = {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                                         QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500")};
    const QString codigo = situacao.trimmed();
    return crt.trimmed() == u"1" && codigo.size() >= 3 && kSemIcms.contains(codigo.right(3));
}
