/*
 * Shows a message only while its marker file exists, looked up afresh on each call, so adding or
 * deleting the file takes effect at once.
 */
#include "issuing/switch_files/switch_files.h"

#include "platform/ui/message_boxes.h"

#include <QFileInfo>

namespace {

bool Existe(const char *nome) { return QFileInfo::exists(QString::fromLatin1(nome)); }

} // namespace

void pMensagemLog(const QString &passo)
{
    if (Existe("LOG.TXT"))
        ShowMessage(passo);
}

void pMensagemLogCest(const QString &texto)
{
    if (Existe("LOGCEST.TXT"))
        ShowMessage(texto);
}
