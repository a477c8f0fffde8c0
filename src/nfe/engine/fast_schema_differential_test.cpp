// The fast schema validator (dfe/xsd) held against libxml2, its judge,
// on the signed NF-e and NFC-e of the fixtures (both tax regimes, every
// ICMS situation, vehicles, fuel, carrier, instalments...) and on a few
// thousand mutants of them made with a fixed seed: whatever the fast form
// accepts, libxml2 accepts too; and it accepts every unmutated document.
#include "dfe/dfe_ssl.h"
#include "dfe/ssl/schema_validator_libxml2.h"
#include "dfe/xsd/xsd_validator.h"
#include "fiscal/util/fis_util_encoding.h"
#include "nfe/engine/engine_test_support.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_writer_items_test_support.h"
#include "testing/test_certificates.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEsquema = EngineTest::Schema(u"nfe_v4.00.xsd"_s);

// One signed document and the name by which SCOPED_TRACE points to it in a failure.
struct TDocumento {
    std::string nome;
    QByteArray xml; // as NotaFiscal::Validar hands it over
};

// The documents signed by the NF-e component, as the counter signs them.
std::vector<TDocumento> Documentos()
{
    const TestCertificados::Certificado cert = TestCertificados::Gerar();
    TFisNFe fis(nullptr);
    TConfiguracoesNFe &conf = fis.Configuracoes();
    conf.Geral().SetSSLLib(libOpenSSL);
    conf.Geral().SetIdCSC(u"1"_s);
    conf.Geral().SetCSC(u"CSC-DE-TESTE-0001"_s);
    conf.Certificados().SetDadosPFX(cert.pfx);
    conf.Certificados().SetSenha(cert.senha);
    conf.WebServices().SetUF(u"SP"_s);
    conf.Arquivos().Salvar = false;

    std::vector<TDocumento> docs;
    // Signs one document with the shared component: the list is emptied and refilled for each
    // call, so one document never carries over into the next. The result is copied into docs
    // before the list is used again.
    auto assinar = [&](const std::string &nome, const std::function<void(TNFe &)> &preencher) {
        TNotasFiscais &notas = *fis.NotasFiscais();
        notas.Clear();
        NotaFiscal &nf = notas.Add();
        preencher(nf.NFe());
        // Must come after preencher, since the model is read from the document it has just filled;
        // 65 selects NFC-e and any other number NF-e.
        conf.Geral().SetModeloDF(nf.NFe().Ide.modelo == 65 ? moNFCe : moNFe);
        // Signature and QR Code data that a filler may bring are emptied first, so that what ends
        // in the XML comes from this signing.
        nf.NFe().signature = pcnSignature::TSignature();
        nf.NFe().infNFeSupl.qrCode.clear();
        nf.NFe().infNFeSupl.urlChave.clear();
        nf.Assinar();
        // Keeps the declaration up to its "?>" and continues straight at "<NFe ", dropping
        // whatever the text has between the two. The space in the search keeps a longer tag name
        // that merely starts with NFe from matching.
        const QByteArray bytes = FisUtil::BytesOfByteText(nf.XMLAssinado());
        docs.push_back({nome, bytes.left(bytes.indexOf("?>") + 2) + bytes.mid(bytes.indexOf("<NFe "))});
    };
    assinar("NFC-e of 10 items", [](TNFe &n) { NFeFixtures::NFCeItens(n, 10); });
    assinar("NFC-e paid in cash and by card", NFeFixtures::NFCeDinheiroCartao);
    assinar("NF-e with carrier, instalments, reader", NFeFixtures::NFeCompleta);
    for (TpcnCSTIcms cst : {cst00, cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60, cst70, cst90})
        assinar("NF-e of CST " + std::to_string(cst), [cst](TNFe &n) {
            NFeItensTeste::DocumentoDeUmItem(n, [cst](TNFe &, TDetCollectionItem &item) {
                NFeFixtures::ImpostosNormal(item);
                item.Imposto.ICMS.CST = cst;
                NFeItensTeste::ST(item.Imposto.ICMS);
                // Two of the CST documents also carry the vehicle and the fuel groups, so these
                // are covered without documents of their own.
                if (cst == cst00) {
                    TveicProd &veic = item.Prod.veicProd;
                    NFeFixtures::Veiculo(veic);
                    veic.tpOP = toVendaConcessionaria;
                    veic.cCor = u"001"_s;
                    veic.xCor = u"PRATA"_s;
                    veic.pot = u"116"_s;
                } else if (cst == cst10)
                    NFeFixtures::Combustivel(item.Prod.comb);
            });
        });
    // Counts through the enumeration as integers, which relies on each number between the two ends
    // being a valid CSOSN.
    for (int csosn = csosn101; csosn <= csosn900; ++csosn)
        assinar("NFC-e of CSOSN " + std::to_string(csosn), [csosn](TNFe &n) {
            NFeItensTeste::DocumentoDeUmItem(
                n,
                [csosn](TNFe &, TDetCollectionItem &item) {
                    NFeFixtures::ImpostosSimples(item);
                    item.Imposto.ICMS.CSOSN = TpcnCSOSNIcms(csosn);
                },
                65);
        });
    return docs;
}

// The judge's verdict alone; the message is dropped because the test compares only yes and no.
bool LibXml2Aceita(const QByteArray &xml)
{
    QString msg;
    return DFeLibXml2::ValidarSchemaLibXml2(xml, kEsquema, msg);
}

// An element of a document in the written form: where its tags stand.
struct TElemento {
    // All positions are byte offsets. In <a><b>1</b></a> the element b has inicio 3, fimInicio 6,
    // fechamento 7 and fim 11, so its value is the one byte from 6 up to 7.
    qsizetype inicio;    // "<"
    qsizetype fimInicio; // after the start tag's ">"
    qsizetype fechamento; // "</", or fimInicio for an empty-element tag
    qsizetype fim;       // after the end tag
    QByteArray nome;
    bool folha = true;
};

// Finds the elements by scanning for "<" with a stack of the open ones, and returns them in
// document order, so the root is at index 0. It is no general XML reader: it relies on values and
// attributes holding no bare "<" or ">", as in the written form.
std::vector<TElemento> Elementos(const QByteArray &xml)
{
    std::vector<TElemento> todos;
    std::vector<std::size_t> abertos;
    for (qsizetype p = xml.indexOf('<'); p >= 0; p = xml.indexOf('<', p + 1)) {
        const qsizetype gt = xml.indexOf('>', p);
        if (gt < 0)
            break;
        // The declaration and comments are not elements and never enter the stack.
        if (xml[p + 1] == '?' || xml[p + 1] == '!')
            continue;
        if (xml[p + 1] == '/') {
            if (abertos.empty())
                break;
            todos[abertos.back()].fechamento = p;
            todos[abertos.back()].fim = gt + 1;
            abertos.pop_back();
            continue;
        }
        qsizetype n = p + 1;
        while (n < gt && xml[n] != ' ' && xml[n] != '/')
            ++n;
        // The top of the stack is the parent of the tag just met; having a child, it is no longer
        // a leaf.
        if (!abertos.empty())
            todos[abertos.back()].folha = false;
        // Both closing positions start at the end of the start tag. For an empty-element tag that
        // is final; otherwise the end tag overwrites them.
        todos.push_back(TElemento{p, gt + 1, gt + 1, gt + 1, xml.mid(p + 1, n - p - 1)});
        if (xml[gt - 1] != '/')
            abertos.push_back(todos.size() - 1);
    }
    return todos;
}

// Texts a value may be changed to.
const QByteArray kTextos[] = {"",          " ",         "1",           "1 ",        " 1",       "0.00",
                              "1.234.56",  "12.5",      "-1",          "1e5",       "99999999999999999",
                              "ABC",       "S\xC3\xA3o \xE2\x82\xAC", "a\tb",   "x&amp;y",  "&lt;",
                              "2024-03-15T10:30:00-03:00", "35",       "NFe1",      "ABCDEFGH",
                              QByteArray(300, 'A'),        "1  2",      "\xC3\xA7",  "\xE7o" /* Latin-1 */};

// The kinds of change, in the order of TMutador's cases.
const char *const kTipos[] = {"delete",           "duplicate",         "swap or move before", "move into",
                              "rename to another", "rename to none",   "another value",       "another's value",
                              "attribute value",  "new attribute",     "item number",         "comment or blanks",
                              "empty-element tag", "two changes"};

// Makes mutants of one document: each a random change of one of many kinds.
class TMutador {
public:
    // The generator belongs to the caller and must outlive the mutator. Sharing it lets the
    // sequence run on from document to document, so one more draw anywhere changes the mutants
    // that follow.
    TMutador(const QByteArray &xml, std::mt19937 &sorte) : FXml(xml), FEls(Elementos(xml)), FSorte(sorte) {}

    // The kind of the last mutant, an index of kTipos.
    int tipo = 0;

    // Each call starts again from FXml, so changes do not pile up between calls. The offsets in
    // FEls fit m only until its first edit, which is why the cases below order their edits with
    // care. Some draws give the document back unchanged, and it still counts under the kind drawn.
    QByteArray Mutante()
    {
        QByteArray m = FXml;
        // With the root alone there is nothing to choose, and the range from 1 to size - 1 would
        // be upside down.
        if (FEls.size() < 2)
            return m;
        const TElemento &e = FEls[Sorteio(1, FEls.size() - 1)]; // never the root
        // May be the same element as e, or lie inside or around it; the cases that move text check
        // for this.
        const TElemento &outro = FEls[Sorteio(1, FEls.size() - 1)];
        const QByteArray trecho = FXml.mid(e.inicio, e.fim - e.inicio);
        tipo = int(Sorteio(0, std::size(kTipos) - 1));
        switch (tipo) {
        case 0: // delete
            return m.remove(e.inicio, e.fim - e.inicio);
        case 1: // duplicate
            return m.insert(e.fim, trecho);
        case 2: { // swap with the next sibling, or move before another element
            // Elements are written without blanks between them, so the next sibling begins exactly
            // where e ends. A last child has an end tag there and finds none.
            const auto irmao = std::find_if(FEls.begin(), FEls.end(), [&](const TElemento &x) { return x.inicio == e.fim; });
            const TElemento &destino = irmao != FEls.end() ? *irmao : outro;
            // The place lies before e, so removing e first leaves its offset valid.
            if (destino.inicio < e.inicio)
                return m.remove(e.inicio, e.fim - e.inicio).insert(destino.inicio, trecho);
            // The place is e itself or inside it: nothing can be moved there.
            if (destino.inicio < e.fim)
                return m;
            // The place lies after e, so the copy goes in first and the offsets of e still hold:
            // <a/><b/> becomes <a/><b/><a/> and then <b/><a/>.
            return m.insert(destino.fim, trecho).remove(e.inicio, e.fim - e.inicio);
        }
        case 3: // move into another element, as its first child
            // An element cannot be moved into itself or its own descendants. When outro is an
            // empty-element tag, fimInicio is past the whole tag, so the piece lands beside it and
            // not within.
            if (outro.fimInicio > e.inicio && outro.fimInicio < e.fim)
                return m;
            if (outro.fimInicio < e.inicio)
                return m.remove(e.inicio, e.fim - e.inicio).insert(outro.fimInicio, trecho);
            return m.insert(outro.fimInicio, trecho).remove(e.inicio, e.fim - e.inicio);
        case 4: // rename, to another element's name
            return Renomeado(m, e, outro.nome);
        case 5: // rename, to a name of no element
            return Renomeado(m, e, e.nome + "X");
        case 6: // another value
            // Only leaves change, so that no children are lost with the value. For an
            // empty-element tag the replaced range is empty and lies after the tag, so the text
            // goes into the parent instead.
            return e.folha ? m.replace(e.fimInicio, e.fechamento - e.fimInicio, Texto()) : m;
        case 7: // the value of another element
            // The bytes are copied as written, with their escapes, so they need no new escaping.
            return e.folha && outro.folha ? m.replace(e.fimInicio, e.fechamento - e.fimInicio,
                                                      FXml.mid(outro.fimInicio, outro.fechamento - outro.fimInicio))
                                          : m;
        case 8: { // another value of an attribute, or none
            // Takes the first attribute of e; a match beyond the start tag belongs to a later
            // element and means that e has none.
            const qsizetype aspas = m.indexOf("=\"", e.inicio);
            if (aspas < 0 || aspas > e.fimInicio)
                return m;
            const qsizetype fimValor = m.indexOf('"', aspas + 2);
            // One time in three the attribute goes away with the space before it: <det nItem="1">
            // becomes <det>.
            if (Sorteio(0, 2) == 0) {
                const qsizetype espaco = m.lastIndexOf(' ', aspas);
                return m.remove(espaco, fimValor + 1 - espaco);
            }
            // Otherwise it gets a listed text or, as often, its own value with a 1 added, as
            // nItem="1" to nItem="11".
            return m.replace(aspas + 2, fimValor - aspas - 2, Sorteio(0, 1) ? Texto() : m.mid(aspas + 2, fimValor - aspas - 2) + "1");
        }
        case 9: { // a new attribute
            static const QByteArray kAtributos[] = {" x=\"1\"", " Id=\"NFe1\"", " nItem=\"1\"", " versao=\"4.00\"",
                                                    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"",
                                                    " xmlns=\"http://www.portalfiscal.inf.br/nfe\"", " xmlns=\"http://x/y\""};
            // Goes in before the closing ">" or "/>", after the attributes already there. It may
            // repeat one of them, which leaves the document ill-formed.
            return m.insert(e.fimInicio - (m[e.fimInicio - 2] == '/' ? 2 : 1),
                            kAtributos[Sorteio(0, std::size(kAtributos) - 1)]);
        }
        case 10: { // an item number of another item
            // From a random point in the first half, a is the next item number and b the one after
            // it; b receives the value of a, so 3 and 4 become 3 and 3. The 7 is the length of
            // nItem=" and a document of one item stays unchanged.
            const qsizetype a = m.indexOf("nItem=\"", Sorteio(0, m.size() / 2));
            const qsizetype b = m.indexOf("nItem=\"", a + 1);
            if (a < 0 || b < 0)
                return m;
            return m.replace(b + 7, m.indexOf('"', b + 7) - b - 7, m.mid(a + 7, m.indexOf('"', a + 7) - a - 7));
        }
        case 11: // a comment, or blanks, between tags
            return m.insert(Sorteio(0, 1) ? e.inicio : e.fim, Sorteio(0, 1) ? QByteArray("<!-- c -->") : QByteArray(" \n"));
        case 12: // an empty element as an empty-element tag, and back
            // An empty-element tag has to be tested first, because its fechamento equals fimInicio
            // too. Dropping the "/>" turns <x/> into <x></x>.
            if (e.fim == e.fimInicio)
                return m.replace(e.inicio, e.fim - e.inicio, trecho.chopped(2) + "></" + e.nome + '>');
            // Replaces from the ">" of the start tag to the end of the end tag: <x></x> becomes
            // <x/>.
            return e.fechamento == e.fimInicio ? m.replace(e.fimInicio - 1, e.fim - e.fimInicio + 1, "/>") : m;
        default: { // two changes at once
            // The first change makes the offsets stale, so a new mutator reads the result afresh.
            // Either call may draw this case again and give more than two changes; tipo is set
            // after the first call because that call overwrote it.
            const QByteArray m1 = Mutante();
            tipo = int(std::size(kTipos) - 1);
            return TMutador(m1, FSorte).Mutante();
        }
        }
    }

private:
    std::size_t Sorteio(std::size_t de, std::size_t ate)
    {
        // Both ends are included, and de must not exceed ate. The standard leaves the
        // distribution's algorithm open, so the same seed may give other mutants with another
        // standard library.
        return std::uniform_int_distribution<std::size_t>(de, ate)(FSorte);
    }

    QByteArray Texto() { return kTextos[Sorteio(0, std::size(kTextos) - 1)]; }

    static QByteArray Renomeado(QByteArray m, const TElemento &e, const QByteArray &nome)
    {
        // The end tag is renamed first, since a new name of another length in the start tag would
        // shift it. An empty-element tag has only the one name.
        if (e.fim != e.fimInicio)
            m.replace(e.fechamento + 2, e.nome.size(), nome);
        return m.replace(e.inicio + 1, e.nome.size(), nome);
    }

    QByteArray FXml;
    std::vector<TElemento> FEls;
    std::mt19937 &FSorte;
};

} // namespace

// Fails when the fast form accepts a mutant that libxml2 refuses, when it refuses an untouched
// document, or when it refuses a valid mutant of a kind that it should handle itself.
TEST(FastSchemaValidator, AcceptsOnlyWhatLibXml2Accepts)
{
    ASSERT_TRUE(DFeLibXml2::TemFormaRapida(kEsquema));
    const std::shared_ptr<const DFeXsd::TSchema> schema = DFeXsd::TSchema::Compilar(kEsquema);
    ASSERT_TRUE(schema);
    std::mt19937 sorte(19);
    int mutantes = 0, validos = 0, recusadosValidos = 0;
    // One count for each kind, at the same index as its name in kTipos.
    struct TContagem {
        int validos = 0, recusados = 0;
    } porTipo[std::size(kTipos)];
    for (const TDocumento &d : Documentos()) {
        SCOPED_TRACE(d.nome);
        // Stops the test here, since mutants of a document that the judge already refuses would
        // prove little.
        ASSERT_TRUE(LibXml2Aceita(d.xml));
        EXPECT_TRUE(DFeXsd::Aceita(*schema, d.xml));
        TMutador mutador(d.xml, sorte);
        for (int i = 0; i < 150; ++i) {
            const QByteArray m = mutador.Mutante();
            const bool valido = LibXml2Aceita(m);
            const bool rapido = DFeXsd::Aceita(*schema, m);
            ++mutantes;
            validos += valido;
            recusadosValidos += valido && !rapido;
            // Read after Mutante, which sets tipo for the mutant it returns.
            porTipo[mutador.tipo].validos += valido;
            porTipo[mutador.tipo].recusados += valido && !rapido;
            if (rapido && !valido)
                ADD_FAILURE() << "accepted what libxml2 refuses:\n" << m.toStdString();
        }
    }
    RecordProperty("mutants", mutantes);
    RecordProperty("valid", validos);
    RecordProperty("validRefused", recusadosValidos);
    std::printf("%d mutants, %d valid for libxml2, %d of them refused by the fast form\n", mutantes, validos,
                recusadosValidos);
    for (std::size_t t = 0; t < std::size(kTipos); ++t) {
        std::printf("  %-20s %4d valid, %4d refused\n", kTipos[t], porTipo[t].validos, porTipo[t].recusados);
        // Only forms the walk does not take (comments, blanks between
        // elements, xmlns after other attributes) leave a valid one to libxml2.
        const std::string_view tipo = kTipos[t];
        // Compared by text, so these three must stay spelled as in kTipos; a name changed there
        // would put its kind under the strict check.
        if (tipo != "comment or blanks" && tipo != "new attribute" && tipo != "two changes") {
            EXPECT_EQ(porTipo[t].recusados, 0) << tipo;
        }
    }
    // Keeps the comparison meaningful: were nearly all mutants invalid, a form that refused too
    // much would hardly show. Of 3000 mutants, at least 751 must be valid.
    EXPECT_GT(validos, mutantes / 4);
}
