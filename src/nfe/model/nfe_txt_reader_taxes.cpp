// The text layout reader: the tax records of the last item (ICMS, ICMS due
// to the destination state, IPI, import tax, PIS, COFINS, ISSQN and the
// returned goods).
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader_icms.h"
#include "nfe/model/nfe_txt_reader_tables.h"

using namespace pcnNFeR::tabelas;

std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosImposto()
{
    // Every ICMS record assigns every ICMS property: what the record's
    // template lacks becomes empty, zero or the conversion's fallback.
    static constexpr auto icms = [](TNFeRTXT &r) {
        TICMS &i = r.Item().Imposto.ICMS;
        r.Ler(i, kICMS);
        using pcnNFeR::TGrupoICMS;
        i.CST = pcnNFeR::CSTDoGrupo(i.CST, r.ID == u"N10A"   ? TGrupoICMS::Partilha
                                           : r.ID == u"N10B" ? TGrupoICMS::Repasse
                                                             : TGrupoICMS::Outro);
    };
    // IPI by rate or by unit: a zero value keeps the one already read.
    static constexpr auto vIPI = [](TNFeRTXT &r) {
        const Currency v = r.Valor(u"vIPI");
        if (!v.IsZero())
            r.Item().Imposto.IPI.vIPI = v;
    };

    static constexpr Entrada registros[] = {
        {u"M", [](TNFeRTXT &r) { r.Item().Imposto.vTotTrib = r.Valor(u"vTotTrib"); }},
        {u"N02", icms},  {u"N03", icms},  {u"N04", icms},  {u"N05", icms},  {u"N06", icms},
        {u"N07", icms},  {u"N08", icms},  {u"N09", icms},  {u"N10", icms},  {u"N10A", icms},
        {u"N10B", icms}, {u"N10C", icms}, {u"N10D", icms}, {u"N10E", icms}, {u"N10F", icms},
        {u"N10G", icms}, {u"N10H", icms},
        {u"NA", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.ICMSUFDest, kICMSUFDest); }},
        {u"O", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.IPI, kIPI); }},
        {u"O07", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.IPI, kIPITrib, {u"CST", u"vIPI"}); }},
        {u"O08", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.IPI, kIPITrib, {u"CST"}); }},
        {u"O10",
         [](TNFeRTXT &r) {
             r.Ler(r.Item().Imposto.IPI, kIPITrib, {u"vBC", u"pIPI"});
             vIPI(r);
         }},
        {u"O11",
         [](TNFeRTXT &r) {
             r.Ler(r.Item().Imposto.IPI, kIPITrib, {u"qUnid", u"vUnid"});
             vIPI(r);
         }},
        {u"P", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.II, kII); }},
        // PIS and COFINS: one record per situation, and the rate or unit
        // fields of the other situations in records of their own.
        {u"Q02", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PIS, kPIS, {u"CST", u"vBC", u"pPIS", u"vPIS"}); }},
        {u"Q03", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PIS, kPIS, {u"CST", u"qBCProd", u"vAliqProd", u"vPIS"}); }},
        {u"Q04", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PIS, kPIS, {u"CST"}); }},
        {u"Q05", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PIS, kPIS, {u"CST", u"vPIS"}); }},
        {u"Q07",
         [](TNFeRTXT &r) {
             r.Ler(r.Item().Imposto.PIS, kPIS, {u"vBC", u"pPIS"});
             if (r.Versao() >= kVersao310)
                 r.Ler(r.Item().Imposto.PIS, kPIS, {u"vPIS"});
         }},
        {u"Q10", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PIS, kPIS, {u"qBCProd", u"vAliqProd"}); }},
        {u"R", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PISST, kPISST, {u"vPIS"}); }},
        {u"R02", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PISST, kPISST, {u"vBC", u"pPIS"}); }},
        {u"R04", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PISST, kPISST, {u"qBCProd", u"vAliqProd"}); }},
        {u"S02", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINS, kCOFINS, {u"CST", u"vBC", u"pCOFINS", u"vCOFINS"}); }},
        // No S03 template has vBC: it reads 0.
        {u"S03",
         [](TNFeRTXT &r) {
             r.Ler(r.Item().Imposto.COFINS, kCOFINS, {u"CST", u"vBC", u"qBCProd", u"vAliqProd", u"vCOFINS"});
         }},
        {u"S04", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINS, kCOFINS, {u"CST"}); }},
        {u"S05", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINS, kCOFINS, {u"CST", u"vCOFINS"}); }},
        {u"S07", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINS, kCOFINS, {u"vBC", u"pCOFINS"}); }},
        {u"S09", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINS, kCOFINS, {u"qBCProd", u"vAliqProd"}); }},
        {u"T", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINSST, kCOFINSST, {u"vCOFINS"}); }},
        {u"T02", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINSST, kCOFINSST, {u"vBC", u"pCOFINS"}); }},
        {u"T04", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.COFINSST, kCOFINSST, {u"qBCProd", u"vAliqProd"}); }},
        {u"U", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.ISSQN, kISSQN); }},
        {u"UA", [](TNFeRTXT &r) { r.Item().pDevol = r.Valor(u"pDevol"); }},
        {u"UA3", [](TNFeRTXT &r) { r.Item().vIPIDevol = r.Valor(u"vIPIDevol"); }},
    };
    return registros;
}
