// The text layout reader: records of the document header (identification,
// references, issuer, issuing tax office, recipient, pick-up and delivery
// places, parties allowed to obtain the XML).
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_txt_reader_tables.h"

using namespace pcnNFeR::tabelas;

// Maps the header record codes to handlers. Several pairs, such as B13 and BA02, are the same
// record under two layout names and share one handler; the template of the version in use tells
// where the fields are.
std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosCabecalho()
{
    // The issuer's and recipient's address; an empty country is Brazil.
    static constexpr auto endereco = [](TNFeRTXT &r, TEnderecoNFe &e) {
        // Must run before the country test, which looks at the code just read.
        r.Ler(e, kEndereco);
        // An empty country field converts to 0, so 0 stands for "not given".
        if (e.cPais == 0) {
            // Code and name are set as a pair; a name read without a code is replaced, so the two
            // cannot disagree.
            e.cPais = TNFe::kCodigoBrasil;
            e.xPais = QStringLiteral("BRASIL");
        }
    };
    // Each reference record adds its own NFref entry, whatever its kind, so the list keeps the
    // file's order.
    static constexpr auto refNFe = [](TNFeRTXT &r) { r.Alvo().Ide.NFref.New()->refNFe = r.Esp(u"refNFe"); };
    static constexpr auto refNF = [](TNFeRTXT &r) { r.Ler(r.Alvo().Ide.NFref.New()->RefNF, kRefNF); };
    // Adds the entry that a following CNPJ or CPF record completes through refNFPDocumento.
    static constexpr auto refNFP = [](TNFeRTXT &r) {
        TNFrefCollectionItem &ref = *r.Alvo().Ide.NFref.New();
        r.Ler(ref.RefNFP, kRefNFP);
        // From 3.10 on refCTe belongs to the same entry as the producer note, whereas record B20I
        // adds a separate entry for it.
        if (r.Versao() >= kVersao310)
            ref.refCTe = r.Esp(u"refCTe");
    };
    // CNPJ or CPF of the last referenced producer note, if any.
    static constexpr auto refNFPDocumento = [](TNFeRTXT &r, QStringView tag) {
        TNFrefCollection &refs = r.Alvo().Ide.NFref;
        // Without this test Ultimo would raise on an empty list and the whole file would fail;
        // here a document number with no reference before it is dropped.
        if (refs.Count() > 0)
            Ultimo(refs).RefNFP.CNPJCPF = r.Esp(tag);
    };
    static constexpr auto refECF = [](TNFeRTXT &r) { r.Ler(r.Alvo().Ide.NFref.New()->RefECF, kRefECF); };

    static constexpr Entrada registros[] = {
        {u"B", [](TNFeRTXT &r) { r.Ler(r.Alvo().Ide, kIde); }},
        {u"B13", refNFe},
        {u"BA02", refNFe},
        {u"B14", refNF},
        {u"BA03", refNF},
        {u"B20A", refNFP},
        {u"BA10", refNFP},
        {u"B20D", [](TNFeRTXT &r) { refNFPDocumento(r, u"CNPJ"); }},
        {u"BA13", [](TNFeRTXT &r) { refNFPDocumento(r, u"CNPJ"); }},
        {u"B20E", [](TNFeRTXT &r) { refNFPDocumento(r, u"CPF"); }},
        {u"BA14", [](TNFeRTXT &r) { refNFPDocumento(r, u"CPF"); }},
        {u"B20I", [](TNFeRTXT &r) { r.Alvo().Ide.NFref.New()->refCTe = r.Esp(u"refCTe"); }},
        {u"B20J", refECF},
        {u"BA20", refECF},
        {u"C",
         [](TNFeRTXT &r) {
             TEmit &emissor = r.Alvo().Emit;
             r.Ler(emissor, kEmit);
             // Assigned without a test, so a C record replaces any earlier number. Where the
             // template of C has no CNPJ the result is empty, and that is what lets a later C02
             // fill it.
             emissor.CNPJCPF = r.Texto(u"CNPJ");
             // The CPF is tried only when the CNPJ came out empty.
             if (emissor.CNPJCPF.isEmpty())
                 emissor.CNPJCPF = r.Texto(u"CPF");
         }},
        // The first non-empty CNPJ or CPF of the issuer wins.
        {u"C02",
         [](TNFeRTXT &r) {
             // Depends on C having run first: a C02 placed before C would be overwritten by it.
             if (r.Alvo().Emit.CNPJCPF.isEmpty())
                 r.Alvo().Emit.CNPJCPF = r.Texto(u"CNPJ");
         }},
        {u"C02A",
         [](TNFeRTXT &r) {
             // With C02 empty and C02A filled the CPF is taken; with both filled the CNPJ from C02
             // stays.
             if (r.Alvo().Emit.CNPJCPF.isEmpty())
                 r.Alvo().Emit.CNPJCPF = r.Texto(u"CPF");
         }},
        {u"C05", [](TNFeRTXT &r) { endereco(r, r.Alvo().Emit.EnderEmit); }},
        {u"D", [](TNFeRTXT &r) { r.Ler(r.Alvo().Avulsa, kAvulsa); }},
        {u"E", [](TNFeRTXT &r) { r.Ler(r.Alvo().Dest, kDest); }},
        // The last CNPJ or CPF of the recipient wins.
        {u"E02", [](TNFeRTXT &r) { r.Alvo().Dest.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"E03", [](TNFeRTXT &r) { r.Alvo().Dest.CNPJCPF = r.Texto(u"CPF"); }},
        {u"E03A", [](TNFeRTXT &r) { r.Alvo().Dest.idEstrangeiro = r.Texto(u"idEstrangeiro"); }},
        {u"E05", [](TNFeRTXT &r) { endereco(r, r.Alvo().Dest.EnderDest); }},
        {u"F", [](TNFeRTXT &r) { r.Ler(r.Alvo().Retirada, kLocal); }},
        {u"F02", [](TNFeRTXT &r) { r.Alvo().Retirada.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"F02A", [](TNFeRTXT &r) { r.Alvo().Retirada.CNPJCPF = r.Texto(u"CPF"); }},
        {u"F02B", [](TNFeRTXT &r) { r.Alvo().Retirada.xNome = r.Texto(u"xNome"); }},
        {u"G", [](TNFeRTXT &r) { r.Ler(r.Alvo().Entrega, kLocal); }},
        {u"G02", [](TNFeRTXT &r) { r.Alvo().Entrega.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"G02A", [](TNFeRTXT &r) { r.Alvo().Entrega.CNPJCPF = r.Texto(u"CPF"); }},
        {u"G02B", [](TNFeRTXT &r) { r.Alvo().Entrega.xNome = r.Texto(u"xNome"); }},
        {u"GA02", [](TNFeRTXT &r) { r.Alvo().autXML.New()->CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"GA03", [](TNFeRTXT &r) { r.Alvo().autXML.New()->CNPJCPF = r.Texto(u"CPF"); }},
    };
    return registros;
}
