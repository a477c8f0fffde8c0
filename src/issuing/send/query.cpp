// fConsultaNFCE, fConsultaNFe: the protocol query of an issued document at
// the authority, its answer shown by the component (Visualizar on for the
// query, restored on every path); an NFC-e found authorised is recorded so.
#include "issuing/send/query.h"

#include "data/dm_conexao.h"
#include "data/stock_movement.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/builder/nfe_note.h"
#include "nfe/engine/nfe_consulta.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <QFile>

namespace Emissao {

// A vChave that is not blank is queried as given; otherwise the row's stored file or key is used.
// True means that the query ran to its end, not that the document is authorised.
bool fConsultaNFCE(TContextoEmissao &r, int nNota, const QString &vChave)
{
    TFisNFe &fis = r.dm.FisNFCE;
    TNFeConsulta &consulta = fis.WebServices()->Consulta();
    bool &visualizar = fis.Configuracoes().WebServices().Visualizar;
    const bool antes = visualizar;
    TScopeExit restaura([&] { visualizar = antes; });
    try {
        TZQuery q(&r.dm.conexFDB);
        q.SQL.Add(QStringLiteral("select CHAVE_NF, CAM_XML from NFCE_CAPA where CODIGO = :CODIGO"));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
        q.Open();
        TNotasFiscais &notas = *fis.NotasFiscais();
        // The component is shared, so notes left in its list are dropped before the stored file is
        // loaded.
        notas.Clear();
        if (!vChave.trimmed().isEmpty()) {
            consulta.SetNFeChave(vChave);
            consulta.Executar();
        } else {
            const QString chave = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CHAVE_NF")).AsString();
            if (chave.isEmpty()) {
                ShowMessage(QStringLiteral("Chave NFE não encontrada!"));
                return false;
            }
            visualizar = true;
            const QString camXml = q.FieldByName(QStringLiteral("CAM_XML")).AsString();
            // The stored file is preferred; when CAM_XML is empty or its file is gone, the key
            // alone is queried.
            if (!camXml.isEmpty() && QFile::exists(camXml)) {
                notas.LoadFromFile(camXml, false);
                fis.Consultar();
            } else {
                consulta.SetNFeChave(chave);
                consulta.Executar();
            }
        }
        // Any other answer leaves the row as it was and still returns true. The row is found by
        // nNota even when vChave was given, so the key must belong to that sale.
        if (consulta.cStat() == 100) {
            TZQuery u(&r.dm.conexFDB);
            u.SQL.Add(QStringLiteral("update NFCE_CAPA set CHAVE_NF = :CHAVE, PROT_NF = :PROT, "
                                     "STATUS_NF = 'AUTORIZADA' where CODIGO = :CODIGO"));
            u.ParamByName(QStringLiteral("CHAVE")).SetAsString(consulta.NFeChave());
            u.ParamByName(QStringLiteral("PROT")).SetAsString(consulta.Protocolo());
            u.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
            // The update runs as a callback of AlteraVenda, so its parameters are bound
            // beforehand.
            Estoque::AlteraVenda(r.dm.conexFDB, nNota, [&] { u.ExecSQL(); });
        }
        return true;
    } catch (const std::exception &) {
        // Database errors end here too, so false can also follow an authorised answer whose update
        // failed.
        return false;  // the component has shown what it could
    }
}

// Takes the key out of the note's PROTO text, not from CHAVE_NF, and writes nothing back to the
// note. True says only that the query ended without an exception.
bool fConsultaNFe(TContextoEmissao &r, int nNota)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("select PROTO from ARQ_SAI where NR_NF = :NR_NF"));
    // NR_NF is text padded with zeros, 123 being "000123".
    q.ParamByName(QStringLiteral("NR_NF")).SetAsString(NumeroNotaNFe(nNota));
    q.Open();
    const QString chave = ChaveDoProtocoloNFe(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("PROTO")).AsString());
    if (chave.isEmpty()) {
        ShowMessage(QStringLiteral("Chave NFE não encontrada!"));
        return false;
    }
    TFisNFe &fis = r.dm.FisNFCE;
    bool &visualizar = fis.Configuracoes().WebServices().Visualizar;
    const bool antes = visualizar;
    // Nothing is caught here, so this guard is what restores the shared setting when Executar
    // throws.
    TScopeExit restaura([&] { visualizar = antes; });
    visualizar = true;
    fis.NotasFiscais()->Clear();
    TNFeConsulta &consulta = fis.WebServices()->Consulta();
    consulta.SetNFeChave(chave);
    consulta.Executar();
    return true;
}

} // namespace Emissao
