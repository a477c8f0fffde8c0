// The items of the NF-e reader: each det is cut out of the document and read
// with its product, details and taxes.
#include "nfe/model/nfe_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_group_tables.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/model/nfe_reader_ibscbs.h"
#include "nfe/model/nfe_reader_icms.h"
#include "nfe/model/nfe_reader_items.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/core/text_trim.h"

using namespace pcnConversao;
using namespace pcnNFeR::campos;
using pcnLeitor::TLeitor;

namespace pcnNFeR {

namespace {

const QString kInicioItem = QStringLiteral("<det nItem=");

} // namespace

void TNFeR::LerDet()
{
    const QString documento = Leitor.Arquivo;

    // The items lie between the first item start tag and the first "<total".
    const qsizetype inicio = documento.indexOf(kInicioItem);
    const qsizetype fim = documento.indexOf(QStringLiteral("<total"));
    const bool temItens = inicio >= 0 && fim > inicio;
    // Without line breaks to drop, an item is a part of the document and is
    // read there, in the document's index.
    const QStringView parte = temItens ? QStringView(documento).mid(inicio, fim - inicio) : QStringView();
    const bool semQuebras = !parte.contains(u'\r') || !parte.contains(u"\r\n");
    TItensRegiao itens = semQuebras ? TItensRegiao(documento, temItens ? inicio : 0, temItens ? fim : 0)
                                    : TItensRegiao(parte.toString().remove(QStringLiteral("\r\n")));
    QString item = itens.Proximo();
    NFe.Det.Clear();
    while (item.contains(kInicioItem)) {
        const QString atual = item;
        const qsizetype posicao = semQuebras && itens.Posicao() >= 0 ? inicio + itens.Posicao() : -1;
        if (posicao < 0)
            Leitor.Arquivo = QStringLiteral("Item ") + atual;
        // Read in the document, the item still is the text left when it raises.
        const TScopeFail deixaItem([&] {
            if (posicao >= 0)
                Leitor.Arquivo = QStringLiteral("Item ") + atual;
        });

        // The number runs from behind the opening quote to the document's
        // quote; another quote makes it no number.
        const qsizetype inicioNumero = item.indexOf(QStringLiteral("nItem=")) + 7;
        const qsizetype fimNumero = item.indexOf(FAspas, inicioNumero);
        const QString numero = fimNumero < 0 ? QString() : item.mid(inicioNumero, fimNumero - inicioNumero);
        const int nItem = StrToInt(numero);

        const qsizetype tamanho = item.size();
        item = itens.Proximo();

        // The start tag as written, so that "01" or " 1" still finds it.
        const QString tagInicio = QStringLiteral("det nItem=") + FAspas + numero + FAspas;
        if (posicao < 0)
            Leitor.rExtrai(1, tagInicio, QStringLiteral("det"));
        else
            Leitor.rExtraiDaParte(posicao, tamanho, tagInicio, QStringLiteral("det"));
        TDetCollectionItem &det = *NFe.Det.New();
        det.Prod.nItem = nItem;
        LerItem(det);
    }
    Leitor.Arquivo = documento;
}

void TNFeR::LerItem(TDetCollectionItem &item)
{
    TLeitor &l = Leitor;
    item.infAdProd = Texto(l, u"infAdProd");
    if (!Texto(l, u"vItem").isEmpty())
        item.vItem = Valor(l, u"vItem");

    // prod is read even when absent: its fields then read empty.
    const bool temProd = !l.rExtrai(2, QStringLiteral("prod")).isEmpty();
    LerProd(item.Prod);
    if (temProd) {
        TProd &prod = item.Prod;
        prod.NVE.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("NVE"), [&] { prod.NVE.New()->NVE = Texto(l, u"NVE"); });
        LerProdDI(prod);
        LerProddetExport(prod);
        prod.rastro.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("rastro"),
                           [&] { LerCampos(l, *prod.rastro.New(), tabelas::kRastro, Versao()); });
        LerProdVeicProd(prod);
        prod.med.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("med"),
                           [&] { LerCampos(l, *prod.med.New(), tabelas::kMed, Versao()); });
        prod.arma.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("arma"),
                           [&] { LerCampos(l, *prod.arma.New(), tabelas::kArma, Versao()); });
        LerProdComb(prod);
    }

    // vTotTrib is read even when imposto is absent; the tax groups only
    // inside a present imposto.
    const bool temImposto = !l.rExtrai(2, QStringLiteral("imposto")).isEmpty();
    item.Imposto.vTotTrib = Valor(l, u"vTotTrib");
    if (temImposto)
        LerImposto(item.Imposto);

    if (!l.rExtrai(2, QStringLiteral("impostoDevol")).isEmpty()) {
        item.pDevol = Valor(l, u"pDevol");
        if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty())
            item.vIPIDevol = Valor(l, u"vIPIDevol");
    }
}

void TNFeR::LerProd(TProd &prod)
{
    LerCampos(Leitor, prod, tabelas::kProd, Versao());
}

void TNFeR::LerProdDI(TProd &prod)
{
    TLeitor &l = Leitor;
    prod.DI.Clear();
    ParaCadaOcorrencia(l, 3, QStringLiteral("DI"), [&] {
        TDICollectionItem &di = *prod.DI.New();
        LerCampos(l, di, tabelas::kDI, Versao());
        di.CNPJ = l.rCampoCNPJCPF();
        di.adi.Clear();
        ParaCadaOcorrencia(l, 4, QStringLiteral("adi"), [&] { LerCampos(l, *di.adi.New(), tabelas::kAdi, Versao()); });
    });
}

void TNFeR::LerProddetExport(TProd &prod)
{
    TLeitor &l = Leitor;
    prod.detExport.Clear();
    ParaCadaOcorrencia(l, 3, QStringLiteral("detExport"), [&] {
        TdetExportCollectionItem &e = *prod.detExport.New();
        e.nDraw = Texto(l, u"nDraw");
        // Without exportInd the group is empty and these read empty.
        l.rExtrai(4, QStringLiteral("exportInd"));
        LerCampos(l, e, tabelas::kExportInd, Versao());
    });
}

void TNFeR::LerProdVeicProd(TProd &prod)
{
    TLeitor &l = Leitor;
    if (l.rExtrai(3, QStringLiteral("veicProd")).isEmpty())
        return;
    LerCampos(l, prod.veicProd, tabelas::kVeicProd, Versao());
}

void TNFeR::LerProdComb(TProd &prod)
{
    TLeitor &l = Leitor;
    if (l.rExtrai(3, QStringLiteral("comb")).isEmpty())
        return;
    TComb &comb = prod.comb;
    // UFCons is the first of comb, its own or that of an older ICMSCons.
    LerCampos(l, comb, tabelas::kComb, Versao());
    comb.ICMSCons.UFcons = comb.UFcons;

    if (!l.rExtrai(4, QStringLiteral("CIDE")).isEmpty())
        LerCampos(l, comb.CIDE, tabelas::kCIDE, Versao());
    if (!l.rExtrai(4, QStringLiteral("encerrante")).isEmpty())
        LerCampos(l, comb.encerrante, tabelas::kEncerrante, Versao());
    if (!l.rExtrai(4, QStringLiteral("ICMSComb")).isEmpty())
        LerCampos(l, comb.ICMS, tabelas::kICMSComb, Versao());
    if (!l.rExtrai(4, QStringLiteral("ICMSInter")).isEmpty())
        LerCampos(l, comb.ICMSInter, tabelas::kICMSInter, Versao());
    if (!l.rExtrai(4, QStringLiteral("ICMSCons")).isEmpty())
        LerCampos(l, comb.ICMSCons, tabelas::kICMSCons, Versao());
}

void TNFeR::LerImposto(TImposto &imposto)
{
    TLeitor &l = Leitor;
    if (!l.rExtrai(3, QStringLiteral("ICMS")).isEmpty())
        LerImpostoICMS(imposto);
    if (!l.rExtrai(3, QStringLiteral("ICMSUFDest")).isEmpty())
        LerCampos(l, imposto.ICMSUFDest, tabelas::kICMSUFDest, Versao());
    if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty())
        LerImpostoIPI(imposto);
    if (!l.rExtrai(3, QStringLiteral("II")).isEmpty())
        LerCampos(l, imposto.II, tabelas::kII, Versao());
    if (!l.rExtrai(3, QStringLiteral("PIS")).isEmpty())
        LerCampos(l, imposto.PIS, tabelas::kPIS, Versao());
    if (!l.rExtrai(3, QStringLiteral("PISST")).isEmpty())
        LerCampos(l, imposto.PISST, tabelas::kPISST, Versao());
    if (!l.rExtrai(3, QStringLiteral("COFINS")).isEmpty())
        LerCampos(l, imposto.COFINS, tabelas::kCOFINS, Versao());
    if (!l.rExtrai(3, QStringLiteral("COFINSST")).isEmpty())
        LerCampos(l, imposto.COFINSST, tabelas::kCOFINSST, Versao());
    if (!l.rExtrai(3, QStringLiteral("ISSQN")).isEmpty())
        LerCampos(l, imposto.ISSQN, tabelas::kISSQN, Versao());
    if (!l.rExtrai(3, QStringLiteral("IBSCBS")).isEmpty())
        LerIBSCBS(l, 3, imposto.IBSCBS.emplace());
}

void TNFeR::LerImpostoICMS(TImposto &imposto)
{
    TLeitor &l = Leitor;
    TICMS &icms = imposto.ICMS;
    LerCampos(l, icms, tabelas::kICMS, Versao());

    // The layout writes one CST for two situations; the group's name tells them apart.
    TGrupoICMS grupo = TGrupoICMS::Outro;
    if (!l.rExtrai(4, QStringLiteral("ICMSPart")).isEmpty())
        grupo = TGrupoICMS::Partilha;
    else if (!l.rExtrai(4, QStringLiteral("ICMSST")).isEmpty())
        grupo = TGrupoICMS::Repasse;
    icms.CST = CSTDoGrupo(icms.CST, grupo);
}

void TNFeR::LerImpostoIPI(TImposto &imposto)
{
    TLeitor &l = Leitor;
    TIPI &ipi = imposto.IPI;
    LerCampos(l, ipi, tabelas::kIPI, Versao());
    // Default for a group with neither IPITrib nor IPINT, by direction as
    // it stands: 53 for an entry document, 03 for an exit document.
    ipi.CST = NFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
    if (!l.rExtrai(3, QStringLiteral("IPITrib")).isEmpty())
        LerCampos(l, ipi, tabelas::kIPITrib, Versao());
    if (!l.rExtrai(3, QStringLiteral("IPINT")).isEmpty())
        ipi.CST = Codigo(l, u"CST", StrToCSTIPI);
}

} // namespace pcnNFeR
