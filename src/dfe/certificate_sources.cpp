/*
 * Brings a serial number to one spelling, whatever its spaces and case.
 */
#include "dfe/certificate_sources.h"

QString TFontesCertificado::NumeroSerieSemBrancos(const QString &value)
{
    QString s = value;
    s.remove(u' ');
    return s.toUpper().trimmed();
}
