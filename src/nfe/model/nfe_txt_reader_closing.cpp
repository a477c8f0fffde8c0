// The text layout reader: the closing records (totals, transport, billing,
// payment, additional information, export, purchase, sugar cane and the
// technical responsible).
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_txt_reader_tables.h"

using namespace pcnNFeR::tabelas;

// Lists the closing record codes with their handlers, for the dispatch by record code. The codes
// are upper case because ID is upper case when it is matched. No handler keeps state: order
// matters just where one record completes an entry that an earlier one added, as X33 needs an X26
// and YA04 a payment.
std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosFechamento()
{
    // Static storage is required: the returned span only points at this array. The lambdas capture
    // nothing, which is what lets them convert to the plain function pointer Manipulador.
    static constexpr Entrada registros[] = {
        // Every version reads all twenty; what the template lacks becomes 0.
        {u"W02", [](TNFeRTXT &r) { r.Ler(r.Alvo().Total.ICMSTot, kICMSTot); }},
        {u"W04C", [](TNFeRTXT &r) { r.Alvo().Total.ICMSTot.vFCPUFDest = r.Valor(u"vFCPUFDest"); }},
        {u"W04E", [](TNFeRTXT &r) { r.Alvo().Total.ICMSTot.vICMSUFDest = r.Valor(u"vICMSUFDest"); }},
        {u"W04G", [](TNFeRTXT &r) { r.Alvo().Total.ICMSTot.vICMSUFRemet = r.Valor(u"vICMSUFRemet"); }},
        {u"W17", [](TNFeRTXT &r) { r.Ler(r.Alvo().Total.ISSQNtot, kISSQNtot); }},
        {u"W23", [](TNFeRTXT &r) { r.Ler(r.Alvo().Total.retTrib, kRetTrib); }},
        {u"X", [](TNFeRTXT &r) { r.Ler(r.Alvo().Transp, kTransp, {u"modFrete"}); }},
        {u"X03", [](TNFeRTXT &r) { r.Ler(r.Alvo().Transp.Transporta, kTransporta); }},
        {u"X04", [](TNFeRTXT &r) { r.Alvo().Transp.Transporta.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"X05", [](TNFeRTXT &r) { r.Alvo().Transp.Transporta.CNPJCPF = r.Texto(u"CPF"); }},
        {u"X11", [](TNFeRTXT &r) { r.Ler(r.Alvo().Transp.retTransp, kRetTransp); }},
        {u"X18", [](TNFeRTXT &r) { r.Ler(r.Alvo().Transp.veicTransp, kVeiculo<TveicTransp>); }},
        // The Vagao and Balsa of a 3.10 X22 are not read: they come from X25A, X25B.
        {u"X22", [](TNFeRTXT &r) { r.Ler(*r.Alvo().Transp.Reboque.New(), kVeiculo<TreboqueCollectionItem>); }},
        {u"X25A", [](TNFeRTXT &r) { r.Ler(r.Alvo().Transp, kTransp, {u"vagao"}); }},
        {u"X25B", [](TNFeRTXT &r) { r.Ler(r.Alvo().Transp, kTransp, {u"balsa"}); }},
        {u"X26", [](TNFeRTXT &r) { r.Ler(*r.Alvo().Transp.Vol.New(), kVol); }},
        {u"X33", [](TNFeRTXT &r) { Ultimo(r.Alvo().Transp.Vol).Lacres.New()->nLacre = r.Texto(u"nLacre"); }},
        {u"Y02", [](TNFeRTXT &r) { r.Ler(r.Alvo().Cobr.Fat, kFat); }},
        {u"Y07", [](TNFeRTXT &r) { r.Ler(*r.Alvo().Cobr.Dup.New(), kDup); }},
        {u"YA01", [](TNFeRTXT &r) { r.Ler(*r.Alvo().pag.New(), kPag); }},
        // Card data of the last payment: always an integrated payment.
        {u"YA04",
         [](TNFeRTXT &r) {
             // With no payment in the list Ultimo raises std::out_of_range. In 4.00 a YA line adds
             // none, so YA04 needs a YA01 before it.
             TpagCollectionItem &p = Ultimo(r.Alvo().pag);
             bool ok = false;
             // The value does not come from the line: YA04 is read as CNPJ, tBand and cAut, so the
             // handler supplies code "1".
             p.tpIntegra = pcnConversao::StrTotpIntegra(ok, QStringLiteral("1"));
             // The tags are named so that tpIntegra, which kCartao also covers, is not read over
             // the value just set.
             r.Ler(p, kCartao, {u"CNPJ", u"tBand", u"cAut"});
         }},
        // One payment below 4.00; in 4.00 the payments marker.
        {u"YA",
         [](TNFeRTXT &r) {
             // Leaving before New() keeps an empty payment out of the list. In 4.00, YA followed
             // by one YA01 gives one payment, not two.
             if (r.Versao() >= kVersao400)
                 return;
             TpagCollectionItem &p = *r.Alvo().pag.New();
             // Naming the two tags leaves indPag, which YA01 reads in 4.00, as New() set it.
             r.Ler(p, kPag, {u"tPag", u"vPag"});
             // The whole table is read here, so tpIntegra comes from the line: "YA|03|50,00|2|..."
             // gives code 2, where YA04 would set 1.
             r.Ler(p, kCartao);
         }},
        {u"YA09", [](TNFeRTXT &r) { r.Alvo().pag.vTroco = r.Valor(u"vTroco"); }},
        {u"Z", [](TNFeRTXT &r) { r.Ler(r.Alvo().InfAdic, kInfAdic); }},
        {u"Z04",
         [](TNFeRTXT &r) {
             // Each Z04 adds its own entry, so repeated records accumulate in file order.
             TobsContCollectionItem &o = *r.Alvo().InfAdic.obsCont.New();
             o.xCampo = r.Texto(u"xCampo");
             o.xTexto = r.Texto(u"xTexto");
         }},
        {u"Z07",
         [](TNFeRTXT &r) {
             // Same pattern as Z04, but in the separate obsFisco list.
             TobsFiscoCollectionItem &o = *r.Alvo().InfAdic.obsFisco.New();
             o.xCampo = r.Texto(u"xCampo");
             o.xTexto = r.Texto(u"xTexto");
         }},
        {u"Z10", [](TNFeRTXT &r) { r.Ler(*r.Alvo().InfAdic.procRef.New(), kProcRef); }},
        // All five in every version; the other versions' fields read empty.
        {u"ZA", [](TNFeRTXT &r) { r.Ler(r.Alvo().exporta, kExporta); }},
        {u"ZB", [](TNFeRTXT &r) { r.Ler(r.Alvo().compra, kCompra); }},
        {u"ZC", [](TNFeRTXT &r) { r.Ler(r.Alvo().cana, kCana); }},
        {u"ZC04", [](TNFeRTXT &r) { r.Ler(*r.Alvo().cana.fordia.New(), kForDia); }},
        {u"ZC10", [](TNFeRTXT &r) { r.Ler(*r.Alvo().cana.deduc.New(), kDeduc); }},
        {u"ZD01", [](TNFeRTXT &r) { r.Ler(r.Alvo().infRespTec, kRespTec); }},
        {u"ZD07", [](TNFeRTXT &r) { r.Ler(r.Alvo().infRespTec, kRespTec, {u"idCSRT", u"hashCSRT"}); }},
    };
    return registros;
}
