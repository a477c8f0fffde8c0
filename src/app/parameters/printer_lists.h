// The workstation's printers for the two lists of the parameters window:
// CUPS queues (through Qt) with their device addresses; a queue whose name
// holds "\\" (a Windows share name) or whose device is reached over the
// network goes to the network list, any other to the local list.
//
//   TListasImpressoras l = SepararImpressoras({{"EPSON", "usb://EPSON/TM-T20"},
//                                              {"CAIXA2", "ipp://10.0.0.5/ipp/print"}});
//   // l.local == {"EPSON"}, l.rede == {"CAIXA2"}
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TImpressora {
    QString nome;
    QString dispositivo; // the device URI; empty when unknown
};

struct TListasImpressoras {
    QStringList local;
    QStringList rede;
};

// True for a device reached over the network (ipp, ipps, http, https,
// socket, lpd, smb, dnssd).
bool DispositivoDeRede(const QString &deviceUri);
TListasImpressoras SepararImpressoras(const QList<TImpressora> &impressoras);
// The CUPS queues of this workstation (none offscreen without a CUPS server).
QList<TImpressora> ImpressorasDoSistema();
