// Timings of the libxml2 signer with the OpenSSL back-end: signing a 10-item
// NFC-e, signing a document with one large text (3 and 12 MiB: the time
// should grow as the size does), validating against the NF-e schema, and the
// RSA-2048 signature alone for comparison. Run by hand: dfe_ssl_bench [--benchmark_filter=...]
#include "dfe/dfe_ssl.h"
#include "dfe/ssl/ssl_backends.h"
#include "testing/test_certificates.h"
#include "dfe/ssl/ssl_test_documents.h"
#include "testing/test_paths.h"

#include <benchmark/benchmark.h>

namespace {

// Only the validation benchmark reads this path; the signing ones need no schema.
const QString kSchema = (vnftest::SharedDir() + "/schemas/PL_009_V4/nfe_v4.00.xsd");

// Gives the benchmarks one shared facade, built on the first call. Each benchmark calls it before
// its timed loop, so generating the certificate and loading it do not count in the results.
TDFeSSL &Facade()
{
    static TDFeSSL *ssl = [] {
        static const TestCertificados::Certificado cert = TestCertificados::Gerar();
        DFeSSLClasses::RegistrarBackendsOpenSSL();
        auto *s = new TDFeSSL;
        s->SetSSLCryptLib(cryOpenSSL);
        s->SetSSLXmlSignLib(xsLibXml2);
        s->SetDadosPFX(cert.pfx);
        s->SetSenha(cert.senha);
        s->CarregarCertificado();
        return s;
    }();
    return *ssl;
}

void BM_AssinarNFCe10Itens(benchmark::State &state)
{
    TDFeSSL &ssl = Facade();
    const QByteArray nfce = TestDocumentos::NFe(65, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(ssl.Assinar(nfce, QStringLiteral("NFe"), QStringLiteral("infNFe")));
    state.SetLabel(std::to_string(nfce.size()) + " bytes");
}
BENCHMARK(BM_AssinarNFCe10Itens)->Unit(benchmark::kMillisecond);

void BM_AssinarTextoGrande(benchmark::State &state)
{
    TDFeSSL &ssl = Facade();
    // The argument is in MiB: 3 gives 3,145,728 characters and 12 gives 12,582,912. The text is
    // built once, outside the timed loop.
    const QByteArray texto(state.range(0) * 1024 * 1024, 'a');
    const QByteArray doc = "<NFe><infNFe Id=\"NFe1\"><infAdic>" + texto + "</infAdic></infNFe></NFe>";
    for (auto _ : state)
        benchmark::DoNotOptimize(ssl.Assinar(doc, QStringLiteral("NFe"), QStringLiteral("infNFe")));
    state.SetLabel(std::to_string(state.range(0)) + " MiB");
}
BENCHMARK(BM_AssinarTextoGrande)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_ValidarNFCe10Itens(benchmark::State &state)
{
    TDFeSSL &ssl = Facade();
    // Signed once here, so that the loop below times validation alone.
    const QByteArray signedNFCe =
        ssl.Assinar(TestDocumentos::NFe(65, 10), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString msg;
    // One validation runs first because a rejected document would time the error path. On failure
    // the benchmark is reported as skipped, with the validator's message, and the loop is never
    // entered.
    if (!ssl.Validar(signedNFCe, kSchema, msg)) {
        state.SkipWithError(msg.toStdString().c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ssl.Validar(signedNFCe, kSchema, msg));
}
BENCHMARK(BM_ValidarNFCe10Itens)->Unit(benchmark::kMillisecond);

void BM_RSA2048(benchmark::State &state)
{
    TDFeSSL &ssl = Facade();
    // A fixed block of 600 bytes stands for the data to sign. With the last argument true,
    // CalcHash signs the SHA-1 digest, so the time covers hashing these bytes as well as the RSA
    // operation.
    const QByteArray signedInfo(600, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(ssl.CalcHash(signedInfo, dgstSHA1, outBinary, true));
}
BENCHMARK(BM_RSA2048)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
