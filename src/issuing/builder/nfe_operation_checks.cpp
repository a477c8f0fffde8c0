/*
 * Collects the faults of a note item by item without stopping at the first; the list comes back
 * empty when nothing is wrong. The destination is worked out once for the note and each item's
 * CFOP is compared with it, then the same item goes through the reduction check, so one item can
 * add two faults.
 */
#include "issuing/builder/nfe_operation_checks.h"

#include "issuing/builder/icms_bases.h"
#include "issuing/builder/nfe_document.h"
#include "issuing/builder/nfe_note.h"
#include "issuing/builder/operation_destination.h"

QStringList FalhasOperacaoNFe(const TNotaNFe &nota, const TContextoNFe &ctx)
{
    // Without a CGC1 or a customer row an empty state is passed, which DestinoDaOperacao takes as
    // an operation inside the issuer's state.
    const bool comDestinatario = !nota.CGC1.trimmed().isEmpty() && nota.cliente;
    const pcnConversao::TpcnDestinoOperacao destino =
        DestinoDaOperacao(ctx.emitente.UF, comDestinatario ? nota.cliente->UF : QString());
    QStringList falhas;
    for (const TItemNotaNFe &it : nota.itens) {
        if (const QString f = DivergenciaDestino(it.SEQ, it.CFOP, destino); !f.isEmpty())
            falhas << f;
        if (const QString f = FaltaReducaoDaBase(ctx.emitente.CRT, it.CST, it.REDUCAO, it.CODIG, it.DESCR);
            !f.isEmpty())
            falhas << QStringLiteral("ITEM %1: %2").arg(it.SEQ).arg(f);
    }
    return falhas;
}

QString FaltaReducaoDaBase(const QString &crt, const QString &cst, Currency reducao, const QString &codigo,
                           const QString &descricao)
{
    if (crt.trimmed() == u"1" || !CstComReducaoDeBase(cst) || reducao > Currency())
        return QString();
    return QStringLiteral("PRODUTO %1 (%2) COM CST %3 SEM A REDUÇÃO DA BASE DO ICMS: INFORME-A NO CADASTRO DO PRODUTO")
        .arg(codigo.trimmed(), descricao.trimmed(), cst.trimmed());
}
