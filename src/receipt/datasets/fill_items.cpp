// Items, totals, ISSQN, instalments, invoice, payments and the text of the
// additional-information box.
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/validation/tax_id_format.h"
#include "nfe/model/nfe.h"
#include "receipt/datasets/receipt_row.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "receipt/text/fis_nfe_danfe_class.h"

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;

namespace {

// Without a mask the text has two decimals and a comma: 9.5 gives "9,50". The double overload
// below does the same for fields that are not Currency.
QString Br(Currency valor)
{
    return FisUtil::FormatFloatBr(valor);
}

QString Br(double valor)
{
    return FisUtil::FormatFloatBr(valor);
}

} // namespace

// Writes one row per item of the document. Most columns are ready-made text, because the owner's
// Manter methods apply the print options here; quantities and unit prices are also stored as
// numbers and read back further down.
void TFisNFeFRClass::CarregaDadosProdutos()
{
    // The parameters may not be loaded yet when this runs, and First() needs an open dataset.
    if (!DataSet(drParametros).Active())
        CarregaParametros();
    DataSet(drParametros).First();

    TFisDFeDANFeReport &owner = *FDANFEClassOwner;
    TFisNFeDANFEClass *classe = Classe();
    // Classe() can give null. The items are then printed with commercial units and the discount as
    // it stands in the document.
    const TImprimirUnidQtdeValor imprime = classe ? classe->ImprimeValor : iuComercial;
    const TNFe &nfe = *FNFe;
    TClientDataSet &ds = Recria(drDadosProdutos);
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem &item = *nfe.Det.Items(i);
        const TProd &p = item.Prod;
        const TICMS &icms = item.Imposto.ICMS;
        const TIPI &ipi = item.Imposto.IPI;
        const TISSQN &issqn = item.Imposto.ISSQN;
        // Feeds only the vDesc column. With the percentage option a discount of 0.50 on 2 x 5.00
        // is printed as "5,00", so the sums below take p.vDesc itself and not this value.
        const double desconto =
            classe ? classe->ManterVDesc(p.vDesc, p.vUnCom, p.qCom.ToDouble()) : p.vDesc.ToDouble();
        TLinhaRecibo r(ds);
        // XProd turns semicolons into carriage returns, while DescricaoProduto gets its text from
        // ManterXProd. The genero column is set to empty text on purpose of being non-null. VProd
        // may already be net of the discount: 10.00 less 0.50 is stored as "9,50".
        r.Texto(u"CProd"_s, owner.ManterCodigo(p.cEAN, p.cProd))
            .Texto(u"cEAN"_s, p.cEAN)
            .Texto(u"XProd"_s, QString(p.xProd).replace(u';', u'\r'))
            .Texto(u"infAdProd"_s, owner.ManterinfAdProd(nfe, i))
            .Texto(u"NCM"_s, p.NCM)
            .Texto(u"EXTIPI"_s, p.EXTIPI)
            .Texto(u"genero"_s, QString())
            .Texto(u"CFOP"_s, p.CFOP)
            .Texto(u"UCom"_s, p.uCom)
            .Float(u"QCom"_s, p.qCom)
            .Float(u"VUnCom"_s, p.vUnCom)
            .Texto(u"VProd"_s, owner.ManterVprod(p.vProd.ToDouble(), p.vDesc.ToDouble()))
            .Texto(u"cEANTrib"_s, p.cEANTrib)
            .Texto(u"UTrib"_s, p.uTrib)
            .Float(u"QTrib"_s, p.qTrib)
            .Float(u"vUnTrib"_s, p.vUnTrib)
            .Texto(u"vFrete"_s, Br(p.vFrete))
            .Texto(u"vOutro"_s, Br(p.vOutro))
            .Texto(u"vSeg"_s, Br(p.vSeg))
            .Texto(u"vDesc"_s, Br(desconto))
            .Texto(u"ORIGEM"_s, OrigToStr(icms.orig))
            .Texto(u"CST"_s, owner.ManterCst(nfe.Emit.CRT, icms.CSOSN, icms.CST))
            .Texto(u"vBC"_s, Br(icms.vBC))
            .Texto(u"pICMS"_s, Br(icms.pICMS))
            .Texto(u"vICMS"_s, Br(icms.vICMS))
            .Texto(u"vIPI"_s, Br(ipi.vIPI))
            .Texto(u"vIPIDevol"_s, Br(item.vIPIDevol))
            .Texto(u"pIPI"_s, Br(ipi.pIPI))
            .Texto(u"VTotTrib"_s, owner.ManterdvTotTrib(item.Imposto.vTotTrib.ToDouble()))
            .Texto(u"ChaveNFe"_s, nfe.infNFe.ID)
            .Texto(u"vISSQN"_s, Br(issqn.vISSQN))
            .Texto(u"vBcISSQN"_s, Br(issqn.vBC))
            .Texto(u"vBcST"_s, Br(icms.vBCST))
            .Texto(u"pMVAST"_s, Br(icms.pMVAST))
            .Texto(u"pICMSST"_s, Br(icms.pICMSST))
            .Texto(u"vICMSST"_s, Br(icms.vICMSST))
            .Texto(u"DescricaoProduto"_s, owner.ManterXProd(nfe, i));

        // Unit, quantity and unit price from the values just stored.
        const QString uCom = r.Lido(u"UCom"_s), uTrib = r.Lido(u"UTrib"_s);
        // Reads the row still being filled, so the chain above has to run first.
        const double qCom = r.Campo(u"QCom"_s).AsFloat(), vUnCom = r.Campo(u"VUnCom"_s).AsFloat();
        const double qTrib = r.Campo(u"QTrib"_s).AsFloat(), vUnTrib = r.Campo(u"vUnTrib"_s).AsFloat();
        // For 2 CX at 12.00 that are also 24 UN at 1.00, iuTributavel prints the UN values and
        // iuComercialETributavel prints both, one under the other. If the two unit names are
        // equal, that last option falls through to the commercial values alone, whatever the
        // quantities are.
        if (imprime == iuTributavel)
            r.Texto(u"Unidade"_s, uTrib)
                .Texto(u"Quantidade"_s, owner.FormatarQuantidade(qTrib))
                .Texto(u"ValorUnitario"_s, owner.FormatarValorUnitario(vUnTrib));
        else if (imprime == iuComercialETributavel && uCom != uTrib)
            r.Texto(u"Unidade"_s, owner.ManterUnidades(uCom, uTrib))
                .Texto(u"Quantidade"_s, owner.ManterQuantidades(qCom, qTrib))
                .Texto(u"ValorUnitario"_s, owner.ManterValoresUnitarios(vUnCom, vUnTrib));
        else
            r.Texto(u"Unidade"_s, uCom)
                .Texto(u"Quantidade"_s, owner.FormatarQuantidade(qCom))
                .Texto(u"ValorUnitario"_s, owner.FormatarValorUnitario(vUnCom));

        const Currency acrescimos = p.vOutro + p.vFrete + p.vSeg;
        // Relieved ICMS counts as a discount only by option: with vDesc 5.00 and vICMSDeson 7.00
        // the discounts are 12.00 instead of 5.00.
        const Currency descontos = owner.ExibeICMSDesoneradoComoDesconto ? p.vDesc + icms.vICMSDeson : p.vDesc;
        // Starts from the gross p.vProd and not from the VProd column, which could have the
        // discount taken off already. For 10.00 with 0.50 discount and 1.00 freight the result is
        // 10.50.
        r.Texto(u"ValorLiquido"_s, Br(p.vProd - descontos + acrescimos))
            .Texto(u"ValorAcrescimos"_s, Br(acrescimos))
            .Texto(u"ValorDescontos"_s, Br(descontos));
        r.Post();
    }
}

// Stores the document totals as a single row of numbers, not as formatted text. VNF and
// ValorApagar hold the same amount. VTribPerc and VTribFonte stay null when there is no Classe()
// or no FonteTributos, so a reader of the row must expect that.
void TFisNFeFRClass::CarregaCalculoImposto()
{
    const TICMSTot &t = FNFe->Total.ICMSTot;
    const Currency troco = FNFe->pag.vTroco;
    TLinhaRecibo r(Recria(drCalculoImposto));
    r.Float(u"VBC"_s, t.vBC)
        .Float(u"VICMS"_s, t.vICMS)
        .Float(u"VBCST"_s, t.vBCST)
        .Float(u"VST"_s, t.vST)
        .Float(u"VProd"_s, t.vProd)
        .Float(u"VFrete"_s, t.vFrete)
        .Float(u"VSeg"_s, t.vSeg)
        .Float(u"VDesc"_s, t.vDesc)
        .Float(u"vICMSDeson"_s, t.vICMSDeson)
        .Float(u"VII"_s, t.vII)
        .Float(u"VIPI"_s, t.vIPI)
        .Float(u"VPIS"_s, t.vPIS)
        .Float(u"VCOFINS"_s, t.vCOFINS)
        .Float(u"VOutro"_s, t.vOutro)
        .Float(u"VNF"_s, t.vNF)
        .Float(u"VTotTrib"_s, t.vTotTrib)
        .Float(u"ValorApagar"_s, t.vNF)
        .Float(u"VFCP"_s, t.vFCP)
        .Float(u"VFCPST"_s, t.vFCPST)
        .Float(u"VFCPSTRet"_s, t.vFCPSTRet)
        .Float(u"VIPIDevol"_s, t.vIPIDevol);
    if (TFisNFeDANFEClass *classe = Classe())
        r.Float(u"VTribPerc"_s,
                classe->ManterVTribPerc(t.vTotTrib.ToDouble(), t.vProd.ToDouble(), t.vNF.ToDouble()));
    if (!FDANFEClassOwner->FonteTributos.isEmpty())
        r.Texto(u"VTribFonte"_s, u"(Fonte: "_s + FDANFEClassOwner->FonteTributos + u')');
    // The amount paid is derived from the total and the change, not summed from the payments:
    // 42.00 plus 8.00 of change gives 50.00.
    r.Float(u"vTroco"_s, troco).Float(u"vTotPago"_s, t.vNF + troco);
    r.Post();
}

// The row is posted even when the document has no services, so its fields then read 0 instead of
// being absent.
void TFisNFeFRClass::CarregaISSQN()
{
    const TISSQNtot &t = FNFe->Total.ISSQNtot;
    TLinhaRecibo(Recria(drISSQN))
        .Float(u"vSERV"_s, t.vServ)
        .Float(u"vBC"_s, t.vBC)
        .Float(u"vISS"_s, t.vISS)
        .Float(u"vDescIncond"_s, t.vDescIncond)
        .Float(u"vISSRet"_s, t.vISSRet)
        .Post();
}

void TFisNFeFRClass::CarregaDuplicatas()
{
    // Recreated before the early returns, so that a skipped load leaves an empty dataset and not
    // the instalments of the previous document.
    TClientDataSet &ds = Recria(drDuplicatas);
    TFisNFeDANFEClass *classe = Classe();
    if (!classe)
        return;
    // Layouts up to 3.10 mark a cash sale by indPag, and CarregaFatura then prints it as such, so
    // the instalments are left out. With the invoice box off, or from 4.00 on, they are kept
    // whatever indPag says.
    if (classe->ExibeCampoFatura && FNFe->Ide.indPag == ipVista && FNFe->infNFe.GetVersao() <= 3.10)
        return;
    const TDupCollection &dups = FNFe->Cobr.Dup;
    for (int i = 0; i < dups.Count(); ++i) {
        const TDupCollectionItem &dup = *dups.Items(i);
        TLinhaRecibo(ds)
            .Texto(u"NDup"_s, dup.nDup)
            .Texto(u"DVenc"_s, FisUtil::FormatDateBrOrEmpty(dup.dVenc))
            .Float(u"VDup"_s, dup.vDup)
            .Texto(u"ChaveNFe"_s, FNFe->infNFe.ID)
            .Post();
    }
}

// Leaves one row or none. The row is filled first and the decision to keep it comes at the end,
// since it depends on the layout version, indPag and the invoice number together.
void TFisNFeFRClass::CarregaFatura()
{
    TClientDataSet &ds = Recria(drFatura);
    TFisNFeDANFEClass *classe = Classe();
    if (!classe || !classe->ExibeCampoFatura)
        return;
    const TpcnIndicadorPagamento indPag = FNFe->Ide.indPag;
    const bool anterior400 = FNFe->infNFe.GetVersao() < 4.00;
    const TFat &fat = FNFe->Cobr.Fat;
    TLinhaRecibo r(ds);
    r.Inteiro(u"iForma"_s, int(indPag));
    // From 4.00 on the heading is fixed and indPag is ignored. In older layouts a value outside
    // the three cases leaves Pagamento null, yet the row can still be posted.
    if (!anterior400)
        r.Texto(u"Pagamento"_s, u"DADOS DA FATURA"_s);
    else if (indPag == ipVista)
        r.Texto(u"Pagamento"_s, u"PAGAMENTO À VISTA"_s);
    else if (indPag == ipPrazo)
        r.Texto(u"Pagamento"_s, u"PAGAMENTO A PRAZO"_s);
    else if (indPag == ipOutras)
        r.Texto(u"Pagamento"_s, u"OUTROS"_s);
    if (!fat.nFat.isEmpty())
        r.Texto(u"nFat"_s, fat.nFat).Float(u"vOrig"_s, fat.vOrig).Float(u"vDesc"_s, fat.vDesc).Float(u"vLiq"_s, fat.vLiq);
    // An invoice number is enough in any version. Without one, 3.10 with ipVista keeps the row,
    // while 3.10 with ipOutras and 4.00 with any indPag cancel it and leave the dataset empty.
    if ((anterior400 && indPag != ipOutras) || !fat.nFat.isEmpty())
        r.Post();
    else
        r.Cancel();
}

void TFisNFeFRClass::CarregaPagamento()
{
    TClientDataSet &ds = Recria(drPagamento);
    // The option exists on TFisNFeDANFEFR, so only that owner can suppress the rows; for other
    // owners the cast gives null and the rows are written.
    if (const auto *fr = dynamic_cast<const TFisNFeDANFEFR *>(FDANFEClassOwner))
        if (fr->ExibeCampoDePagamento != eipQuadro)
            return;
    const TpagCollection &pags = FNFe->pag;
    for (int i = 0; i < pags.Count(); ++i) {
        const TpagCollectionItem &pag = *pags.Items(i);
        // The CNPJ goes through the formatter even when the payment has none, which then yields
        // "00.000.000/0000-00" and not an empty text.
        TLinhaRecibo(ds)
            .Texto(u"tPag"_s, FormaPagamentoToDescricao(pag.tPag))
            .Float(u"vPag"_s, pag.vPag)
            .Texto(u"CNPJ"_s, FisValidador::FormatarCNPJ(pag.CNPJ))
            .Texto(u"tBand"_s, BandeiraCartaoToDescStr(pag.tBand))
            .Texto(u"cAut"_s, pag.cAut)
            .Post();
    }
    // Change is a row of its own after the payments, with only tPag and vPag set. A payment of
    // 50.00 with 8.00 of change gives rows of 50.00 and 8.00, so adding up vPag does not give the
    // document total.
    if (pags.vTroco > Currency(0))
        TLinhaRecibo(ds).Texto(u"tPag"_s, u"Troco R$"_s).Float(u"vPag"_s, pags.vTroco).Post();
}

void TFisNFeFRClass::CarregaInformacoesAdicionais()
{
    TFisDFeDANFeReport &owner = *FDANFEClassOwner;
    TFisNFeDANFEClass *classe = Classe();
    const TNFe &nfe = *FNFe;
    QString texto;
    if (classe)
        texto += classe->ManterDocreferenciados(nfe) + classe->ManterPagamentos(nfe);
    // The order of these calls is the printed order, and nothing is inserted between the pieces.
    // The contingency notice is appended last.
    texto += owner.ManterInfAdFisco(nfe) + owner.ManterObsFisco(nfe) + owner.ManterProcreferenciado(nfe) +
             owner.ManterInfContr(nfe) + owner.ManterInfCompl(nfe);
    if (classe)
        texto += classe->ManterContingencia(nfe);

    TLinhaRecibo r(Recria(drInformacoesAdicionais));
    // Text made only of blanks counts as none; OBS is then empty but not null.
    if (texto.trimmed().isEmpty()) {
        r.Texto(u"OBS"_s, QString()).Inteiro(u"LinhasOBS"_s, 0);
    } else {
        QString obs;
        for (const QString &linha : FisUtil::Split(u';', texto))
            obs += linha + u"\r\n"_s;
        // LinhasOBS is a flag, 1 for any text and 0 for none, not a number of lines.
        r.Texto(u"OBS"_s, obs).Inteiro(u"LinhasOBS"_s, 1);
    }
    r.Texto(u"MensagemSEFAZ"_s, nfe.procNFe.xMsg);
    r.Post();
}
