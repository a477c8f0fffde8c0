// The groups after the items: totals, transport, billing, payment,
// intermediary, additional information, export, purchase, sugar cane,
// technical responsible, signature, NFC-e supplement and protocol.
#include "nfe/model/nfe_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_group_tables.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/model/nfe_reader_ibscbs.h"

#include "fiscal/core/convert_error.h"

using namespace pcnConversao;
using namespace pcnNFeR::campos;
using pcnLeitor::TLeitor;

namespace pcnNFeR {

namespace {

// obsCont and obsFisco: the xCampo attribute and xTexto.
template <class Lista>
void LerObservacoes(TLeitor &l, const QString &tag, Lista &lista)
{
    // Replaces the list instead of adding to it. Lista needs Clear and New, and items with xCampo
    // and xTexto; the caller must have selected the parent group, as the search runs at level 2.
    lista.Clear();
    ParaCadaOcorrencia(l, 2, tag, [&] {
        auto &obs = *lista.New();
        obs.xCampo = l.rAtributo(QStringLiteral("xCampo")).AsString();
        obs.xTexto = Texto(l, u"xTexto");
    });
}

// Removes the first occurrence of `marca` from `texto`.
void RemoverPrimeira(QString &texto, const QString &marca)
{
    // indexOf gives -1 when the mark is absent, and the text then stays as it is.
    const qsizetype p = texto.indexOf(marca);
    if (p >= 0)
        texto.remove(p, marca.size());
}

} // namespace

void TNFeR::LerTotal()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("total")).isEmpty())
        return;
    TTotal &total = NFe.Total;
    // Read before a level 2 group is selected, while total itself is current. The emptiness test
    // keeps the model's former vNFTot when the tag is absent, where a plain read would overwrite
    // it.
    if (!Texto(l, u"vNFTot").isEmpty())
        total.vNFTot = Valor(l, u"vNFTot");
    // This and the next three lookups are made at level 2, inside total, so one of these groups
    // may be missing without affecting the others.
    if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty())
        LerCampos(l, total.ICMSTot, tabelas::kICMSTot, Versao());
    if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty())
        LerCampos(l, total.ISSQNtot, tabelas::kISSQNtot, Versao());
    if (!l.rExtrai(2, QStringLiteral("retTrib")).isEmpty())
        LerCampos(l, total.retTrib, tabelas::kRetTrib, Versao());
    // emplace starts from a fresh IBSCBSTot, so nothing of an earlier read mixes in; without the
    // group the member keeps its state.
    if (!l.rExtrai(2, QStringLiteral("IBSCBSTot")).isEmpty())
        LerIBSCBSTot(l, 2, total.IBSCBSTot.emplace());
}

void TNFeR::LerTransp()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("transp")).isEmpty())
        return;
    TTransp &transp = NFe.Transp;
    LerCampos(l, transp, tabelas::kTransp, Versao());

    if (!l.rExtrai(2, QStringLiteral("transporta")).isEmpty()) {
        transp.Transporta.CNPJCPF = l.rCampoCNPJCPF();
        LerCampos(l, transp.Transporta, tabelas::kTransporta, Versao());
    }
    if (!l.rExtrai(2, QStringLiteral("retTransp")).isEmpty())
        LerCampos(l, transp.retTransp, tabelas::kRetTransp, Versao());
    if (!l.rExtrai(2, QStringLiteral("veicTransp")).isEmpty())
        LerCampos(l, transp.veicTransp, tabelas::kVeiculo<TveicTransp>, Versao());

    // Reached only when transp exists: trailers and volumes are then replaced, even by empty
    // lists, while a document with no transp keeps the former ones.
    transp.Reboque.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("reboque"), [&] {
        LerCampos(l, *transp.Reboque.New(), tabelas::kVeiculo<TreboqueCollectionItem>, Versao());
    });

    transp.Vol.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("vol"), [&] {
        TVolCollectionItem &vol = *transp.Vol.New();
        LerCampos(l, vol, tabelas::kVol, Versao());
        // Level 3 searches inside the current vol, so seals stay with their volume: two vol
        // elements with one and three lacres give Lacres counts of 1 and 3.
        ParaCadaOcorrencia(l, 3, QStringLiteral("lacres"),
                           [&] { vol.Lacres.New()->nLacre = Texto(l, u"nLacre"); });
    });
}

void TNFeR::LerCobr()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("cobr")).isEmpty())
        return;
    // fat and dup are taken anywhere in the document.
    if (!l.rExtrai(1, QStringLiteral("fat")).isEmpty())
        LerCampos(l, NFe.Cobr.Fat, tabelas::kFat, Versao());
    // Cleared once cobr is present, so a cobr with fat alone leaves no dup entries from an earlier
    // read.
    NFe.Cobr.Dup.Clear();
    ParaCadaOcorrencia(l, 1, QStringLiteral("dup"), [&] { LerCampos(l, *NFe.Cobr.Dup.New(), tabelas::kDup, Versao()); });
}

void TNFeR::Lerpag()
{
    // A 2.00 document has no payment group and keeps the list as it was.
    if (Versao() < 3)
        return;
    TLeitor &l = Leitor;
    NFe.pag.Clear();

    // 3.10: one pag element per payment; 4.00: one pag holding detPag elements.
    QString tag = QStringLiteral("pag");
    // At 4.00 vTroco is read from the single pag, then each detPag becomes an entry; at 3.10 two
    // pag elements give two entries and vTroco is not read.
    if (Versao() >= 4) {
        if (!l.rExtrai(1, QStringLiteral("pag")).isEmpty())
            NFe.pag.vTroco = Valor(l, u"vTroco");
        tag = QStringLiteral("detPag");
    }
    ParaCadaOcorrencia(l, 1, tag, [&] {
        TpagCollectionItem &pag = *NFe.pag.New();
        LerCampos(l, pag, tabelas::kPag, Versao());
        // The card data go into the same payment entry, not into one of their own.
        if (!l.rExtrai(2, QStringLiteral("card")).isEmpty())
            LerCampos(l, pag, tabelas::kCartao, Versao());
    });
}

void TNFeR::LerInfIntermed()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infIntermed")).isEmpty())
        return;
    LerCampos(l, NFe.infIntermed, tabelas::kInfIntermed, Versao());
}

void TNFeR::LerInfAdic()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infAdic")).isEmpty())
        return;
    TInfAdic &inf = NFe.InfAdic;
    // The plain fields come first, while infAdic is current; the loops below move the reader on to
    // their own elements.
    LerCampos(l, inf, tabelas::kInfAdic, Versao());
    LerObservacoes(l, QStringLiteral("obsCont"), inf.obsCont);
    LerObservacoes(l, QStringLiteral("obsFisco"), inf.obsFisco);
    inf.procRef.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("procRef"),
                       [&] { LerCampos(l, *inf.procRef.New(), tabelas::kProcRef, Versao()); });
}

void TNFeR::LerExporta()
{
    if (!Leitor.rExtrai(1, QStringLiteral("exporta")).isEmpty())
        LerCampos(Leitor, NFe.exporta, tabelas::kExporta, Versao());
}

void TNFeR::LerCompra()
{
    if (!Leitor.rExtrai(1, QStringLiteral("compra")).isEmpty())
        LerCampos(Leitor, NFe.compra, tabelas::kCompra, Versao());
}

void TNFeR::LerCana()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("cana")).isEmpty())
        return;
    TCana &cana = NFe.cana;
    LerCampos(l, cana, tabelas::kCana, Versao());

    cana.fordia.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("forDia"), [&] {
        // The entry is added before its day is read, so when the day raises, an incomplete entry
        // stays in fordia, deduc keeps its former contents and LerXml reads no further group.
        TForDiaCollectionItem &dia = *cana.fordia.New();
        // An absent or non-numeric day raises.
        dia.dia = StrToInt(l.rAtributo(QStringLiteral("dia")).AsString());
        LerCampos(l, dia, tabelas::kForDia, Versao());
    });
    cana.deduc.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("deduc"),
                       [&] { LerCampos(l, *cana.deduc.New(), tabelas::kDeduc, Versao()); });
}

void TNFeR::LerinfRespTec()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infRespTec")).isEmpty())
        return;
    LerCampos(l, NFe.infRespTec, tabelas::kRespTec, Versao());
}

void TNFeR::LerSignature()
{
    // Always read, from the whole text: a document without a signature
    // empties the four values. In nfeProc the document's comes first.
    TLeitor &l = Leitor;
    // Earlier readers leave Grupo on the group they selected last; without this reset the
    // signature fields would be searched there.
    l.Grupo = l.Arquivo;
    pcnSignature::TSignature &s = NFe.signature;
    s.URI = l.rAtributo(QStringLiteral("Reference URI=")).AsString();
    s.DigestValue = Texto(l, u"DigestValue");
    s.SignatureValue = Texto(l, u"SignatureValue");
    s.X509Certificate = Texto(l, u"X509Certificate");
}

void TNFeR::LerInfNFeSupl()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infNFeSupl")).isEmpty())
        return;
    // The text conversion drops one pair of CDATA markers; a second goes here.
    QString qrCode = Texto(l, u"qrCode");
    // A text wrapped twice arrives here wrapped once and leaves bare. The two marks are removed
    // independently, so either one alone is dropped as well.
    RemoverPrimeira(qrCode, QStringLiteral("<![CDATA["));
    RemoverPrimeira(qrCode, QStringLiteral("]]>"));
    NFe.infNFeSupl.qrCode = qrCode;
    NFe.infNFeSupl.urlChave = Texto(l, u"urlChave");
}

void TNFeR::LerProtNFe()
{
    TLeitor &l = Leitor;
    // A bare document keeps the protocol the model had.
    if (l.rExtrai(1, QStringLiteral("protNFe")).isEmpty())
        return;
    // protNFe stands beside NFe under nfeProc, not inside it; the level 1 search finds it without
    // the wrapper being selected first.
    LerCampos(l, NFe.procNFe, tabelas::kProtNFe, Versao());
}

} // namespace pcnNFeR
