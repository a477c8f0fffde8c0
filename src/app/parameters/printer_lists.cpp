/*
 * Joins Qt's printer names with the device addresses CUPS holds for them, then sorts the names
 * into local and network lists by name and address scheme.
 */
#include "app/parameters/printer_lists.h"

#include <QPrinterInfo>

#include <cups/cups.h>

bool DispositivoDeRede(const QString &deviceUri)
{
    static const QStringList kRede{"ipp", "ipps", "http", "https", "socket", "lpd", "smb", "dnssd"};
    const qsizetype colon = deviceUri.indexOf(u':');
    return colon > 0 && kRede.contains(deviceUri.left(colon).toLower());
}

TListasImpressoras SepararImpressoras(const QList<TImpressora> &impressoras)
{
    TListasImpressoras l;
    for (const TImpressora &i : impressoras)
        (i.nome.contains(u'\\') || DispositivoDeRede(i.dispositivo) ? l.rede : l.local) << i.nome;
    return l;
}

QList<TImpressora> ImpressorasDoSistema()
{
    QList<TImpressora> r;
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (const QString &nome : QPrinterInfo::availablePrinterNames()) {
        TImpressora i{nome, QString()};
        const QByteArray utf8 = nome.toUtf8();
        if (cups_dest_t *d = cupsGetDest(utf8.constData(), nullptr, n, dests))
            i.dispositivo = QString::fromUtf8(cupsGetOption("device-uri", d->num_options, d->options));
        r << i;
    }
    // Freed only after the loop, since each d points into dests.
    cupsFreeDests(n, dests);
    return r;
}
