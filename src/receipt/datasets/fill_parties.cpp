// Identification, issuer, recipient, pick-up and delivery places, carrier,
// vehicle and volumes.
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/tax_id_format.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/model/nfe.h"
#include "receipt/base/fis_dfe_danfe_report.h"
#include "receipt/datasets/receipt_row.h"

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCRLF = u"\r\n"_s;

QString HoraLonga(TDateTime hora)
{
    // The layout follows the global FormatSettings, so changing that setting changes the printed
    // exit times.
    return FormatDateTime(FormatSettings.LongTimeFormat, hora);
}

// The fiscal message area of an NFC-e.
QString MensagemFiscal(const TNFe &nfe)
{
    QString msg;
    // A contingency document counts as pending only until it has a protocol number; after that
    // this part is left out.
    if (nfe.Ide.tpEmis != teNormal && nfe.procNFe.nProt.isEmpty())
        msg = u"EMITIDA EM CONTINGÊNCIA"_s + kCRLF + u"Pendente de autorização"_s;
    // The two line breaks come first even when msg is still empty. Normal emission in the test
    // environment therefore starts with "\r\n\r\n", which the trimming below removes.
    if (nfe.Ide.tpAmb == taHomologacao)
        msg += kCRLF + kCRLF + u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_s;
    if (msg.isEmpty())
        msg = u"ÁREA DE MENSAGEM FISCAL"_s;
    // Blanks and line breaks at both ends go.
    qsizetype inicio = 0, fim = msg.size();
    const auto branco = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; };
    // The first loop stops at fim and the second at inicio, so neither reads outside the text,
    // even if it held nothing but blanks.
    while (inicio < fim && branco(msg[inicio]))
        ++inicio;
    while (fim > inicio && branco(msg[fim - 1]))
        --fim;
    return msg.mid(inicio, fim - inicio);
}

// The address fields the issuer's and the recipient's rows share.
TLinhaRecibo &Endereco(TLinhaRecibo &r, const TEnderecoNFe &end)
{
    // Returns the same row, so the caller can go on chaining its own fields. Postal code and
    // telephone are stored formatted, and callers that read them back get that form.
    return r.Texto(u"XLgr"_s, end.xLgr)
        .Texto(u"Nro"_s, end.nro)
        .Texto(u"XCpl"_s, end.xCpl)
        .Texto(u"XBairro"_s, end.xBairro)
        .Texto(u"CMun"_s, QString::number(end.cMun))
        .Texto(u"XMun"_s, TFisNFeFRClass::CollateBr(end.xMun))
        .Texto(u"UF"_s, end.UF)
        .Texto(u"CEP"_s, FisValidador::FormatarCEP(end.CEP))
        .Texto(u"CPais"_s, QString::number(end.cPais))
        .Texto(u"XPais"_s, end.xPais)
        .Texto(u"Fone"_s, FisValidador::FormatarFone(end.fone));
}

} // namespace

// Uses FNFe without a test, as the other fillers here do; CarregaDadosNFe checks it before calling
// them. The Mod_ value posted here is read later by CarregaDestinatario.
void TFisNFeFRClass::CarregaIdentificacao()
{
    const TNFe &nfe = *FNFe;
    const TIde &ide = nfe.Ide;
    const double versao = nfe.infNFe.GetVersao();
    TLinhaRecibo r(Recria(drIdentificacao));
    // The key is stored twice: Id holds it as LimparChave returns it, Chave in the grouped form
    // for reading.
    r.Texto(u"Id"_s, FisDFeUtil::LimparChave(nfe.infNFe.ID))
        .Float(u"Versao"_s, versao)
        .Texto(u"Chave"_s, FisDFeUtil::FormatarChaveAcesso(nfe.infNFe.ID))
        .Texto(u"cUF"_s, QString::number(ide.cUF))
        .Texto(u"cNF"_s, QString::number(ide.cNF))
        .Texto(u"NatOp"_s, ide.natOp)
        .Texto(u"IndPag"_s, IndpagToStr(ide.indPag))
        .Texto(u"Mod_"_s, QString::number(ide.modelo))
        .Texto(u"Serie"_s, QString::number(ide.serie))
        .Texto(u"NNF"_s, FisDFeUtil::FormatarNumeroDocumentoFiscal(QString::number(ide.nNF)))
        .Texto(u"DEmi"_s, ide.modelo == 65 ? FisUtil::FormatDateTimeBr(ide.dEmi) : FisUtil::FormatDateBr(ide.dEmi))
        .Texto(u"DSaiEnt"_s, FisUtil::FormatDateBrOrEmpty(ide.dSaiEnt))
        .Texto(u"TpNF"_s, tpNFToStr(ide.tpNF))
        .Texto(u"CMunFG"_s, QString::number(ide.cMunFG))
        .Texto(u"TpImp"_s, TpImpToStr(ide.tpImp))
        .Texto(u"TpEmis"_s, TpEmisToStr(ide.tpEmis))
        .Texto(u"CDV"_s, QString::number(ide.cDV))
        .Texto(u"TpAmb"_s, TpAmbToStr(ide.tpAmb))
        .Texto(u"FinNFe"_s, FinNFeToStr(ide.finNFe))
        .Texto(u"ProcEmi"_s, procEmiToStr(ide.procEmi))
        .Texto(u"VerProc"_s, ide.verProc);

    // Layout 2.00 has the exit time in a field of its own; for other versions it is the time part
    // of dSaiEnt. The exact comparison works because 2 has an exact double value. A zero time
    // prints blank, so an exit at exactly midnight shows no hour.
    if (versao == 2.00)
        r.Texto(u"HoraSaida"_s, ide.hSaiEnt.IsZero() ? QString() : HoraLonga(ide.hSaiEnt));
    else
        r.Texto(u"HoraSaida"_s, TimeOf(ide.dSaiEnt).IsZero() ? QString() : HoraLonga(TimeOf(ide.dSaiEnt)));

    if (ide.modelo == 65) {
        // The address inside the document goes first. Without it the owner's NF-e component is
        // asked, by state, environment and version; with no component the field is empty.
        QString url = nfe.infNFeSupl.urlChave;
        if (url.isEmpty())
            if (TFisNFe *fisNFe = FDANFEClassOwner->FisNFe())
                url = fisNFe->GetURLConsultaNFCe(ide.cUF, ide.tpAmb, versao);
        r.Texto(u"MensagemFiscal"_s, MensagemFiscal(nfe)).Texto(u"URL"_s, url);
    } else {
        r.Texto(u"MensagemFiscal"_s, QString()).Texto(u"URL"_s, QString());
    }
    r.Post();
}

// Fills the single fields first and then builds DADOS_ENDERECO by reading them back, so the block
// carries the formatted postal code and telephone and the unaccented city. The fields it reads
// must therefore be written before it.
void TFisNFeFRClass::CarregaEmitente()
{
    const TEmit &emitente = FNFe->Emit;
    const TenderEmit &end = emitente.EnderEmit;
    TLinhaRecibo r(Recria(drEmitente));
    r.Texto(u"CNPJ"_s, FisValidador::FormatarCNPJouCPF(emitente.CNPJCPF))
        .Texto(u"XNome"_s, FDANFEClassOwner->ManterNomeImpresso(emitente.xNome, emitente.xFant))
        .Texto(u"XFant"_s, emitente.xFant);
    Endereco(r, end)
        .Texto(u"IE"_s, emitente.IE)
        .Texto(u"IM"_s, emitente.IM)
        .Texto(u"IEST"_s, emitente.IEST)
        .Texto(u"CRT"_s, CRTToStr(emitente.CRT));
    // Regime 1 is Simples Nacional, whose items carry a CSOSN code in place of a CST, so the
    // column heading changes with it.
    r.Texto(u"DESCR_CST"_s, r.Lido(u"CRT"_s).trimmed() == u"1" ? u"CSOSN"_s : u"CST"_s);

    const auto campo = [&r](const QString &nome) { return r.Lido(nome).trimmed(); };
    // Builds, for example, "RUA A, 10, SALA 2 - CENTRO - SAO PAULO - SP - CEP: ..." with the
    // telephone on a second line. Only the complement is dropped together with its separator when
    // empty; the other labels and dashes stay.
    QString endereco = campo(u"XLgr"_s) + u", "_s + campo(u"Nro"_s);
    if (!campo(u"XCpl"_s).isEmpty())
        endereco += u", "_s + campo(u"XCpl"_s);
    endereco += u" - "_s + campo(u"XBairro"_s) + u" - "_s + campo(u"XMun"_s) + u" - "_s + campo(u"UF"_s) +
                u" - CEP: "_s + campo(u"CEP"_s) + u'\r' + u" Fone: "_s + campo(u"Fone"_s);
    const QString fax = FDANFEClassOwner->Fax.trimmed();
    const QString site = FDANFEClassOwner->Site.trimmed();
    const QString email = FDANFEClassOwner->Email.trimmed();
    // The fax continues the telephone line, while site and e-mail each start a new one. All three
    // come from the receipt's options, not from the document.
    if (!fax.isEmpty())
        endereco += u" - FAX: "_s + FisValidador::FormatarFone(fax);
    if (!site.isEmpty())
        endereco += u'\r' + site;
    if (!email.isEmpty())
        endereco += u'\r' + email;
    r.Texto(u"DADOS_ENDERECO"_s, endereco);
    r.Post();
}

void TFisNFeFRClass::CarregaDestinatario()
{
    const TDest &dest = FNFe->Dest;
    const TenderDest &end = dest.EnderDest;
    // Read from the identification row, not from the document, so CarregaIdentificacao has to run
    // before this filler.
    const bool nfce = DataSet(drIdentificacao).FieldByName(u"Mod_"_s).AsString() == u"65";
    TLinhaRecibo r(Recria(drDestinatario));
    // A foreign identification replaces the CNPJ or CPF and is stored as given, without
    // formatting.
    r.Texto(u"CNPJCPF"_s, !dest.idEstrangeiro.isEmpty() ? dest.idEstrangeiro
                                                         : FisValidador::FormatarCNPJouCPF(dest.CNPJCPF))
        .Texto(u"XNome"_s, dest.xNome);
    Endereco(r, end).Texto(u"IE"_s, dest.IE);

    // Stays empty for models other than 65.
    QString consumidor;
    if (nfce) {
        const auto campo = [&r](const QString &nome) { return r.Lido(nome).trimmed(); };
        // Three cases in order: foreign identification, no identification at all, then CNPJ or CPF
        // with its label. The second case leaves the name out, but the address lines below are
        // still added when present.
        if (!dest.idEstrangeiro.isEmpty())
            consumidor = u"ESTRANGEIRO: "_s + campo(u"CNPJCPF"_s) + u' ' + campo(u"XNome"_s);
        else if (campo(u"CNPJCPF"_s).isEmpty())
            consumidor = u"CONSUMIDOR NÃO IDENTIFICADO"_s;
        else
            consumidor = u"CONSUMIDOR "_s + FisValidador::RotuloCNPJouCPF(dest.CNPJCPF) + u": "_s +
                         campo(u"CNPJCPF"_s) + u' ' + campo(u"XNome"_s);
        if (!campo(u"XLgr"_s).isEmpty())
            consumidor += u'\r' + campo(u"XLgr"_s) + u", "_s + campo(u"Nro"_s);
        if (!campo(u"XCpl"_s).isEmpty())
            consumidor += u'\r' + campo(u"XCpl"_s);
        // District, city and state hang on the city alone: with no city, a filled-in district is
        // not shown.
        if (!campo(u"XMun"_s).isEmpty())
            consumidor += u'\r' + campo(u"XBairro"_s) + u" - "_s + campo(u"XMun"_s) + u'/' + campo(u"UF"_s);
    }
    r.Texto(u"Consumidor"_s, consumidor);
    r.Post();
}

// Serves both the pick-up and the delivery place; id selects the data set to fill.
void TFisNFeFRClass::CarregaLocal(TDataSetReciboId id, const TLocalNFe &local)
{
    TClientDataSet &ds = Recria(id);
    // Comes after Recria on purpose: a document without this place ends with an empty data set,
    // not with the row of the document before it. The street decides whether the place exists.
    if (local.xLgr.isEmpty())
        return;
    TLinhaRecibo(ds)
        .Texto(u"CNPJ"_s, FisValidador::FormatarCNPJouCPF(local.CNPJCPF))
        .Texto(u"XLgr"_s, local.xLgr)
        .Texto(u"Nro"_s, local.nro)
        .Texto(u"XCpl"_s, local.xCpl)
        .Texto(u"XBairro"_s, local.xBairro)
        .Texto(u"CMun"_s, QString::number(local.cMun))
        .Texto(u"XMun"_s, CollateBr(local.xMun))
        .Texto(u"UF"_s, local.UF)
        .Texto(u"XNome"_s, local.xNome)
        .Texto(u"CEP"_s, FisValidador::FormatarCEP(local.CEP))
        .Texto(u"XPais"_s, local.xPais)
        .Texto(u"Fone"_s, FisValidador::FormatarFone(local.fone))
        .Texto(u"IE"_s, local.IE)
        .Post();
}

void TFisNFeFRClass::CarregaTransportador()
{
    const TTransp &transp = FNFe->Transp;
    const TTransporta &t = transp.Transporta;
    bool ok = false;
    // The wording of the freight mode depends on the layout version, so the version number is
    // converted to its enumeration first.
    const TpcnVersaoDF versao = DblToVersaoDF(ok, FNFe->infNFe.GetVersao());
    TLinhaRecibo(Recria(drTransportador))
        .Texto(u"ModFrete"_s, modFreteToDesStr(transp.modFrete, versao))
        .Texto(u"CNPJCPF"_s, FisValidador::FormatarCNPJouCPF(t.CNPJCPF))
        .Texto(u"XNome"_s, t.xNome)
        .Texto(u"IE"_s, t.IE)
        .Texto(u"XEnder"_s, t.xEnder)
        .Texto(u"XMun"_s, CollateBr(t.xMun))
        .Texto(u"UF"_s, t.UF)
        .Post();
}

// Posts one row even when the document names no vehicle; the fields are then blank, unlike
// CarregaLocal, which posts none.
void TFisNFeFRClass::CarregaVeiculo()
{
    const TveicTransp &v = FNFe->Transp.veicTransp;
    TLinhaRecibo(Recria(drVeiculo)).Texto(u"PLACA"_s, v.placa).Texto(u"UF"_s, v.UF).Texto(u"RNTC"_s, v.RNTC).Post();
}

void TFisNFeFRClass::CarregaVolumes()
{
    // Recreated once, outside the loop, because doing it per volume would discard the rows already
    // posted. A document without volumes leaves the data set with no rows.
    TClientDataSet &ds = Recria(drVolumes);
    const TVolCollection &volumes = FNFe->Transp.Vol;
    for (int i = 0; i < volumes.Count(); ++i) {
        const TVolCollectionItem &vol = *volumes.Items(i);
        // A new row object per volume. The weights are written even when zero; only the quantity
        // can stay null.
        TLinhaRecibo linha(ds);
        if (vol.qVol > 0)   // none counted: left blank, as the document leaves qVol out
            linha.Float(u"QVol"_s, double(vol.qVol));
        linha.Texto(u"Esp"_s, vol.esp)
            .Texto(u"Marca"_s, vol.marca)
            .Texto(u"NVol"_s, vol.nVol)
            .Float(u"PesoL"_s, vol.pesoL)
            .Float(u"PesoB"_s, vol.pesoB)
            .Post();
    }
}
