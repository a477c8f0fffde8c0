// fEnviaEmailNFe: the authorised XML and the DANFE (A4, as PDF) of an NF-e
// e-mailed to the customer of its note, as fEnviaEmail does an NFC-e's.
#include "issuing/send/email.h"

#include "data/dm_conexao.h"
#include "issuing/builder/nfe_note.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <stdexcept>

namespace Emissao {

bool fEnviaEmailNFe(TContextoEmissao &r, int nNota)
{
    const QString numero = NumeroNotaNFe(nNota);
    try {
        TZQuery q(&r.dm.conexFDB);
        q.SQL.Add(QStringLiteral("select CAM_XML, CODIGO from ARQ_SAI where NR_NF = :NR_NF"));
        q.ParamByName(QStringLiteral("NR_NF")).SetAsString(numero);
        q.Open();
        if (q.IsEmpty())
            throw std::runtime_error(QStringLiteral("NF-e %1 não encontrada").arg(numero).toStdString());
        const QString camXml = q.FieldByName(QStringLiteral("CAM_XML")).AsString().trimmed();
        const int cliente = q.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed().toInt();
        // Asked for by the user: a note that cannot go says why.
        if (camXml.isEmpty())
            throw std::runtime_error(
                QStringLiteral("NF-e %1 sem XML autorizado: envie a nota antes").arg(numero).toStdString());
        if (cliente <= 0)
            throw std::runtime_error(QStringLiteral("NF-e %1 sem cliente").arg(numero).toStdString());
        pEnviaEmailDocumento(r, camXml, cliente);
        return true;
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao Enviar E-mail: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace Emissao
