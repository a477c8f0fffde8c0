/*
 * Compares a document's issue date with the first day its environment takes alphanumeric CNPJs
 * and, when it is earlier, looks through the parties for a CNPJ with letters. The result is a
 * ready message for the user, and an empty string means there is no objection.
 */
#include "nfe/engine/cnpj_alfa_vigencia.h"

#include "fiscal/util/fis_util_date.h"
#include "fiscal/validation/tax_id_format.h"
#include "fiscal/validation/tax_id_validation.h"
#include "nfe/model/nfe.h"

#include <utility>
#include <vector>

TDateTime InicioCNPJAlfanumerico(pcnConversao::TpcnTipoAmbiente ambiente)
{
    // Every value other than taHomologacao gets the produção date.
    return ambiente == pcnConversao::taHomologacao ? EncodeDate(2026, 4, 6) : EncodeDate(2026, 7, 6);
}

QString CNPJAlfanumericoForaDeVigencia(const TNFe &nfe)
{
    const TDateTime inicio = InicioCNPJAlfanumerico(nfe.Ide.tpAmb);
    // DateOf drops the time of day, so a produção document issued at any hour of 06/07/2026
    // already passes, while one of 05/07/2026 at 23:59 goes on to the party check.
    if (DateOf(nfe.Ide.dEmi).Value >= inicio.Value)
        return QString();
    // The order matters: the search stops at the first match, so with letters in both the issuer's
    // and the customer's CNPJ only the issuer is named.
    std::vector<std::pair<const char *, QString>> partes = {
        {"do emitente", nfe.Emit.CNPJCPF},
        {"do emitente", nfe.Avulsa.CNPJ},
        {"do destinatário", nfe.Dest.CNPJCPF},
        {"do local de retirada", nfe.Retirada.CNPJCPF},
        {"do local de entrega", nfe.Entrega.CNPJCPF},
        {"do transportador", nfe.Transp.Transporta.CNPJCPF},
        {"do intermediador", nfe.infIntermed.CNPJ},
        {"do responsável técnico", nfe.infRespTec.CNPJ},
    };
    // The list of those authorised to download varies in length and is appended last, so the fixed
    // parties are reported before it.
    for (int i = 0; i < nfe.autXML.Count(); ++i)
        partes.emplace_back("autorizado a obter o XML", nfe.autXML[i].CNPJCPF);
    for (const auto &[parte, cnpj] : partes)
        if (FisValidador::CNPJAlfanumerico(cnpj))
            return QStringLiteral("CNPJ alfanumérico %1 (%2) em documento emitido em %3: a SEFAZ só o aceita a partir "
                                  "de %4 (%5).")
                .arg(QString::fromUtf8(parte), FisValidador::FormatarCNPJ(cnpj),
                     FisUtil::FormatDateTimeBr(nfe.Ide.dEmi, QStringLiteral("dd/mm/yyyy")),
                     FisUtil::FormatDateTimeBr(inicio, QStringLiteral("dd/mm/yyyy")),
                     nfe.Ide.tpAmb == pcnConversao::taHomologacao ? QStringLiteral("homologação")
                                                                  : QStringLiteral("produção"));
    return QString();
}
