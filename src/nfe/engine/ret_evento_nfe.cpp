/*
 * Reads an event, its result, or both from one text, as a stored event document holds the two one
 * after the other. LerXml finds the elements and hands each to a private method: LerEvento fills
 * InfEvento and signature, LerRetorno fills the header fields and retEvento. Both work on the
 * shared Leitor, where a rExtrai of level n cuts from the group of level n - 1, so each needs its
 * level 1 element extracted just before the call.
 */
#include "nfe/engine/ret_evento_nfe.h"

#include "nfe/engine/message_fields.h"

using namespace pcnConversao;
using namespace MessageFields;

void TRetEventoNFe::LerEvento()
{
    pcnLeitor::TLeitor &l = Leitor;
    // Passed to the converters but not tested here, so it does not stop the reading.
    bool ok = false;

    if (!l.rExtrai(2, QStringLiteral("infEvento")).isEmpty()) {
        InfEvento.id = l.rAtributo(QStringLiteral("Id"), QStringLiteral("infEvento")).AsString();
        InfEvento.SetcOrgao(Int(l, QStringLiteral("cOrgao")));
        InfEvento.tpAmb = TpAmb(l);
        InfEvento.CNPJ = l.rCampoCNPJCPF();
        InfEvento.chNFe = Str(l, QStringLiteral("chNFe"));
        InfEvento.dhEvento = DataHora(l, QStringLiteral("dhEvento"));
        InfEvento.tpEvento = StrToTpEventoNFe(ok, Str(l, QStringLiteral("tpEvento")));
        InfEvento.nSeqEvento = Int(l, QStringLiteral("nSeqEvento"));
        InfEvento.versaoEvento = Str(l, QStringLiteral("verEvento"));

        if (!l.rExtrai(3, QStringLiteral("detEvento")).isEmpty()) {
            TDetEvento &det = InfEvento.detEvento;
            det.descEvento = Str(l, QStringLiteral("descEvento"));
            det.xCorrecao = Str(l, QStringLiteral("xCorrecao"));
            det.SetxCondUso(Str(l, QStringLiteral("xCondUso")));
            det.nProt = Str(l, QStringLiteral("nProt"));
            det.xJust = Str(l, QStringLiteral("xJust"));
            det.cOrgaoAutor = Int(l, QStringLiteral("cOrgaoAutor"));
            det.tpAutor = StrToTipoAutor(ok, Str(l, QStringLiteral("tpAutor")));
            det.verAplic = Str(l, QStringLiteral("verAplic"));
            det.dhEmi = DataHora(l, QStringLiteral("dhEmi"));
            det.tpNF = StrToTpNF(ok, Str(l, QStringLiteral("tpNF")));
            det.IE = Str(l, QStringLiteral("IE"));
            det.dhEntrega = DataHora(l, QStringLiteral("dhEntrega"));
            det.nDoc = Str(l, QStringLiteral("nDoc"));
            det.xNome = Str(l, QStringLiteral("xNome"));
            det.latGPS = Decimal(l, QStringLiteral("latGPS"));
            det.longGPS = Decimal(l, QStringLiteral("longGPS"));
            det.hashComprovante = Str(l, QStringLiteral("hashComprovante"));
            det.dhHashComprovante = DataHora(l, QStringLiteral("dhHashComprovante"));
            det.nProtEvento = Str(l, QStringLiteral("nProtEvento"));
            det.tpAutorizacao = StrToAutorizacao(ok, Str(l, QStringLiteral("tpAutorizacao")));

            // Left until det's own fields are read, because dest now becomes the current group and
            // its IE is the recipient's, not the one kept in det.IE.
            if (!l.rExtrai(4, QStringLiteral("dest")).isEmpty()) {
                det.dest.UF = Str(l, QStringLiteral("UF"));
                det.dest.CNPJCPF = l.rCampoCNPJCPF();
                det.dest.idEstrangeiro = Str(l, QStringLiteral("idEstrangeiro"));
                det.dest.IE = Str(l, QStringLiteral("IE"));
                // These totals are taken from inside dest but kept in det; without a dest they are
                // not touched.
                det.vNF = Valor(l, QStringLiteral("vNF"));
                det.vICMS = Valor(l, QStringLiteral("vICMS"));
                det.vST = Valor(l, QStringLiteral("vST"));
            }
            // Level 4 is cut from detEvento again, so a dest read before does not hide these. Two
            // autXML make two items and k = 3 ends the loop.
            for (int k = 1; !l.rExtrai(4, QStringLiteral("autXML"), QString(), k).isEmpty(); ++k)
                det.autXML.New()->CNPJCPF = l.rCampoCNPJCPF();
        }
    }

    // Back to level 2: the signature is looked for in evento, beside infEvento and not inside it.
    if (!l.rExtrai(2, QStringLiteral("Signature")).isEmpty()) {
        signature.URI = l.rAtributo(QStringLiteral("Reference URI=")).AsString();
        signature.DigestValue = Str(l, QStringLiteral("DigestValue"));
        signature.SignatureValue = Str(l, QStringLiteral("SignatureValue"));
        signature.X509Certificate = Str(l, QStringLiteral("X509Certificate"));
    }
}

void TRetEventoNFe::LerRetorno(const QString &ARaiz)
{
    pcnLeitor::TLeitor &l = Leitor;
    bool ok = false;

    // Must come before the loop, while the root is the current group: a batch code of 128 goes to
    // cStat here, an event's 135 to r.cStat below.
    LerCabecalho(l, ARaiz);
    idLote = Int64(l, QStringLiteral("idLote"));
    cOrgao = Int(l, QStringLiteral("cOrgao"));

    // Goes straight to infEvento without cutting out retEvento, so one loop serves a single result
    // and a batch: three results in a retEnvEvento are read at k = 1 to 3.
    for (int k = 1; !l.rExtrai(2, QStringLiteral("infEvento"), QString(), k).isEmpty(); ++k) {
        TRetInfEvento &r = retEvento.New()->RetInfEvento;
        r.XML = l.Grupo;
        r.Id = l.rAtributo(QStringLiteral("Id"), QStringLiteral("infEvento")).AsString();
        r.tpAmb = TpAmb(l);
        r.verAplic = Str(l, QStringLiteral("verAplic"));
        r.cOrgao = Int(l, QStringLiteral("cOrgao"));
        r.cStat = Int(l, QStringLiteral("cStat"));
        r.xMotivo = Str(l, QStringLiteral("xMotivo"));
        r.chNFe = Str(l, QStringLiteral("chNFe"));
        r.tpEvento = StrToTpEventoNFe(ok, Str(l, QStringLiteral("tpEvento")));
        r.xEvento = Str(l, QStringLiteral("xEvento"));
        r.nSeqEvento = Int(l, QStringLiteral("nSeqEvento"));
        r.CNPJDest = Str(l, QStringLiteral("CNPJDest"));
        if (r.CNPJDest.isEmpty())
            r.CNPJDest = Str(l, QStringLiteral("CPFDest"));
        r.emailDest = Str(l, QStringLiteral("emailDest"));
        r.cOrgaoAutor = Int(l, QStringLiteral("cOrgaoAutor"));
        r.dhRegEvento = DataHora(l, QStringLiteral("dhRegEvento"));
        r.nProt = Str(l, QStringLiteral("nProt"));
        // Level 3 is cut out of the level-2 group, which the loop keeps.
        for (int p = 1; !l.rExtrai(3, QStringLiteral("chNFePend"), QString(), p).isEmpty(); ++p)
            r.chNFePend.New()->ChavePend = Str(l, QStringLiteral("chNFePend"));
    }
}

bool TRetEventoNFe::LerXml()
{
    return LerResposta([this] {
        bool resultado = false;
        Leitor.Grupo = Leitor.Arquivo;
        if (!Leitor.rExtrai(1, QStringLiteral("evento")).isEmpty()) {
            LerEvento();
            // An event alone is enough for true, with retEvento left as it was.
            resultado = true;
        }
        // The batch name goes first, since a retEnvEvento contains retEvento elements; the other
        // way round, the first result would pass for the whole answer and the rest be lost.
        for (const QString &raiz : {QStringLiteral("retEnvEvento"), QStringLiteral("retEvento")}) {
            if (!Leitor.rExtrai(1, raiz).isEmpty()) {
                LerRetorno(raiz);
                return true;
            }
        }
        return resultado;
    });
}
