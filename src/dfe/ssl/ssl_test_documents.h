// Test helper: small documents of the layout 4.00 written by hand, valid
// against the official schemas once signed: an NF-e (model 55) or NFC-e
// (model 65) with n items, a cancellation event and a voiding request.
// Only the tests and the benchmark include it.
//
//   QByteArray nfce = TestDocumentos::NFe(65, 10);
//   QByteArray signedNFCe = ssl.Assinar(nfce, "NFe", "infNFe");
#pragma once

#include "fiscal/validation/access_key.h"
#include "fiscal/core/date_time.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace TestDocumentos {

// These are the same bytes as the signer's kDeclaracaoUTF8, so a document starting with them
// passes the exact prefix check of AssinarTexto. Another spelling would send it to the tree path.
inline constexpr char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Cents as "12.34".
inline QByteArray Valor(long cents)
{
    // Integer division and remainder avoid floating point, and the padding keeps two decimals:
    // 1205 gives "12" and "5", joined as "12.05". Amounts must be zero or more, as a negative
    // remainder keeps its own sign.
    return QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
}

inline QString Chave(int modelo, int numero)
{
    // The fixed values are the ones NFe writes in cUF, dhEmi, CNPJ, serie and cNF. Change them in
    // both places, or the key stops matching the document it identifies.
    return FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2026, 1, 15), QStringLiteral("11222333000181"), 1, numero,
                                        1, 12345678, modelo);
}

// An NF-e or NFC-e of `itens` items (each 2 x 1.50 and so on), with text
// that needs escaping and non-ASCII letters; odd items carry an empty GTIN
// element.
inline QByteArray NFe(int modelo, int itens, bool declaracao = true, int numero = 123)
{
    // The key is used twice: whole in the Id attribute, and its last digit again as cDV.
    const QByteArray chave = Chave(modelo, numero).toLatin1();
    const QByteArray mod = QByteArray::number(modelo);
    QByteArray x;
    if (declaracao)
        x += kDeclaracao;
    x += "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + chave + "\" versao=\"4.00\">";
    x += "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>" + mod +
         "</mod><serie>1</serie><nNF>" + QByteArray::number(numero) +
         "</nNF><dhEmi>2026-01-15T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
         "<cMunFG>3550308</cMunFG><tpImp>" +
         (modelo == 65 ? "4" : "1") + "</tpImp><tpEmis>1</tpEmis><cDV>" + chave.right(1) +
         "</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres>"
         "<procEmi>0</procEmi><verProc>vnFiscor 1.0</verProc></ide>";
    // The accented letters go out as the bytes of this source file, which must stay in UTF-8 to
    // agree with the declaration. The ampersand is already escaped, since nothing here escapes
    // text.
    x += "<emit><CNPJ>11222333000181</CNPJ><xNome>PADARIA SÃO JOÃO &amp; FILHOS LTDA</xNome>"
         "<enderEmit><xLgr>RUA DA CONCEIÇÃO</xLgr><nro>100</nro><xBairro>CENTRO</xBairro>"
         "<cMun>3550308</cMun><xMun>SÃO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais>"
         "<xPais>BRASIL</xPais></enderEmit><IE>111111111119</IE><CRT>1</CRT></emit>";
    // The recipient block is written for model 55 alone; a document of model 65 has no dest
    // element.
    if (modelo == 55)
        x += "<dest><CNPJ>33444555000172</CNPJ>"
             "<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
             "<enderDest><xLgr>AVENIDA BRASIL</xLgr><nro>2000</nro><xBairro>JARDIM</xBairro>"
             "<cMun>3509502</cMun><xMun>CAMPINAS</xMun><UF>SP</UF><CEP>13010000</CEP><cPais>1058</cPais>"
             "<xPais>BRASIL</xPais></enderDest><indIEDest>9</indIEDest></dest>";
    // The sum is kept in whole cents so the totals match the items exactly. Three items have units
    // of 150, 300 and 450, so lines of 300, 600 and 900, and a total of 1800, written "18.00".
    long total = 0;
    for (int i = 1; i <= itens; ++i) {
        const long unit = 150L * i;  // cents
        const long item = 2 * unit;
        total += item;
        const QByteArray n = QByteArray::number(i);
        // The short form makes the signer expand an empty element, while even items carry text. At
        // least two items are needed to have both cases.
        const QByteArray gtin = i % 2 ? QByteArray("<cEAN/>") : QByteArray("<cEAN>SEM GTIN</cEAN>");
        // Unit prices take four decimals by adding "00" to Valor: 150 cents become "1.5000". The
        // tax GTIN is made from a copy of gtin, because replace changes its object; it renames
        // both the opening and the closing tag.
        x += "<det nItem=\"" + n + "\"><prod><cProd>" + n.rightJustified(6, '0') + "</cProd>" + gtin +
             "<xProd>PÃO DE QUEIJO &lt;" + n + "&gt; 1\"KG\"</xProd><NCM>19059090</NCM><CFOP>5102</CFOP>"
             "<uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>" + Valor(unit) + "00</vUnCom><vProd>" + Valor(item) +
             "</vProd>" + QByteArray(gtin).replace("cEAN", "cEANTrib") +
             "<uTrib>UN</uTrib><qTrib>2.0000</qTrib><vUnTrib>" + Valor(unit) +
             "00</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN>"
             "</ICMSSN102></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST>"
             "</COFINSNT></COFINS></imposto></det>";
    }
    // One text serves vProd, vNF and vPag, which agree because every other amount is 0.00. With no
    // items it is "0.00".
    const QByteArray t = Valor(total);
    x += "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
         "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>" + t +
         "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
         "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>" + t +
         "</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp>"
         "<pag><detPag><tPag>01</tPag><vPag>" + t + "</vPag></detPag></pag>"
         "<infAdic><infCpl>Documento de teste; emitido por ME ou EPP optante pelo Simples Nacional</infCpl>"
         "</infAdic></infNFe></NFe>";
    return x;
}

// A cancellation event (110111) of an NFC-e.
inline QByteArray Evento()
{
    // Number 123 is the default of NFe, so the event refers to the key of NFe(65, n). The Id joins
    // the event type, that key and "01", which must follow nSeqEvento.
    const QByteArray chave = Chave(65, 123).toLatin1();
    return QByteArray(kDeclaracao) +
           "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID110111" + chave +
           "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
           "</chNFe><dhEvento>2026-01-15T11:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
           "<descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt>"
           "<xJust>Cancelamento de teste por erro de digitação</xJust></detEvento></infEvento></evento>";
}

// A request to void the numbers 100 to 110 of series 1, model 55.
inline QByteArray Inutilizacao()
{
    // The Id repeats the fields below, padded: 35, 26, the CNPJ, 55, 001, 000000100 and 000000110.
    // Changing a field means changing its digits here too.
    return QByteArray(kDeclaracao) +
           "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"ID352611222333000181"
           "55001000000100000000110\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>26</ano>"
           "<CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>100</nNFIni><nNFFin>110</nNFFin>"
           "<xJust>Numeração pulada por falha do sistema</xJust></infInut></inutNFe>";
}

// A document above with the element to sign and the schema it is valid
// against once signed.
struct Assinavel {
    QByteArray xml;
    // These point at string literals, so copies of the struct may share them. The schema is a bare
    // file name, and the caller adds the folder.
    const char *doc, *inf, *schema;
};
inline std::vector<Assinavel> Assinaveis()
{
    // The documents are built anew on each call, with the same bytes every time.
    return {
        {NFe(55, 3), "NFe", "infNFe", "nfe_v4.00.xsd"},
        {NFe(65, 10), "NFe", "infNFe", "nfe_v4.00.xsd"},
        {Evento(), "evento", "infEvento", "eventoCancNFe_v1.00.xsd"},
        {Inutilizacao(), "inutNFe", "infInut", "inutNFe_v4.00.xsd"},
    };
}

} // namespace TestDocumentos
