// The text layout reader: records of the document header (identification,
// references, issuer, issuing tax office, recipient, pick-up and delivery
// places, parties allowed to obtain the XML).
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"

using namespace pcnConversao;

std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosCabecalho()
{
    // The fields that addresses and places share, xLgr to fone.
    static constexpr auto logradouro = [](TNFeRTXT &r, auto &e) {
        e.xLgr = r.Texto(u"xLgr");
        e.nro = r.Texto(u"nro");
        e.xCpl = r.Texto(u"xCpl");
        e.xBairro = r.Texto(u"xBairro");
        e.cMun = r.Inteiro(u"cMun");
        e.xMun = r.Texto(u"xMun");
        e.UF = r.Texto(u"UF");
        e.CEP = r.Inteiro(u"CEP");
        e.cPais = r.Inteiro(u"cPais");
        e.xPais = r.Texto(u"xPais");
        e.fone = r.Texto(u"fone");
    };
    // The issuer's and recipient's address; an empty country is Brazil.
    static constexpr auto endereco = [](TNFeRTXT &r, TEnderecoNFe &e) {
        logradouro(r, e);
        if (e.cPais == 0) {
            e.cPais = TNFe::kCodigoBrasil;
            e.xPais = QStringLiteral("BRASIL");
        }
    };
    // The pick-up and delivery places (no country rule).
    static constexpr auto local = [](TNFeRTXT &r, TLocalNFe &l) {
        logradouro(r, l);
        l.Email = r.Texto(u"Email");
        l.IE = r.Texto(u"IE");
    };
    static constexpr auto refNFe = [](TNFeRTXT &r) { r.Alvo().Ide.NFref.New()->refNFe = r.Esp(u"refNFe"); };
    static constexpr auto refNF = [](TNFeRTXT &r) {
        TRefNF &n = r.Alvo().Ide.NFref.New()->RefNF;
        n.cUF = r.Inteiro(u"cUF");
        n.AAMM = r.Esp(u"AAMM");
        n.CNPJ = r.Esp(u"CNPJ");
        n.modelo = r.Inteiro(u"mod");
        n.serie = r.Inteiro(u"serie");
        n.nNF = r.Inteiro(u"nNF");
    };
    static constexpr auto refNFP = [](TNFeRTXT &r) {
        TNFrefCollectionItem &ref = *r.Alvo().Ide.NFref.New();
        TRefNFP &n = ref.RefNFP;
        n.cUF = r.Inteiro(u"cUF");
        n.AAMM = r.Esp(u"AAMM");
        n.IE = r.Texto(u"IE");
        n.modelo = r.Texto(u"mod");
        n.serie = r.Inteiro(u"serie");
        n.nNF = r.Inteiro(u"nNF");
        if (r.Versao() >= kVersao310)
            ref.refCTe = r.Esp(u"refCTe");
    };
    // CNPJ or CPF of the last referenced producer note, if any.
    static constexpr auto refNFPDocumento = [](TNFeRTXT &r, QStringView tag) {
        TNFrefCollection &refs = r.Alvo().Ide.NFref;
        if (refs.Count() > 0)
            Ultimo(refs).RefNFP.CNPJCPF = r.Esp(tag);
    };
    static constexpr auto refECF = [](TNFeRTXT &r) {
        TRefECF &e = r.Alvo().Ide.NFref.New()->RefECF;
        e.modelo = r.Codigo(StrToECFModRef, u"mod");
        e.nECF = r.Texto(u"nECF");
        e.nCOO = r.Texto(u"nCOO");
    };

    static constexpr Entrada registros[] = {
        {u"B",
         [](TNFeRTXT &r) {
             TIde &ide = r.Alvo().Ide;
             ide.cUF = r.Inteiro(u"cUF");
             ide.cNF = r.Inteiro(u"cNF");
             ide.natOp = r.Texto(u"natOp");
             if (r.Versao() < kVersao400)
                 ide.indPag = r.Codigo(StrToIndpag, u"indPag");
             ide.modelo = r.Inteiro(u"mod");
             ide.serie = r.Inteiro(u"serie");
             ide.nNF = r.Inteiro(u"nNF");
             if (r.Versao() < kVersao310) {
                 ide.dEmi = r.Data(u"dEmi");
                 ide.dSaiEnt = r.Data(u"dSaiEnt");
                 ide.hSaiEnt = r.Hora(u"hSaiEnt");
             } else {
                 ide.dEmi = r.DataHora(u"dhEmi");
                 ide.dSaiEnt = r.DataHora(u"dhSaiEnt");
             }
             ide.tpNF = r.Codigo(StrToTpNF, u"tpNF");
             ide.idDest = r.Codigo(StrToDestinoOperacao, u"idDest");
             ide.cMunFG = r.Inteiro(u"cMunFG");
             ide.tpImp = r.Codigo(StrToTpImp, u"tpImp");
             ide.tpEmis = r.Codigo(StrToTpEmis, u"tpEmis");
             ide.cDV = r.Inteiro(u"CDV");
             ide.tpAmb = r.Codigo(StrToTpAmb, u"tpAmb");
             ide.finNFe = r.Codigo(StrToFinNFe, u"finNFe");
             ide.indFinal = r.Codigo(StrToConsumidorFinal, u"indFinal");
             ide.indPres = r.Codigo(StrToPresencaComprador, u"indPres");
             ide.procEmi = r.Codigo(StrToprocEmi, u"procEmi");
             ide.verProc = r.Texto(u"verProc");
             ide.dhCont = r.DataHora(u"dhCont");
             ide.xJust = r.Texto(u"xJust");
         }},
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
             emissor.xNome = r.Texto(u"xNome");
             emissor.xFant = r.Texto(u"xFant");
             emissor.IE = r.Texto(u"IE");
             emissor.IEST = r.Texto(u"IEST");
             emissor.IM = r.Texto(u"IM");
             emissor.CNAE = r.Texto(u"CNAE");
             emissor.CRT = r.Codigo(StrToCRT, u"CRT");
             emissor.CNPJCPF = r.Texto(u"CNPJ");
             if (emissor.CNPJCPF.isEmpty())
                 emissor.CNPJCPF = r.Texto(u"CPF");
         }},
        // The first non-empty CNPJ or CPF of the issuer wins.
        {u"C02",
         [](TNFeRTXT &r) {
             if (r.Alvo().Emit.CNPJCPF.isEmpty())
                 r.Alvo().Emit.CNPJCPF = r.Texto(u"CNPJ");
         }},
        {u"C02A",
         [](TNFeRTXT &r) {
             if (r.Alvo().Emit.CNPJCPF.isEmpty())
                 r.Alvo().Emit.CNPJCPF = r.Texto(u"CPF");
         }},
        {u"C05", [](TNFeRTXT &r) { endereco(r, r.Alvo().Emit.EnderEmit); }},
        {u"D",
         [](TNFeRTXT &r) {
             TAvulsa &a = r.Alvo().Avulsa;
             a.CNPJ = r.Texto(u"CNPJ");
             a.xOrgao = r.Texto(u"xOrgao");
             a.matr = r.Texto(u"matr");
             a.xAgente = r.Texto(u"xAgente");
             a.fone = r.Texto(u"fone");
             a.UF = r.Texto(u"UF");
             a.nDAR = r.Texto(u"nDAR");
             a.dEmi = r.Data(u"dEmi");
             a.vDAR = r.Valor(u"vDAR");
             a.repEmi = r.Texto(u"repEmi");
             a.dPag = r.Data(u"dPag");
         }},
        {u"E",
         [](TNFeRTXT &r) {
             TDest &dest = r.Alvo().Dest;
             dest.xNome = r.Texto(u"xNome");
             dest.indIEDest = r.Codigo(StrToindIEDest, u"indIEDest");
             dest.IE = r.Texto(u"IE");
             dest.ISUF = r.Texto(u"ISUF");
             dest.IM = r.Texto(u"IM");
             dest.Email = r.Texto(u"EMAIL");
         }},
        // The last CNPJ or CPF of the recipient wins.
        {u"E02", [](TNFeRTXT &r) { r.Alvo().Dest.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"E03", [](TNFeRTXT &r) { r.Alvo().Dest.CNPJCPF = r.Texto(u"CPF"); }},
        {u"E03A", [](TNFeRTXT &r) { r.Alvo().Dest.idEstrangeiro = r.Texto(u"idEstrangeiro"); }},
        {u"E05", [](TNFeRTXT &r) { endereco(r, r.Alvo().Dest.EnderDest); }},
        {u"F", [](TNFeRTXT &r) { local(r, r.Alvo().Retirada); }},
        {u"F02", [](TNFeRTXT &r) { r.Alvo().Retirada.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"F02A", [](TNFeRTXT &r) { r.Alvo().Retirada.CNPJCPF = r.Texto(u"CPF"); }},
        {u"F02B", [](TNFeRTXT &r) { r.Alvo().Retirada.xNome = r.Texto(u"xNome"); }},
        {u"G", [](TNFeRTXT &r) { local(r, r.Alvo().Entrega); }},
        {u"G02", [](TNFeRTXT &r) { r.Alvo().Entrega.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"G02A", [](TNFeRTXT &r) { r.Alvo().Entrega.CNPJCPF = r.Texto(u"CPF"); }},
        {u"G02B", [](TNFeRTXT &r) { r.Alvo().Entrega.xNome = r.Texto(u"xNome"); }},
        {u"GA02", [](TNFeRTXT &r) { r.Alvo().autXML.New()->CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"GA03", [](TNFeRTXT &r) { r.Alvo().autXML.New()->CNPJCPF = r.Texto(u"CPF"); }},
    };
    return registros;
}
