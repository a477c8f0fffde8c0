// The counter's path of a 10-item NFC-e, each step timed on its own so that
// a change that slows one shows: building the model and writing it, signing
// the written bytes, validating the signed document and the whole path
// (build, write, sign, QR Code, validate), each for a Simples Nacional sale
// (CRT 1) and for a regular issuer's (CRT 3) without and with the IBS/CBS
// groups (the arguments crt and ibscbs; the groups computed and written by
// the builder, as at the counter); the QR Code text, reading a 100-item
// authorised NF-e back into a model, and the floors: one RSA-2048 signature
// of the same certificate, and the same document validated by libxml2 alone
// (parsed into a tree, then validated against the schema compiled once).
// With VNF_BENCH_OUT set, the QR Code text, the signed NFC-e and the NF-e
// written again from the model read are kept there. Run by hand, pinned to
// one core:
//
//   taskset -c 2 build/src/issuing/nfce_path_benchmark --benchmark_repetitions=5
//
// The schemas are the documents' package the program validates against.
#include "issuing/builder/ibscbs_document.h"
#include "issuing/builder/nfce_document.h"
#include "issuing/builder/nfce_sale.h"

#include "data/record_codes.h"
#include "dfe/dfe_ssl.h"
#include "dfe/schema_packages.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/notas_fiscais.h"
#include "fiscal/util/fis_util_encoding.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_ibscbs_fixtures_test_support.h"
#include "testing/bench_documents.h"
#include "testing/test_certificates.h"
#include "testing/test_paths.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

using namespace pcnConversao;

namespace {

QString Esquemas() { return vnftest::SharedDir() + QStringLiteral("/schemas/") + QString::fromUtf16(SchemaPackages::kDocumentos); }

// The NF-e component as the counter has it: OpenSSL, a test certificate of
// the fixtures' issuer, the official schemas, São Paulo, a CSC; nothing stored.
TFisNFe &Componente()
{
    static TFisNFe *fis = [] {
        static const TestCertificados::Certificado cert = TestCertificados::Gerar();
        auto *f = new TFisNFe(nullptr);
        TConfiguracoesNFe &c = f->Configuracoes();
        c.Geral().SetSSLLib(libOpenSSL);
        c.Certificados().SetDadosPFX(cert.pfx);
        c.Certificados().SetSenha(cert.senha);
        c.Arquivos().SetPathSchemas(Esquemas());
        c.Arquivos().Salvar = false;
        c.WebServices().SetUF(QStringLiteral("SP"));
        c.Geral().SetIdCSC(QStringLiteral("1"));
        c.Geral().SetCSC(QStringLiteral("CSC-DE-TESTE-0001"));
        return f;
    }();
    return *fis;
}

// The sale and the context of the builder's IBS/CBS computation for the
// document's items: a regular issuer on the document's date, each product
// registered without its own classification (the settings' default).
struct TVendaIbsCbs {
    TVendaNFCe venda;
    TContextoNFCe ctx;
};

const TVendaIbsCbs &VendaIbsCbs(const TNFe &nfe)
{
    static const TVendaIbsCbs v = [&] {
        TVendaIbsCbs r;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            TItemVendaNFCe &it = r.venda.itens.emplace_back();
            it.SEQ = i + 1;
            it.COD_PROD = nfe.Det[i].Prod.cProd;
            r.venda.produtos.insert(CodigoProduto(it.COD_PROD), TProdutoCadastro{});
        }
        r.ctx.emitente.CRT = QStringLiteral("3");
        r.ctx.numero.modelo = 65;
        r.ctx.agora = nfe.Ide.dEmi;
        return r;
    }();
    return v;
}

// A new document of the list filled by the fixture, as the counter leaves
// it: never signed, no QR Code yet. An NFC-e of CRT 3 carries the IBS/CBS
// groups the builder computes when `ibscbs`; of CRT 1, never.
NotaFiscal &Nova(int modelo, int itens, int crt = 1, bool ibscbs = false)
{
    TFisNFe &fis = Componente();
    fis.Configuracoes().Geral().SetModeloDF(modelo == 65 ? moNFCe : moNFe);
    TNotasFiscais &notas = *fis.NotasFiscais();
    notas.Clear();
    NotaFiscal &nf = notas.Add();
    TNFe &nfe = nf.NFe();
    if (modelo == 65 && crt == 3)
        NFeFixtures::NFCeItensRegimeNormal(nfe, itens);
    else if (modelo == 65)
        NFeFixtures::NFCeItens(nfe, itens);
    else
        NFeFixtures::NFeItens(nfe, itens);
    if (crt == 3 && ibscbs) {
        const TVendaIbsCbs &v = VendaIbsCbs(nfe);
        MontaIbsCbsNFCe(v.venda, v.ctx, nfe);
    }
    nfe.signature = pcnSignature::TSignature();
    nfe.infNFeSupl.qrCode.clear();
    nfe.infNFeSupl.urlChave.clear();
    return nf;
}

void BM_ConstruirGerarNFCe10Itens(benchmark::State &state)
{
    Componente(); // makes the test key outside the timed loop
    const int crt = int(state.range(0));
    const bool ibscbs = state.range(1) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Nova(65, 10, crt, ibscbs).GerarXML().size());
    if (ibscbs != Nova(65, 10, crt, ibscbs).GerarXML().contains(QStringLiteral("<IBSCBSTot>")))
        state.SkipWithError("the sale's IBS/CBS groups are not as asked");
}
// A Simples Nacional sale, and a regular issuer's without and with the IBS/CBS groups.
void Vendas(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"crt", "ibscbs"})->Args({1, 0})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ConstruirGerarNFCe10Itens)->Apply(Vendas);

void BM_AssinarNFCe10Itens(benchmark::State &state)
{
    Nova(65, 10).Assinar(); // loads the certificate
    const QByteArray xml = Nova(65, 10, int(state.range(0)), state.range(1) != 0).GerarXML().toLatin1();
    TDFeSSL &ssl = Componente().SSL();
    for (auto _ : state)
        benchmark::DoNotOptimize(ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
}
BENCHMARK(BM_AssinarNFCe10Itens)->Apply(Vendas);

void BM_QRCodeNFCe(benchmark::State &state)
{
    NotaFiscal &nf = Nova(65, 10);
    nf.Assinar();
    TFisNFe &fis = Componente();
    const TNFe &nfe = nf.NFe();
    const QString chave = nf.NumID();
    const auto qrCode = [&] {
        return fis.GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, chave, QString(), nfe.Ide.dEmi, nfe.Total.ICMSTot.vNF,
                                nfe.Total.ICMSTot.vICMS, nfe.signature.DigestValue, nfe.infNFe.GetVersao());
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(qrCode());
    vnftest::KeepBenchDocument(QStringLiteral("qrcode.txt"), qrCode().toUtf8());
}
BENCHMARK(BM_QRCodeNFCe)->Unit(benchmark::kMicrosecond);

void BM_ValidarNFCe10Itens(benchmark::State &state)
{
    NotaFiscal &nf = Nova(65, 10, int(state.range(0)), state.range(1) != 0);
    nf.Assinar();
    for (auto _ : state)
        nf.Validar();
}
BENCHMARK(BM_ValidarNFCe10Itens)->Apply(Vendas);

void Calar(void *, xmlErrorPtr) {}

void BM_ValidarLibXml2Simples(benchmark::State &state)
{
    NotaFiscal &nf = Nova(65, 10);
    nf.Assinar();
    const QString &xml = nf.XMLAssinado();
    const QByteArray nfe = FisUtil::BytesOfByteText(xml.mid(xml.indexOf(QLatin1String("<NFe "))));
    const QByteArray xsd = QFile::encodeName(Esquemas() + QStringLiteral("/nfe_v4.00.xsd"));
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsd.constData());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    int rc = 0;
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(nfe.constData(), int(nfe.size()), nullptr, nullptr, XML_PARSE_NONET);
        xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(valid, Calar, nullptr);
        rc |= xmlSchemaValidateDoc(valid, doc);
        xmlSchemaFreeValidCtxt(valid);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(schema);
    if (rc != 0)
        state.SkipWithError("the signed document is not valid");
}
BENCHMARK(BM_ValidarLibXml2Simples)->Unit(benchmark::kMicrosecond);

void BM_CaminhoCompletoNFCe10Itens(benchmark::State &state)
{
    Componente(); // makes the test key outside the timed loop
    const int crt = int(state.range(0));
    const bool ibscbs = state.range(1) != 0;
    for (auto _ : state) {
        NotaFiscal &nf = Nova(65, 10, crt, ibscbs);
        nf.Assinar();
        nf.Validar();
        benchmark::DoNotOptimize(nf.XMLAssinado().size());
    }
    const QString nome = ibscbs ? QStringLiteral("nfce_ibscbs_assinada.xml")
                         : crt == 3 ? QStringLiteral("nfce_crt3_assinada.xml")
                                    : QStringLiteral("nfce_assinada.xml");
    vnftest::KeepBenchDocument(nome, Componente().NotasFiscais()->Items(0).XMLAssinado().toUtf8());
}
BENCHMARK(BM_CaminhoCompletoNFCe10Itens)->Apply(Vendas);

void BM_LerNFeAutorizada100Itens(benchmark::State &state)
{
    NotaFiscal &origem = Nova(55, 100);
    origem.Assinar();
    TProcNFe &prot = origem.NFe().procNFe;
    prot.tpAmb = taHomologacao;
    prot.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    prot.chNFe = origem.NumID();
    prot.dhRecbto = NFeFixtures::DataEmissao();
    prot.nProt = QStringLiteral("135240000000001");
    prot.digVal = origem.NFe().signature.DigestValue;
    prot.cStat = 100;
    prot.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    const QString autorizada = origem.GerarXML();

    TNotasFiscais &notas = *Componente().NotasFiscais();
    int lidos = 0;
    for (auto _ : state) {
        notas.Clear();
        NotaFiscal &nf = notas.Add();
        nf.LerXML(autorizada);
        lidos = nf.NFe().Det.Count();
        benchmark::DoNotOptimize(lidos);
    }
    vnftest::KeepBenchDocument(QStringLiteral("nfe_autorizada_lida.xml"), notas.Items(0).GerarXML().toUtf8());
    if (lidos != 100 || !autorizada.contains(QStringLiteral("<nfeProc")))
        state.SkipWithError("the authorised document was not read back");
    state.counters["bytes"] = double(autorizada.size());
}
BENCHMARK(BM_LerNFeAutorizada100Itens)->Unit(benchmark::kMicrosecond);

void BM_RSA2048(benchmark::State &state)
{
    Nova(65, 10).Assinar(); // loads the certificate
    TDFeSSL &ssl = Componente().SSL();
    const QByteArray signedInfo(600, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(ssl.CalcHash(signedInfo, dgstSHA1, outBinary, true));
}
BENCHMARK(BM_RSA2048)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
