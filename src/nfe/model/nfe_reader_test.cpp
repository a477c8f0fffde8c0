// The NF-e reader: frame (Id, version, quotes), identification with its
// references, and the parties.
#include "nfe/model/nfe_reader_test_support.h"

#include "fiscal/core/convert_error.h"
#include "testing/qstring_printer.h"
#include "testing/time_zone.h"

#include <functional>
#include <stdexcept>

using namespace pcnConversao;
using namespace NFeReaderTest;
using namespace Qt::StringLiterals;

namespace {

// Shared by several tests, so a change here reaches them all. It holds no NFref, which the first
// test relies on. Codes such as idDest 2 and indFinal 1 differ from the model's defaults, so a
// field that was not read shows.
const QString kIde4 =
    u"<ide><cUF>35</cUF><cNF>00001234</cNF><natOp>VENDA &amp; TROCA</natOp><mod>65</mod><serie>1</serie>"
    "<nNF>123</nNF><dhEmi>2024-03-15T10:30:00-03:00</dhEmi><dhSaiEnt>2024-03-15T11:00:05-03:00</dhSaiEnt>"
    "<tpNF>1</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>9</tpEmis><cDV>4</cDV>"
    "<tpAmb>2</tpAmb><finNFe>4</finNFe><indFinal>1</indFinal><indPres>1</indPres><indIntermed>1</indIntermed>"
    "<procEmi>0</procEmi><verProc>vnFiscor 1.0</verProc><dhCont>2024-03-15T09:00:00-03:00</dhCont>"
    "<xJust>SEM CONEXAO COM A SEFAZ</xJust></ide>"_s;

// The address leaves out cPais and xPais so that the default country is put to the test, and its
// postal code begins with a zero.
const QString kEmit =
    u"<emit><CNPJ>12345678000195</CNPJ><xNome>LOJA TESTE LTDA</xNome><xFant>LOJA</xFant><enderEmit>"
    "<xLgr>RUA A</xLgr><nro>10</nro><xCpl>SALA 2</xCpl><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
    "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><fone>1133334444</fone></enderEmit>"
    "<IE>111222333444</IE><IEST>55</IEST><IM>9988</IM><CNAE>4711302</CNAE><CRT>1</CRT></emit>"_s;

// The example of the header: a bare 4.00 document fills ide, emit with its
// address (country defaulted), dest, the places and autXML.
TEST(TNFeR, ReadsIdentificationAndParties)
{
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    // Four addresses repeat the same tags with different values, so each has to be taken from its
    // own group. The recipient and the delivery place name their country; the pick-up place and
    // the issuer do not.
    const QString corpo =
        kIde4 + kEmit +
        u"<dest><CPF>12345678909</CPF><xNome>JOSE</xNome><enderDest><xLgr>RUA B</xLgr><nro>5</nro>"
        "<xBairro>VILA</xBairro><cMun>3304557</cMun><xMun>RIO</xMun><UF>RJ</UF><CEP>20000000</CEP>"
        "<cPais>1058</cPais><xPais>Brasil</xPais></enderDest><indIEDest>9</indIEDest><email>j@x.com</email></dest>"
        "<retirada><CNPJ>11222333000181</CNPJ><xNome>DEPOSITO</xNome><xLgr>RUA C</xLgr><nro>1</nro>"
        "<xBairro>B</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><IE>123</IE></retirada>"
        "<entrega><CPF>98765432100</CPF><xLgr>RUA D</xLgr><nro>2</nro><cPais>1058</cPais><xPais>BRASIL</xPais>"
        "<email>e@x.com</email></entrega>"
        "<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>12345678909</CPF></autXML>"_s;
    TNFe nfe;
    LerDocumento(nfe, Documento(corpo));

    EXPECT_EQ(Q(nfe.infNFe.ID), Q(kId));
    EXPECT_EQ(nfe.infNFe.Versao, 4.0);

    const TIde &ide = nfe.Ide;
    EXPECT_EQ(ide.cUF, 35);
    // Read as a number, so the leading zeros of 00001234 are gone.
    EXPECT_EQ(ide.cNF, 1234);
    // The entity &amp; comes back as a plain ampersand.
    EXPECT_EQ(Q(ide.natOp), "VENDA & TROCA");
    EXPECT_EQ(ide.modelo, 65);
    EXPECT_EQ(ide.serie, 1);
    EXPECT_EQ(ide.nNF, 123);
    // At the machine's clock: a -03:00 time as written.
    EXPECT_EQ(ide.dEmi, DataHora(2024, 3, 15, 10, 30, 0));
    EXPECT_EQ(ide.dSaiEnt, DataHora(2024, 3, 15, 11, 0, 5));
    EXPECT_EQ(ide.tpNF, tnSaida);
    EXPECT_EQ(ide.idDest, doInterestadual);
    EXPECT_EQ(ide.cMunFG, 3550308);
    EXPECT_EQ(ide.tpImp, tiNFCe);
    EXPECT_EQ(ide.tpEmis, teOffLine);
    EXPECT_EQ(ide.cDV, 4);
    EXPECT_EQ(ide.tpAmb, taHomologacao);
    EXPECT_EQ(ide.finNFe, fnDevolucao);
    EXPECT_EQ(ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(ide.indPres, pcPresencial);
    EXPECT_EQ(ide.indIntermed, iiOperacaoComIntermediador);
    EXPECT_EQ(ide.procEmi, peAplicativoContribuinte);
    EXPECT_EQ(Q(ide.verProc), "vnFiscor 1.0");
    EXPECT_EQ(ide.dhCont, DataHora(2024, 3, 15, 9, 0, 0));
    {
        const vnftest::TimeZone utc("UTC");   // the same moment at a UTC machine's clock
        // A model of its own is needed, because ide still refers to nfe and is checked again after
        // this block.
        TNFe lida;
        LerDocumento(lida, Documento(corpo));
        // 10:30 at -03:00 is 13:30 in UTC.
        EXPECT_EQ(lida.Ide.dEmi, DataHora(2024, 3, 15, 13, 30, 0));
    }
    EXPECT_EQ(Q(ide.xJust), "SEM CONEXAO COM A SEFAZ");
    EXPECT_EQ(ide.NFref.Count(), 0);

    const TEmit &e = nfe.Emit;
    EXPECT_EQ(Q(e.CNPJCPF), "12345678000195");
    EXPECT_EQ(Q(e.xNome), "LOJA TESTE LTDA");
    EXPECT_EQ(Q(e.xFant), "LOJA");
    EXPECT_EQ(Q(e.IE), "111222333444");
    EXPECT_EQ(Q(e.IEST), "55");
    EXPECT_EQ(Q(e.IM), "9988");
    EXPECT_EQ(Q(e.CNAE), "4711302");
    EXPECT_EQ(e.CRT, crtSimplesNacional);
    EXPECT_EQ(Q(e.EnderEmit.xLgr), "RUA A");
    EXPECT_EQ(Q(e.EnderEmit.nro), "10");
    EXPECT_EQ(Q(e.EnderEmit.xCpl), "SALA 2");
    EXPECT_EQ(Q(e.EnderEmit.xBairro), "CENTRO");
    EXPECT_EQ(e.EnderEmit.cMun, 3550308);
    EXPECT_EQ(Q(e.EnderEmit.xMun), "SAO PAULO");
    EXPECT_EQ(Q(e.EnderEmit.UF), "SP");
    // The postal code 01001000 is stored as a number and loses its first zero; whoever prints it
    // has to pad it to eight digits again.
    EXPECT_EQ(e.EnderEmit.CEP, 1001000);
    EXPECT_EQ(Q(e.EnderEmit.fone), "1133334444");
    // Without cPais and xPais the issuer's address is in Brazil.
    EXPECT_EQ(e.EnderEmit.cPais, 1058);
    EXPECT_EQ(Q(e.EnderEmit.xPais), "BRASIL");

    const TDest &d = nfe.Dest;
    EXPECT_EQ(Q(d.CNPJCPF), "12345678909");
    EXPECT_EQ(Q(d.xNome), "JOSE");
    EXPECT_EQ(d.indIEDest, inNaoContribuinte);
    EXPECT_EQ(Q(d.Email), "j@x.com");
    EXPECT_EQ(Q(d.EnderDest.xMun), "RIO");
    EXPECT_EQ(d.EnderDest.CEP, 20000000);
    // The spelling of the document is kept: the default BRASIL fills in for a missing name and
    // does not replace one that is written.
    EXPECT_EQ(Q(d.EnderDest.xPais), "Brasil");

    EXPECT_EQ(Q(nfe.Retirada.CNPJCPF), "11222333000181");
    EXPECT_EQ(Q(nfe.Retirada.xNome), "DEPOSITO");
    EXPECT_EQ(Q(nfe.Retirada.IE), "123");
    EXPECT_EQ(nfe.Retirada.cMun, 3550308);
    // A place's address keeps no country when none is written.
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_TRUE(nfe.Retirada.xPais.isEmpty());
    EXPECT_EQ(Q(nfe.Entrega.CNPJCPF), "98765432100");
    // This 1058 comes from the document, as the pick-up place above shows that such an address
    // gets no default.
    EXPECT_EQ(nfe.Entrega.cPais, 1058);
    EXPECT_EQ(Q(nfe.Entrega.Email), "e@x.com");

    // The entries keep the order of the document, and a CNPJ and a CPF both end up in CNPJCPF.
    ASSERT_EQ(nfe.autXML.Count(), 2);
    EXPECT_EQ(Q(nfe.autXML[0].CNPJCPF), "11222333000181");
    EXPECT_EQ(Q(nfe.autXML[1].CNPJCPF), "12345678909");
}

// nfeProc around the document (with a versao of its own before infNFe's,
// and the attributes of infNFe in the other order) fills the model alike.
TEST(TNFeR, AuthorisedDocumentReadsLikeTheBareOne)
{
    const QString corpo = kIde4 + kEmit;
    TNFe bare, autorizado;
    LerDocumento(bare, Documento(corpo));
    QString nfe = Documento(corpo);
    // Swaps the two attributes in the finished text. The replacement does nothing if Documento
    // writes them in another form, so this string has to follow that helper.
    nfe.replace(u"Id=\""_s + kId + u"\" versao=\"4.00\""_s, u"versao=\"4.00\" Id=\""_s + kId + u"\""_s);
    QString proc = Autorizado(nfe, u"<protNFe versao=\"4.00\"><infProt><nProt>135240000000001</nProt></infProt></protNFe>"_s);
    // Gives the envelope a version different from the document's. A reader that took the first
    // versao in the text would get 3.10 and fail the check for 4.0 below.
    proc.replace(u"<nfeProc versao=\"4.00\""_s, u"<nfeProc versao=\"3.10\""_s);
    LerDocumento(autorizado, proc);

    EXPECT_EQ(Q(autorizado.infNFe.ID), Q(bare.infNFe.ID));
    EXPECT_EQ(autorizado.infNFe.Versao, 4.0);
    EXPECT_EQ(autorizado.Ide.nNF, bare.Ide.nNF);
    EXPECT_EQ(autorizado.Ide.dEmi, bare.Ide.dEmi);
    // This field is read for 4.00 but not for 3.10, so it also shows which version the reader went
    // by.
    EXPECT_EQ(autorizado.Ide.indIntermed, bare.Ide.indIntermed);
    EXPECT_EQ(Q(autorizado.Emit.EnderEmit.xMun), Q(bare.Emit.EnderEmit.xMun));
    EXPECT_TRUE(bare.procNFe.nProt.isEmpty());
    EXPECT_EQ(Q(autorizado.procNFe.nProt), "135240000000001");
}

// The version on infNFe chooses which fields are read.
TEST(TNFeR, VersionGatesOfIdentificationAndRecipient)
{
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    // The old and the new date tags are both present with different values, so the version alone
    // decides which of them reaches the model.
    const QString ide =
        u"<ide><dEmi>2010-05-04</dEmi><dSaiEnt>2010-05-05</dSaiEnt><hSaiEnt>13:14:15</hSaiEnt>"
        "<dhEmi>2024-03-15T10:30:00-03:00</dhEmi><dhSaiEnt>2024-03-16T08:00:00-03:00</dhSaiEnt>"
        "<idDest>3</idDest><indFinal>1</indFinal><indPres>2</indPres><indIntermed>1</indIntermed></ide>"
        "<dest><CNPJ>11222333000181</CNPJ><idEstrangeiro>X1</idEstrangeiro><indIEDest>2</indIEDest><IM>77</IM></dest>"_s;
    // gate3 marks the versions that read the fields available from 3.10 on, gate4 those that also
    // read the field of 4.00.
    struct Caso {
        const char *versao;
        TDateTime dEmi, dSaiEnt, hSaiEnt;
        bool gate3, gate4;
    };
    // A moment that does not occur in the document. Finding it again in hSaiEnt after the reading
    // means that the field was left alone.
    const TDateTime marca = DataHora(2001, 1, 1);
    // Below 3.10 the dates come without a time and the time of leaving stands in its own field.
    // From 3.10 on, dSaiEnt holds both and hSaiEnt is not touched.
    const Caso casos[] = {
        {"2.00", DataHora(2010, 5, 4), DataHora(2010, 5, 5), EncodeTime(13, 14, 15, 0), false, false},
        {"1.10", DataHora(2010, 5, 4), DataHora(2010, 5, 5), EncodeTime(13, 14, 15, 0), false, false},
        {"3.10", DataHora(2024, 3, 15, 10, 30), DataHora(2024, 3, 16, 8, 0), marca, true, false},
        {"4.00", DataHora(2024, 3, 15, 10, 30), DataHora(2024, 3, 16, 8, 0), marca, true, true},
    };
    for (const Caso &c : casos) {
        TNFe nfe;
        // Values set beforehand tell a field that is skipped from one that is reset to its
        // default. Below 3.10 indPres and IM must come out as they went in.
        nfe.Ide.hSaiEnt = marca;
        nfe.Ide.indPres = pcOutros;
        nfe.Dest.IM = u"antes"_s;
        LerDocumento(nfe, Documento(ide, QString::fromLatin1(c.versao)));
        // Adds the version to the failures reported after this point, as the checks are the same
        // for all rows.
        SCOPED_TRACE(c.versao);
        EXPECT_EQ(nfe.Ide.dEmi, c.dEmi);
        EXPECT_EQ(nfe.Ide.dSaiEnt, c.dSaiEnt);
        EXPECT_EQ(nfe.Ide.hSaiEnt, c.hSaiEnt);
        EXPECT_EQ(nfe.Ide.idDest, c.gate3 ? doExterior : doInterna);
        EXPECT_EQ(nfe.Ide.indFinal, c.gate3 ? cfConsumidorFinal : cfNao);
        EXPECT_EQ(nfe.Ide.indPres, c.gate3 ? pcInternet : pcOutros);
        // Code 1 is in the document in all cases, but 3.10 still ends with the default because
        // this field waits for 4.00.
        EXPECT_EQ(nfe.Ide.indIntermed, c.gate4 ? iiOperacaoComIntermediador : iiSemOperacao);
        EXPECT_EQ(Q(nfe.Dest.idEstrangeiro), c.gate3 ? "X1" : "");
        EXPECT_EQ(nfe.Dest.indIEDest, c.gate3 ? inIsento : inContribuinte);
        EXPECT_EQ(Q(nfe.Dest.IM), c.gate3 ? "77" : "antes");
    }
}

TEST(TNFeR, NumericCodeZeroOrAbsentIsStoredAsMinusTwo)
{
    // A code written as zeros and a missing tag give the same result, so after the reading the two
    // cases can no longer be told apart.
    for (const QString &ide : {u"<ide><cNF>00000000</cNF></ide>"_s, u"<ide><nNF>1</nNF></ide>"_s}) {
        TNFe nfe;
        LerDocumento(nfe, Documento(ide));
        EXPECT_EQ(nfe.Ide.cNF, -2) << Q(ide);
    }
}

// An NFC-e without dest leaves the recipient as the model had it and marks
// it a non-contributor.
TEST(TNFeR, AbsentRecipientKeepsTheModelsAndIsNotAContributor)
{
    TNFe nova;
    LerDocumento(nova, Documento(kIde4 + kEmit));
    EXPECT_TRUE(nova.Dest.CNPJCPF.isEmpty());
    // The document has no recipient, so this country is the one a new model starts with.
    EXPECT_EQ(nova.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nova.Dest.indIEDest, inNaoContribuinte);

    TNFe usada;
    usada.Dest.xNome = u"CLIENTE ANTERIOR"_s;
    // Set to the opposite of the expected result, so that the check below proves the reader
    // overwrites this field even though it keeps the name.
    usada.Dest.indIEDest = inContribuinte;
    LerDocumento(usada, Documento(kIde4));
    EXPECT_EQ(Q(usada.Dest.xNome), "CLIENTE ANTERIOR");
    EXPECT_EQ(usada.Dest.indIEDest, inNaoContribuinte);
}

// Every field of a reference is searched in the whole NFref group.
TEST(TNFeR, ReferencedDocuments)
{
    // The document's own mod, serie and nNF stand before references that repeat these tags, and
    // tpImp stands after them. The reader must return 900 and not 321, and must still find what
    // follows the last reference.
    const QString ide =
        u"<ide><cUF>35</cUF><mod>55</mod><serie>7</serie><nNF>900</nNF>"
        "<NFref><refNFe>35240311222333000181550010000000011000000017</refNFe></NFref>"
        "<NFref><refNF><cUF>41</cUF><AAMM>2403</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod><serie>2</serie>"
        "<nNF>321</nNF></refNF></NFref>"
        "<NFref><refNFP><cUF>43</cUF><AAMM>2312</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod>"
        "<serie>0</serie><nNF>55</nNF></refNFP></NFref>"
        "<NFref><refCTe>35240311222333000181570010000000011000000019</refCTe></NFref>"
        "<NFref><refECF><mod>2D</mod><nECF>003</nECF><nCOO>004567</nCOO></refECF></NFref>"
        "<tpImp>1</tpImp></ide>"_s;
    TNFe nfe;
    LerDocumento(nfe, Documento(ide));
    EXPECT_EQ(nfe.Ide.modelo, 55);
    EXPECT_EQ(nfe.Ide.nNF, 900);
    EXPECT_EQ(nfe.Ide.tpImp, tiRetrato);
    ASSERT_EQ(nfe.Ide.NFref.Count(), 5);

    // A reference by key fills refNFe and leaves the other kinds at their empty values, which is
    // how a caller can tell what kind of reference it has.
    const TNFrefCollectionItem &chave = nfe.Ide.NFref[0];
    EXPECT_EQ(Q(chave.refNFe), "35240311222333000181550010000000011000000017");
    EXPECT_TRUE(chave.refCTe.isEmpty());
    EXPECT_TRUE(chave.RefECF.nECF.isEmpty());
    EXPECT_TRUE(chave.RefECF.nCOO.isEmpty());
    EXPECT_EQ(chave.RefECF.modelo, ECFModRefVazio);
    EXPECT_EQ(chave.RefNF.nNF, 0);
    EXPECT_TRUE(chave.RefNFP.modelo.isEmpty());

    const TNFrefCollectionItem &nf = nfe.Ide.NFref[1];
    EXPECT_EQ(nf.RefNF.cUF, 41);
    EXPECT_EQ(Q(nf.RefNF.AAMM), "2403");
    EXPECT_EQ(Q(nf.RefNF.CNPJ), "11222333000181");
    // A number here, so 01 becomes 1.
    EXPECT_EQ(nf.RefNF.modelo, 1);
    EXPECT_EQ(nf.RefNF.serie, 2);
    EXPECT_EQ(nf.RefNF.nNF, 321);
    // Its mod also reaches the coupon, as the table's value for not found.
    EXPECT_EQ(nf.RefECF.modelo, ECFModRefVazio);
    // The number 321 of this invoice must not appear in the producer's invoice, although both
    // groups use the tag nNF.
    EXPECT_EQ(nf.RefNFP.nNF, 0);

    const TNFrefCollectionItem &nfp = nfe.Ide.NFref[2];
    EXPECT_EQ(nfp.RefNFP.cUF, 43);
    EXPECT_EQ(Q(nfp.RefNFP.CNPJCPF), "12345678909");
    EXPECT_EQ(Q(nfp.RefNFP.IE), "ISENTO");
    // A text field, yet the zero of 04 is dropped, so comparisons with this field have to use the
    // short form.
    EXPECT_EQ(Q(nfp.RefNFP.modelo), "4");
    EXPECT_EQ(nfp.RefNFP.nNF, 55);

    EXPECT_EQ(Q(nfe.Ide.NFref[3].refCTe), "35240311222333000181570010000000011000000019");

    const TNFrefCollectionItem &ecf = nfe.Ide.NFref[4];
    EXPECT_EQ(ecf.RefECF.modelo, ECFModRef2D);
    // Kept as text, with the leading zeros.
    EXPECT_EQ(Q(ecf.RefECF.nECF), "003");
    EXPECT_EQ(Q(ecf.RefECF.nCOO), "004567");
}

TEST(TNFeR, AvulsaGroup)
{
    // The group has a dEmi of its own, a day before the document's date, so a value taken from the
    // wrong group would show. Both dates are written without a time and come back as midnight.
    const QString avulsa =
        u"<avulsa><CNPJ>11222333000181</CNPJ><xOrgao>SEFAZ</xOrgao><matr>12</matr><xAgente>ANA</xAgente>"
        "<fone>1133</fone><UF>SP</UF><nDAR>77</nDAR><dEmi>2024-03-14</dEmi><vDAR>12.345</vDAR>"
        "<repEmi>REP</repEmi><dPag>2024-03-13</dPag></avulsa>"_s;
    TNFe nfe;
    LerDocumento(nfe, Documento(kIde4 + kEmit + avulsa));
    EXPECT_EQ(Q(nfe.Avulsa.xOrgao), "SEFAZ");
    EXPECT_EQ(Q(nfe.Avulsa.nDAR), "77");
    EXPECT_EQ(nfe.Avulsa.dEmi, DataHora(2024, 3, 14));
    // Raw counts ten-thousandths, so 12.345 is 123450 and the third decimal is kept.
    EXPECT_EQ(nfe.Avulsa.vDAR.Raw(), 123450);
    EXPECT_EQ(Q(nfe.Avulsa.repEmi), "REP");
    EXPECT_EQ(nfe.Avulsa.dPag, DataHora(2024, 3, 13));
}

// Turns the outcome into text that one comparison can check. A call that raises nothing returns a
// text no case expects, so a missing exception fails the test too.
std::string Mensagem(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "no exception";
}

// Only a missing Id or version, and malformed dates, raise.
TEST(TNFeR, MissingIdOrVersionRaiseTheirMessages)
{
    const QString ide = u"<ide><nNF>5</nNF></ide>"_s;
    // The field id is what the model's ID must hold after the failure. It shows that the Id is
    // stored before the version is looked at.
    struct Caso {
        QString xml;
        const char *mensagem;
        const char *id;
    };
    // An Id made up of the prefix alone is stored but still counts as missing. A version that is
    // absent, empty or not a number gives one and the same message.
    const Caso casos[] = {
        {u"<NFe><infNFe versao=\"4.00\">"_s + ide + u"</infNFe></NFe>"_s, "Não encontrei o atributo: Id", ""},
        {u"<NFe><infNFe Id=\"NFe\" versao=\"4.00\">"_s + ide + u"</infNFe></NFe>"_s, "Não encontrei o atributo: Id",
         "NFe"},
        {u"<NFe><infNFe Id=\"NFe123\">"_s + ide + u"</infNFe></NFe>"_s, "Não encontrei o atributo: versao", "NFe123"},
        {u"<NFe><infNFe Id=\"NFe123\" versao=\"x\">"_s + ide + u"</infNFe></NFe>"_s,
         "Não encontrei o atributo: versao", "NFe123"},
        {u"<NFe><infNFe Id=\"NFe123\" versao=\"\">"_s + ide + u"</infNFe></NFe>"_s,
         "Não encontrei o atributo: versao", "NFe123"},
    };
    for (const Caso &c : casos) {
        TNFe nfe;
        // Set beforehand so that the check below can show that a failed reading leaves the version
        // as it was.
        nfe.infNFe.Versao = 3.1;
        TNFeR r(nfe);
        r.Leitor.Arquivo = c.xml;
        EXPECT_EQ(Mensagem([&] { r.LerXml(); }), c.mensagem) << Q(c.xml);
        EXPECT_EQ(Q(nfe.infNFe.ID), c.id);
        EXPECT_EQ(nfe.infNFe.Versao, 3.1);
        EXPECT_EQ(nfe.Ide.nNF, 0) << "nothing else is read";
    }
}

// A malformed date ends the reading with the conversion error; the groups
// before keep their values.
TEST(TNFeR, MalformedDatesRaiseTheConversionError)
{
    struct Caso {
        QString corpo;
        const char *versao;
        const char *mensagem;
    };
    // The message tells how far the conversion got. Text such as 0X fails as an integer, while
    // month 13, hour 25 and 30 February are integers that fail when the date or time is put
    // together. The rows with dEmi and hSaiEnt use 2.00 because later versions do not read those
    // tags. The last row fails in avulsa, which is read before dest.
    const Caso casos[] = {
        {u"<ide><nNF>5</nNF><dhEmi>2024-0X-15T10:30:00</dhEmi></ide>"_s, "4.00", "'0X' is not a valid integer value"},
        {u"<ide><nNF>5</nNF><dhEmi>2024-13-15T10:30:00</dhEmi></ide>"_s, "4.00", "Invalid argument to date encode"},
        {u"<ide><nNF>5</nNF><dhCont>2024-03-15T25:00:00</dhCont></ide>"_s, "4.00", "Invalid argument to time encode"},
        {u"<ide><nNF>5</nNF><dEmi>2010-02-30</dEmi></ide>"_s, "2.00", "Invalid argument to date encode"},
        {u"<ide><nNF>5</nNF><hSaiEnt>1O:00:00</hSaiEnt></ide>"_s, "2.00", "'1O' is not a valid integer value"},
        {u"<ide><nNF>5</nNF></ide><emit><xNome>E</xNome></emit><avulsa><dEmi>2024-03-1X</dEmi></avulsa>"
         "<dest><xNome>D</xNome></dest>"_s,
         "4.00", "'1X' is not a valid integer value"},
    };
    for (const Caso &c : casos) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor.Arquivo = Documento(c.corpo, QString::fromLatin1(c.versao));
        // Caught by its exact type and not through Mensagem, because the kind of exception is part
        // of what is tested; any other kind escapes and fails the test.
        try {
            r.LerXml();
            ADD_FAILURE() << "no error for " << Q(c.corpo);
        } catch (const EConvertError &e) {
            EXPECT_STREQ(e.what(), c.mensagem) << Q(c.corpo);
        }
        // Nothing is rolled back: the number stands before the bad date and stays in the model. A
        // caller that catches the error is left with a partly filled document.
        EXPECT_EQ(nfe.Ide.nNF, 5);
        EXPECT_TRUE(nfe.Dest.xNome.isEmpty());
    }
}

// Single quotes, attributes in another order, blanks around values and
// namespace declarations are read like the writer's own form.
TEST(TNFeR, SingleQuotesAndBlanksAreTolerated)
{
    const QString item =
        u"<det nItem='1'><prod><cProd> 7 </cProd><vProd>\r\n 10.50 \r\n</vProd></prod></det>"
        "<det nItem='2'><prod><cProd>8</cProd></prod></det><total><ICMSTot><vNF>10.50</vNF></ICMSTot></total>"_s;
    // The Id begins with a blank inside its quotes and comes after versao, and ide declares a
    // namespace of its own. None of this may change what is read.
    const QString xml = u"<NFe xmlns='http://www.portalfiscal.inf.br/nfe'><infNFe versao='4.00' Id=' "_s + kId +
                        u"'><ide xmlns='x'><nNF> 42 </nNF></ide>"_s + kEmit + item + u"</infNFe></NFe>"_s;
    TNFe nfe;
    LerDocumento(nfe, xml);
    EXPECT_EQ(Q(nfe.infNFe.ID), Q(kId));
    EXPECT_EQ(nfe.infNFe.Versao, 4.0);
    EXPECT_EQ(nfe.Ide.nNF, 42);
    EXPECT_EQ(Q(nfe.Emit.xNome), "LOJA TESTE LTDA");
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det[0].Prod.nItem, 1);
    EXPECT_EQ(Q(nfe.Det[0].Prod.cProd), "7");
    // Line breaks and blanks around 10.50 are dropped before the conversion, which gives 105000
    // ten-thousandths.
    EXPECT_EQ(nfe.Det[0].Prod.vProd.Raw(), 105000);
    EXPECT_EQ(Q(nfe.Det[1].Prod.cProd), "8");
    EXPECT_EQ(nfe.Total.ICMSTot.vNF.Raw(), 105000);
}

// A second document read into the same model keeps the first one's values
// for every group it lacks; repeated groups are emptied and refilled.
TEST(TNFeR, SecondReadingKeepsWhatTheSecondDocumentLacks)
{
    TNFe nfe;
    LerDocumento(nfe, Documento(kIde4 + kEmit +
                                u"<entrega><xLgr>RUA E</xLgr></entrega><autXML><CPF>12345678909</CPF></autXML>"_s));
    // Reads into the same model again, this time a document with nothing but an ide that holds one
    // field.
    LerDocumento(nfe, Documento(u"<ide><nNF>77</nNF></ide>"_s));
    EXPECT_EQ(nfe.Ide.nNF, 77);
    EXPECT_EQ(nfe.Ide.cUF, 0) << "a present group sets all its fields";
    EXPECT_EQ(Q(nfe.Emit.xNome), "LOJA TESTE LTDA");
    EXPECT_EQ(Q(nfe.Entrega.xLgr), "RUA E");
    // The list goes from one entry to none although the second document has no autXML, while the
    // delivery address above survives. A caller that wants the second document's data alone needs
    // a new model.
    EXPECT_EQ(nfe.autXML.Count(), 0);
}

} // namespace
