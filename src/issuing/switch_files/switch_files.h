// The switch files of the working directory: while "LOG.TXT" exists,
// document generation and sending show a message box at each step; while
// "LOGCEST.TXT" exists, each NFC-e item shows its CEST.
//
//   pMensagemLog("ASSINANDO");        // a box only when LOG.TXT is there
//   pMensagemLogCest("CEST1:" + cest);
#pragma once

#include <QString>

void pMensagemLog(const QString &passo);
void pMensagemLogCest(const QString &texto);
