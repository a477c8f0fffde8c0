/*
 * Reads a voiding from Leitor.Arquivo, either the bare answer or a stored request followed by its
 * answer. The request gives Id and xJust, the answer the rest.
 */
#include "nfe/engine/ret_inut_nfe.h"

#include "nfe/engine/message_fields.h"

using namespace MessageFields;

bool TRetInutNFe::LerXml()
{
    return LerResposta([this] {
        pcnLeitor::TLeitor &l = Leitor;
        l.Grupo = l.Arquivo;
        // Absent from a bare answer, which is no failure.
        if (!l.rExtrai(1, QStringLiteral("inutNFe")).isEmpty())
            Id = l.rAtributo(QStringLiteral("Id=")).AsString();

        QString raiz = QStringLiteral("retInutNFe");
        if (l.rExtrai(1, raiz).isEmpty()) {
            // A text with infInut but no retInutNFe is accepted as well; raiz keeps the name
            // found, for LerCabecalho.
            raiz = QStringLiteral("infInut");
            if (l.rExtrai(1, raiz).isEmpty())
                return false;
        }

        LerCabecalho(l, raiz);
        ano = Int(l, QStringLiteral("ano"));
        CNPJ = Str(l, QStringLiteral("CNPJ"));
        Modelo = Int(l, QStringLiteral("mod"));
        Serie = Int(l, QStringLiteral("serie"));
        nNFIni = Int(l, QStringLiteral("nNFIni"));
        nNFFin = Int(l, QStringLiteral("nNFFin"));
        nProt = Str(l, QStringLiteral("nProt"));

        // Only the request's infInut, the first of a stored voiding, has one.
        if (!l.rExtrai(1, QStringLiteral("infInut")).isEmpty())
            xJust = Str(l, QStringLiteral("xJust"));
        return true;
    });
}
