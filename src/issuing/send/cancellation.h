// The cancel road: the cancellation event of an authorised NFC-e (by its
// NFCE_CAPA row) or NF-e (by its number), the justification asked, the
// event registered on the row and logged.
//
//   Emissao::fCancelaNFCE(r, codigo);   // false without a key or when the justification was abandoned
#pragma once

#include "issuing/conf/road_context.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TZQuery;

namespace Emissao {

// A cancellation sent: whether the batch was processed (128), its reason,
// and the registered event's protocol and time.
struct TCancelamento {
    bool enviado = false;
    bool processado = false;
    bool registrado = false;
    QString motivo, nProt;
    QDateTime dhRegEvento;
};
TCancelamento fEnviaCancelamento(TContextoEmissao &r, const QString &chave, const QString &protocolo);
// The row's cancellation (when registered) and the log row (when processed).
void pGravaCancelamento(TContextoEmissao &r, const QString &tabela, const QString &condicao,
                        const std::function<void(TZQuery &)> &ligaLinha, const TCancelamento &c, int nNota);
// True once sent; raises the errors of the send.
bool fCancelaNFCE(TContextoEmissao &r, int nNota);
bool fCancelaNFe(TContextoEmissao &r, int nNota);

} // namespace Emissao
