// The text layout reader: the item records and the product with its details
// (NVE, import declarations, exports, batches, vehicle, medicine, weapon,
// fuel). Every record after H works on the last item.
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_txt_reader_tables.h"

using namespace pcnNFeR::tabelas;

// Looks the item up again on each call, so handlers follow the latest H without keeping a pointer.
// An item record before the first H fails here.
TDetCollectionItem &TNFeRTXT::Item() const
{
    return Ultimo(fAlvo->Det);
}

// Maps the item record codes to handlers. Some depend on an earlier record of the same item: I25
// goes into the last I18, and I52 completes the last I50.
std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosItem()
{
    // Shared by J and JA: the layouts name the record differently, while the current template
    // decides which field sits where.
    static constexpr auto veiculo = [](TNFeRTXT &r) { r.Ler(r.Item().Prod.veicProd, kVeicProd); };
    // L01 serves the 2.00 layout and LA the later ones; both fill the same fuel group.
    static constexpr auto combustivel = [](TNFeRTXT &r) { r.Ler(r.Item().Prod.comb, kComb); };
    static constexpr auto cide = [](TNFeRTXT &r) { r.Ler(r.Item().Prod.comb.CIDE, kCIDE); };

    static constexpr Entrada registros[] = {
        // The item number counts the items; the record's NItem is not read.
        {u"H",
         [](TNFeRTXT &r) {
             TDetCollection &det = r.Alvo().Det;
             // The item must be appended before it is numbered, since its number is the count with
             // itself included.
             TDetCollectionItem &item = *det.New();
             // Numbers run from 1 without gaps: "H|5|" followed by "H|9|" gives items 1 and 2.
             item.Prod.nItem = det.Count();
             item.infAdProd = r.Texto(u"infAdProd");
         }},
        {u"I", [](TNFeRTXT &r) { r.Ler(r.Item().Prod, kProd); }},
        {u"I05A", [](TNFeRTXT &r) { r.Item().Prod.NVE.New()->NVE = r.Texto(u"NVE"); }},
        {u"I05C", [](TNFeRTXT &r) { r.Item().Prod.CEST = r.Texto(u"CEST"); }},
        {u"I18", [](TNFeRTXT &r) { r.Ler(*r.Item().Prod.DI.New(), kDI); }},
        {u"I25", [](TNFeRTXT &r) { r.Ler(*Ultimo(r.Item().Prod.DI).adi.New(), kAdi); }},
        {u"I50", [](TNFeRTXT &r) { r.Item().Prod.detExport.New()->nDraw = r.Texto(u"nDraw"); }},
        {u"I52", [](TNFeRTXT &r) { r.Ler(Ultimo(r.Item().Prod.detExport), kExportInd); }},
        {u"I80", [](TNFeRTXT &r) { r.Ler(*r.Item().Prod.rastro.New(), kRastro); }},
        {u"J", veiculo},
        {u"JA", veiculo},
        {u"K", [](TNFeRTXT &r) { r.Ler(*r.Item().Prod.med.New(), kMed); }},
        {u"L", [](TNFeRTXT &r) { r.Ler(*r.Item().Prod.arma.New(), kArma); }},
        {u"L01", combustivel},
        {u"LA", combustivel},
        {u"L105", cide},
        {u"LA07", cide},
        {u"LA11", [](TNFeRTXT &r) { r.Ler(r.Item().Prod.comb.encerrante, kEncerrante); }},
        {u"LB", [](TNFeRTXT &r) { r.Item().Prod.nRECOPI = r.Texto(u"nRECOPI"); }},
        {u"L109", [](TNFeRTXT &r) { r.Ler(r.Item().Prod.comb.ICMS, kICMSComb); }},
        {u"L114", [](TNFeRTXT &r) { r.Ler(r.Item().Prod.comb.ICMSInter, kICMSInter); }},
        {u"L117", [](TNFeRTXT &r) { r.Ler(r.Item().Prod.comb.ICMSCons, kICMSCons); }},
    };
    return registros;
}
