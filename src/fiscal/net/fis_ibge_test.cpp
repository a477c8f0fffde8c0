/*
 * Runs the municipality lookup against a local HTTPS server that plays the localities service,
 * with answers built from a CSV list. Each test gets its own temporary folder, fake service and
 * server; the lookups it creates share one cache file there, so a second lookup shows what the
 * first one left on disk. The server records the requested paths, and comparing that list tells
 * whether an answer came from memory, from the cache or from a download. Call ClearPaths before
 * the step to be measured, since the record otherwise keeps growing. Cache contents are checked
 * line by line against the same CSV data that fed the server.
 */
#include "fiscal/net/fis_ibge.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/net/fis_dfe_util_municipio.h"
#include "testing/https_test_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <map>

namespace {

// The texts are UTF-8 literals, so they go through QString::fromUtf8 before being compared or
// sent. The field order matters, because kEstados fills the struct by position.
struct Estado {
    int id;
    const char *sigla, *nome, *regiaoSigla, *regiaoNome;
};

// The 27 states as the IBGE states request lists them.
constexpr Estado kEstados[] = {
    {11, "RO", "Rondônia", "N", "Norte"},          {12, "AC", "Acre", "N", "Norte"},
    {13, "AM", "Amazonas", "N", "Norte"},          {14, "RR", "Roraima", "N", "Norte"},
    {15, "PA", "Pará", "N", "Norte"},              {16, "AP", "Amapá", "N", "Norte"},
    {17, "TO", "Tocantins", "N", "Norte"},         {21, "MA", "Maranhão", "NE", "Nordeste"},
    {22, "PI", "Piauí", "NE", "Nordeste"},         {23, "CE", "Ceará", "NE", "Nordeste"},
    {24, "RN", "Rio Grande do Norte", "NE", "Nordeste"}, {25, "PB", "Paraíba", "NE", "Nordeste"},
    {26, "PE", "Pernambuco", "NE", "Nordeste"},    {27, "AL", "Alagoas", "NE", "Nordeste"},
    {28, "SE", "Sergipe", "NE", "Nordeste"},       {29, "BA", "Bahia", "NE", "Nordeste"},
    {31, "MG", "Minas Gerais", "SE", "Sudeste"},   {32, "ES", "Espírito Santo", "SE", "Sudeste"},
    {33, "RJ", "Rio de Janeiro", "SE", "Sudeste"}, {35, "SP", "São Paulo", "SE", "Sudeste"},
    {41, "PR", "Paraná", "S", "Sul"},              {42, "SC", "Santa Catarina", "S", "Sul"},
    {43, "RS", "Rio Grande do Sul", "S", "Sul"},   {50, "MS", "Mato Grosso do Sul", "CO", "Centro-Oeste"},
    {51, "MT", "Mato Grosso", "CO", "Centro-Oeste"}, {52, "GO", "Goiás", "CO", "Centro-Oeste"},
    {53, "DF", "Distrito Federal", "CO", "Centro-Oeste"},
};

// A municipality the IBGE has placed in no micro-region: its state comes
// through the immediate and intermediate regions.
constexpr int kSemMicrorregiao = 5101837;

// The region id is the first digit of the state code: 35 / 10 gives 3 for the Southeast, 53 / 10
// gives 5 for the Centre-West.
QJsonObject EstadoJson(const Estado &e)
{
    return QJsonObject{{"id", e.id},
                       {"sigla", QString::fromUtf8(e.sigla)},
                       {"nome", QString::fromUtf8(e.nome)},
                       {"regiao", QJsonObject{{"id", e.id / 10}, {"sigla", e.regiaoSigla}, {"nome", e.regiaoNome}}}};
}

// Compresses in one step: the output buffer is made large enough for the worst case first, then
// cut down to what was written.
QByteArray Gzip(const QByteArray &data)
{
    z_stream z{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own, which is what Content-Encoding: gzip announces.
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound must come after deflateInit2, because the bound depends on the chosen
    // parameters and the gzip wrapper. With that much room a single deflate call with Z_FINISH
    // completes the stream.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // total_out is the real compressed length; without the cut the answer would carry the unused
    // zero bytes at the end of the buffer.
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// The IBGE localities service, answering from the IBGE municipality list:
// states and municipalities requests, São Paulo's answer gzip-compressed,
// Rio de Janeiro's in Windows-1252 without a charset.
class FakeIbge {
public:
    struct Municipio {
        int id;
        QString nome;
    };

    // Builds each JSON body once, so that Answer only has to pick one and can be const. A CSV that
    // can't be opened throws here, in the fixture's construction, before a test body could run on
    // empty data.
    FakeIbge()
    {
        QFile csv((vnftest::SharedDir() + "/data/municipios.csv"));
        if (!csv.open(QIODevice::ReadOnly))
            throw std::runtime_error("municipios.csv not readable");
        // The first line is read and dropped, so the CSV must keep a heading line or its first
        // municipality is lost.
        csv.readLine();
        while (!csv.atEnd()) {
            // trimmed() removes the line end, which would otherwise stay attached to the last
            // field and end up in a name.
            const QList<QByteArray> f = csv.readLine().trimmed().split(',');
            // The state is the first two digits of the seven-digit code: 3550308 / 100000 = 35.
            // Lines with fewer than two fields, such as a blank one, are passed over.
            if (f.size() > 1)
                porUF[f[0].toInt() / 100000].push_back({f[0].toInt(), QString::fromUtf8(f[1])});
        }
        QJsonArray estados;
        QJsonArray todos;
        for (const Estado &e : kEstados) {
            estados.append(EstadoJson(e));
            QJsonArray doEstado;
            // operator[] creates an empty list for a state without CSV rows, so jsonUF still gets
            // an entry for it, and its answer is an empty array rather than a 404.
            for (const Municipio &m : porUF[e.id]) {
                const QJsonObject j = MunicipioJson(m, e);
                doEstado.append(j);
                todos.append(j);
            }
            jsonUF[e.id] = QJsonDocument(doEstado).toJson(QJsonDocument::Compact);
        }
        jsonEstados = QJsonDocument(estados).toJson(QJsonDocument::Compact);
        jsonTodos = QJsonDocument(todos).toJson(QJsonDocument::Compact);
    }

    // Paths are compared exactly, including the closing slash of the states request and its
    // absence from the request for all municipalities. A state code that isn't in jsonUF falls
    // through to the 404.
    HttpsTestServer::Response Answer(const HttpsTestServer::Request &r) const
    {
        const std::string utf8 = "Content-Type: application/json;charset=UTF-8";
        if (r.path == "/api/v1/localidades/estados/")
            return {200, {utf8}, jsonEstados.toStdString()};
        if (r.path == "/api/v1/localidades/municipios")
            return {200, {utf8}, jsonTodos.toStdString()};
        int uf = 0;
        if (std::sscanf(r.path.c_str(), "/api/v1/localidades/estados/%d/municipios", &uf) == 1 && jsonUF.count(uf)) {
            const QByteArray &json = jsonUF.at(uf);
            if (uf == 35)
                return {200, {utf8, "Content-Encoding: gzip"}, Gzip(json).toStdString()};
            // The body and its header disagree with the UTF-8 answers on purpose: the "ó" of
            // Niterói is the single byte F3 here, which is not valid UTF-8 before an "i". The
            // lookup has to recognise that without a charset to go by.
            if (uf == 33)
                return {200, {"Content-Type: application/json"}, ToCp1252(QString::fromUtf8(json)).toStdString()};
            return {200, {utf8}, json.toStdString()};
        }
        return {404, {"Content-Type: application/json;charset=UTF-8"}, "{\"erro\":\"not found\"}"};
    }

    // Public because the tests take their expected names, counts and cache lines from it.
    std::map<int, std::vector<Municipio>> porUF;

private:
    // Places the state at the end of two separate chains, one through microrregiao and
    // mesorregiao, one through regiao-imediata and regiao-intermediaria. The region ids are made
    // up from the state code: 35 gives 3501, 35001, 3502 and 350001.
    static QJsonObject MunicipioJson(const Municipio &m, const Estado &e)
    {
        const QJsonObject uf = EstadoJson(e);
        const QJsonObject meso{{"id", e.id * 100 + 1}, {"nome", "Mesorregião"}, {"UF", uf}};
        const QJsonObject micro{{"id", e.id * 1000 + 1}, {"nome", "Microrregião"}, {"mesorregiao", meso}};
        const QJsonObject intermediaria{{"id", e.id * 100 + 2}, {"nome", "Intermediária"}, {"UF", uf}};
        const QJsonObject imediata{{"id", e.id * 10000 + 1}, {"nome", "Imediata"}, {"regiao-intermediaria", intermediaria}};
        QJsonObject j{{"id", m.id}, {"nome", m.nome}, {"regiao-imediata", imediata}};
        // A JSON null, not a missing key, stands for the absent micro-region. The lookup must then
        // take the state from the regiao-imediata chain.
        j.insert("microrregiao", m.id == kSemMicrorregiao ? QJsonValue(QJsonValue::Null) : QJsonValue(micro));
        return j;
    }

    QByteArray jsonEstados, jsonTodos;
    std::map<int, QByteArray> jsonUF;
};

const std::string kEstadosPath = "/api/v1/localidades/estados/";
const std::string kTodosPath = "/api/v1/localidades/municipios";
std::string MunicipiosPath(int uf)
{
    return "/api/v1/localidades/estados/" + std::to_string(uf) + "/municipios";
}

// An unreadable file and an empty one both give an empty array; CacheLines then reports either
// through its check of the final CR LF.
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The member order matters: the server's handler reads fake, so fake is declared before server,
// built before it and destroyed after it. dir comes first and so is removed last.
class FisIBGETest : public ::testing::Test {
protected:
    FisIBGETest() : server([this](const HttpsTestServer::Request &r) { return fake.Answer(r); })
    {
        cache = dir.filePath(QStringLiteral("FisIBGE.txt"));
    }

    // A lookup on the local server with its cache in the test folder.
    std::unique_ptr<TFisIBGE> NewLookup()
    {
        // Each call starts with empty lists and an unread cache, but with the same cache path and
        // server as the lookups before it. Two calls in one test therefore behave like two runs of
        // a program.
        auto ibge = std::make_unique<TFisIBGE>();
        ibge->SetBaseURL(QString::fromStdString(server.BaseUrl()));
        // The test server's certificate is checked against this CA file, so a lookup pointed at
        // another server needs that server's CA file as well.
        ibge->SetArquivoCA(QString::fromStdString(server.CaFile()));
        ibge->SetTimeOut(20000);
        ibge->SetCacheArquivo(cache);
        return ibge;
    }

    // The cache file's lines, read back from Windows-1252.
    QStringList CacheLines() const
    {
        const QByteArray bytes = ReadBytes(cache);
        // Checked on the raw bytes, because a UTF-8 mark or a missing last line end would be hard
        // to tell apart after decoding and splitting.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = FromCp1252(bytes).split(QStringLiteral("\r\n"));
        // The CR LF that closes the last line makes split return one empty string after it, which
        // is not a cache line.
        lines.removeLast();
        return lines;
    }

    // Checks the cache holds, for each state in turn, its line then its
    // municipality lines in code order.
    void ExpectCacheBlocks(const std::vector<int> &ufs) const
    {
        // i runs through the lines across the blocks, so a missing, extra or misplaced line shifts
        // the comparisons that follow. The codes in ufs must come from kEstados and stand in the
        // order expected in the file.
        const QStringList lines = CacheLines();
        int i = 0;
        for (int uf : ufs) {
            const Estado *e = std::find_if(std::begin(kEstados), std::end(kEstados),
                                           [&](const Estado &s) { return s.id == uf; });
            // Stops before an index past the end. ASSERT leaves just this helper; the calling test
            // is marked as failed but goes on.
            ASSERT_LT(i, lines.size());
            // The number fills %1 first; the four texts then replace %2 to %5 in a single pass.
            EXPECT_EQ(lines[i++], QStringLiteral("%1|%2|%3|%4|%5|0|0")
                                      .arg(e->id)
                                      .arg(QString::fromUtf8(e->sigla), QString::fromUtf8(e->nome),
                                           QString::fromUtf8(e->regiaoSigla), QString::fromUtf8(e->regiaoNome)));
            // Sorted as a copy, since the CSV order need not be the code order and fake can't be
            // changed from this const method.
            std::vector<FakeIbge::Municipio> ms = fake.porUF.at(uf);
            std::sort(ms.begin(), ms.end(), [](auto &a, auto &b) { return a.id < b.id; });
            for (const FakeIbge::Municipio &m : ms) {
                ASSERT_LT(i, lines.size());
                EXPECT_EQ(lines[i++], QStringLiteral("%1|%2|%3|%4|0|0").arg(m.id).arg(m.nome).arg(uf).arg(QString::fromUtf8(e->sigla)));
            }
        }
        // Fails when the file holds lines beyond the expected blocks, such as a state that was
        // listed but whose municipalities were never loaded.
        EXPECT_EQ(i, lines.size());
    }

    QTemporaryDir dir;
    QString cache;
    FakeIbge fake;
    HttpsTestServer server;
};

// Returns the message so that a test can compare it in one expression. Exceptions of other types
// pass through and fail the test, and a call that doesn't throw gives a text that matches no
// expected message.
template <class F>
QString MessageOf(F &&f)
{
    try {
        f();
    } catch (const EFisIBGEException &e) {
        return e.Message();
    }
    return QStringLiteral("<no EFisIBGEException>");
}

} // namespace

TEST_F(FisIBGETest, HeaderExample)
{
    auto ibge = NewLookup();
    ASSERT_EQ(ibge->BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"São Paulo");
    EXPECT_GT(ibge->BuscarPorNome(QStringLiteral("São"), QStringLiteral("SP")), 1);
}

// Each download adds its state's block to the cache, blocks in code order;
// São Paulo's answer came gzip-compressed, Rio's in Windows-1252.
TEST_F(FisIBGETest, CodeSearchDownloadsOnlyWhatItNeedsAndRewritesTheCache)
{
    auto ibge = NewLookup();
    ASSERT_EQ(ibge->BuscarPorCodigo(3550308), 1);
    // A reference into Cidades, whose contents the next search replaces; it is read before that
    // search.
    const TFisIBGECidade &sp = ibge->Cidades()[0];
    EXPECT_EQ(sp.CodMunicipio, 3550308);
    EXPECT_EQ(sp.Municipio, u"São Paulo");
    EXPECT_EQ(sp.CodUF, 35);
    EXPECT_EQ(sp.UF, u"SP");
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath, MunicipiosPath(35)}));
    EXPECT_EQ(ibge->ListaUFs().Count(), 27);
    ExpectCacheBlocks({35});
    // Looks at the bytes themselves: "ã" must be the single byte E3 of Windows-1252, where UTF-8
    // would have two bytes.
    EXPECT_TRUE(ReadBytes(cache).startsWith("35|SP|S\xE3o Paulo|SE|Sudeste|0|0\r\n3500105|"));

    server.ClearPaths();
    ASSERT_EQ(ibge->BuscarPorCodigo(3303302), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"Niterói");
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{MunicipiosPath(33)}));
    // Rio was downloaded second but its block stands first, so the file is rewritten in code order
    // rather than appended to.
    ExpectCacheBlocks({33, 35});

    server.ClearPaths();
    EXPECT_EQ(ibge->BuscarPorCodigo(3550309), 0); // no such municipality in a loaded state
    EXPECT_TRUE(server.Paths().empty());
}

TEST_F(FisIBGETest, NewLookupReadsTheCacheAndDownloadsOnlyTheStates)
{
    {
        auto first = NewLookup();
        first->BuscarPorCodigo(3550308);
        first->BuscarPorCodigo(3304557);
    }
    server.ClearPaths();
    auto ibge = NewLookup();
    ASSERT_EQ(ibge->BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"São Paulo");
    // The cache holds two of the 27 states, so the list of states is requested once more, while
    // São Paulo's municipalities come from the file.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath}));
    ASSERT_EQ(ibge->BuscarPorCodigo(3304557), 1);
    // The record was not cleared in between, so an unchanged list means that the second search
    // made no request.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath}));
    // A state that was not in the cache is downloaded, and joins it.
    ASSERT_EQ(ibge->BuscarPorCodigo(3106200), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"Belo Horizonte");
    ExpectCacheBlocks({31, 33, 35});
}

TEST_F(FisIBGETest, FullCacheAnswersWithTheServerStopped)
{
    {
        auto first = NewLookup();
        first->ObterCidades();
        // Loading the whole country takes one request for all municipalities, not one for each
        // state.
        EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath, kTodosPath}));
    }
    std::vector<int> all;
    for (const Estado &e : kEstados)
        all.push_back(e.id);
    std::sort(all.begin(), all.end());
    ExpectCacheBlocks(all);

    // From here a request can't be answered, so each result below has to come from the cache file.
    server.Stop();
    auto ibge = NewLookup();
    ASSERT_EQ(ibge->BuscarPorCodigo(3304557), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"Rio de Janeiro");
    ASSERT_EQ(ibge->BuscarPorNome(QStringLiteral("Bom Jesus"), QStringLiteral("RS"), true), 1);
    EXPECT_EQ(ibge->Cidades()[0].CodMunicipio, 4302303);
    // Its state was found through the immediate region when downloaded, then written to its cache
    // line; MT and 51 are read back from there.
    ASSERT_EQ(ibge->BuscarPorCodigo(kSemMicrorregiao), 1);
    EXPECT_EQ(ibge->Cidades()[0].UF, u"MT");
    EXPECT_EQ(ibge->Cidades()[0].CodUF, 51);

    // Without the cache the failure of the service reaches the caller.
    auto fresh = NewLookup();
    // A path with no file behind it, which forces a download although the full cache is still in
    // the folder.
    fresh->SetCacheArquivo(dir.filePath(QStringLiteral("other.txt")));
    EXPECT_THROW(fresh->BuscarPorCodigo(3550308), EFisHTTPException);
}

TEST_F(FisIBGETest, NameSearches)
{
    auto ibge = NewLookup();
    EXPECT_EQ(ibge->BuscarPorNome(QStringLiteral("São Paulo"), QStringLiteral("SP"), true), 1);
    EXPECT_EQ(ibge->Cidades()[0].CodMunicipio, 3550308);
    // Names are compared with case and accents by default, so this finds nothing, while the
    // abbreviation "sp" is still accepted in lower case.
    EXPECT_EQ(ibge->BuscarPorNome(QStringLiteral("sao paulo"), QStringLiteral("sp"), true), 0);
    EXPECT_EQ(ibge->BuscarPorNome(QStringLiteral("São Paul"), QStringLiteral("SP"), true), 0);
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath, MunicipiosPath(35)}));

    // Not exact: every SP name that begins with "São" (the first one at or
    // after "São" begins with it too in this list).
    int expected = 0;
    for (const FakeIbge::Municipio &m : fake.porUF.at(35))
        expected += m.nome.startsWith(QStringLiteral("São"));
    ASSERT_GT(expected, 20);
    EXPECT_EQ(ibge->BuscarPorNome(QStringLiteral("São"), QStringLiteral(" SP ")), expected);
    for (const TFisIBGECidade &c : ibge->Cidades()) {
        EXPECT_TRUE(c.Municipio.startsWith(QStringLiteral("São"))) << c.Municipio.toStdString();
        EXPECT_EQ(c.CodUF, 35);
    }
    // The search starts at the first name not below the text, even when it
    // does not begin with it.
    ASSERT_EQ(ibge->BuscarPorNome(QStringLiteral("Santos Dumont"), QStringLiteral("SP")), 1);
    // No name in this list begins with the text, yet the count is 1: the first name not below it
    // is returned whatever it begins with. Callers that need a real match must compare the name
    // themselves.
    EXPECT_FALSE(ibge->Cidades()[0].Municipio.startsWith(QStringLiteral("Santos Dumont")));
    // Two U+FFFF characters sort after every name in the list, so there is no starting point and
    // the result is 0.
    EXPECT_EQ(ibge->BuscarPorNome(QString(2, QChar(0xFFFF)), QStringLiteral("SP")), 0);

    // Without a state: every municipality is downloaded and searched.
    server.ClearPaths();
    ASSERT_EQ(ibge->BuscarPorNome(QStringLiteral("Bom Jesus"), QString(), true), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"Bom Jesus");
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kTodosPath}));
    EXPECT_GE(ibge->BuscarPorNome(QStringLiteral("Bom Jesus")), 5); // several states and "Bom Jesus do ..."

    // The change makes the next search read the cache again, with MunicipioIdx built in the folded
    // form. The searched text is folded too, which is why "NITERÓI" matches below.
    ibge->SetIgnorarCaixaEAcentos(true);
    server.ClearPaths();
    ASSERT_EQ(ibge->BuscarPorNome(QStringLiteral("sao paulo"), QStringLiteral("SP"), true), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"São Paulo");
    EXPECT_EQ(ibge->Cidades()[0].MunicipioIdx, u"sao paulo");
    ASSERT_EQ(ibge->BuscarPorNome(QStringLiteral("NITERÓI"), QStringLiteral("RJ"), true), 1);
    EXPECT_TRUE(server.Paths().empty()); // the cache held everything
}

TEST_F(FisIBGETest, Messages)
{
    auto ibge = NewLookup();
    EXPECT_EQ(MessageOf([&] { ibge->BuscarPorCodigo(0); }), u"Código do Município deve ser informado");
    // A code of 0 is refused before the list of states is needed, so nothing has been requested.
    EXPECT_TRUE(server.Paths().empty());
    // 9912345 / 100000 gives 99. Telling that it is no state takes the list of states, which is
    // downloaded here and serves the checks that follow.
    EXPECT_EQ(MessageOf([&] { ibge->BuscarPorCodigo(9912345); }), u"Código da UF: 99 inválido");
    EXPECT_EQ(MessageOf([&] { ibge->BuscarPorNome(QStringLiteral("  ")); }), u"Nome do Município deve ser informado");
    EXPECT_EQ(MessageOf([&] { ibge->BuscarPorNome(QStringLiteral("X"), QStringLiteral("XX")); }), u"UF XX não encontrada");
    EXPECT_EQ(MessageOf([&] { ibge->ObterCidades(10); }), u"Código da UF: 10 inválido");
    EXPECT_EQ(ibge->UFToCodUF(QStringLiteral("rj")), 33);
    EXPECT_EQ(ibge->UFToCodUF(QStringLiteral("XX")), -1);
    // The states are in memory by now but no municipalities are; a successful search added above
    // this line would change the outcome.
    EXPECT_EQ(MessageOf([&] { ibge->SalvarCache(); }), u"Tabelas de Cidades não está na memória");

    TFisIBGE empty;
    empty.SetCacheArquivo(cache);
    EXPECT_EQ(MessageOf([&] { empty.SalvarCache(); }), u"Tabelas de UF não está na memória");
    empty.SetCacheArquivo(QString());
    EXPECT_NO_THROW(empty.SalvarCache()); // no file and no handler: nothing to do
}

// HTTP and JSON failures reach the caller; what was loaded before stays.
TEST_F(FisIBGETest, ServiceErrorsReachTheCaller)
{
    // Three kinds of failure, one for each state: an HTTP 500 for 33, JSON cut off in the middle
    // for 31, and for 41 valid JSON that is an object instead of an array. Other paths get the
    // usual answers.
    HttpsTestServer failing([this](const HttpsTestServer::Request &r) {
        if (r.path == MunicipiosPath(33))
            return HttpsTestServer::Response{500, {"Content-Type: text/plain"}, "erro interno"};
        if (r.path == MunicipiosPath(31))
            return HttpsTestServer::Response{200, {"Content-Type: application/json;charset=UTF-8"}, "[{\"id\":"};
        if (r.path == MunicipiosPath(41))
            return HttpsTestServer::Response{200, {"Content-Type: application/json;charset=UTF-8"}, "{}"};
        return fake.Answer(r);
    });
    auto ibge = NewLookup();
    ibge->SetBaseURL(QString::fromStdString(failing.BaseUrl()));
    ibge->SetArquivoCA(QString::fromStdString(failing.CaFile()));
    ASSERT_EQ(ibge->BuscarPorCodigo(3550308), 1);

    // Written out instead of EXPECT_THROW because the status code carried by the exception is
    // checked as well.
    try {
        ibge->BuscarPorCodigo(3304557);
        FAIL() << "HTTP 500 not raised";
    } catch (const EFisHTTPException &e) {
        EXPECT_EQ(e.ResultCode(), 500);
    }
    EXPECT_TRUE(MessageOf([&] { ibge->BuscarPorCodigo(3106200); }).startsWith(QStringLiteral("Resposta JSON inválida")));
    EXPECT_TRUE(MessageOf([&] { ibge->BuscarPorCodigo(4106902); }).startsWith(QStringLiteral("Resposta JSON inválida")));

    // São Paulo is still loaded and cached; Rio is tried again on the next search.
    EXPECT_EQ(ibge->BuscarPorCodigo(3550308), 1);
    ExpectCacheBlocks({35});
    failing.ClearPaths();
    EXPECT_THROW(ibge->BuscarPorCodigo(3304557), EFisHTTPException);
    // Exactly one request: the failed download did not mark Rio as loaded, and the list of states
    // was kept.
    EXPECT_EQ(failing.Paths(), (std::vector<std::string>{MunicipiosPath(33)}));
}

TEST_F(FisIBGETest, MalformedCacheLinesAreSkipped)
{
    QFile f(cache);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two lines are well formed, Rio's state and its capital. The others have a field too few (São
    // Paulo with 6 of 7, São Gonçalo with 5 of 6), a code or an area that is no number, or nothing
    // at all.
    f.write(ToCp1252(QStringLiteral("35|SP|São Paulo|SE|Sudeste|0\r\n"
                                    "33|RJ|Rio de Janeiro|SE|Sudeste|0|0\r\n"
                                    "3304557|Rio de Janeiro|33|RJ|0|0\r\n"
                                    "abc|Rio|33|RJ|0|0\r\n"
                                    "3303302|Niterói|33|RJ|x|0\r\n"
                                    "3304904|São Gonçalo|33|RJ|0\r\n"
                                    "\r\n")));
    // Writes out what QFile still holds in its buffer; the lookup opens the file on its own.
    f.close();
    auto ibge = NewLookup();
    ibge->CarregarCache();
    ASSERT_EQ(ibge->ListaUFs().Count(), 1);
    EXPECT_EQ(ibge->ListaUFs()[0].UF, u"RJ");
    EXPECT_TRUE(ibge->ListaUFs()[0].CidadesCarregadas);
    ASSERT_EQ(ibge->ListaCidades().Count(), 1);
    EXPECT_EQ(ibge->ListaCidades()[0].CodMunicipio, 3304557);

    // RJ came from the cache and stays loaded; SP is downloaded.
    EXPECT_EQ(ibge->BuscarPorCodigo(3304557), 1);
    EXPECT_EQ(ibge->BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath, MunicipiosPath(35)}));
}

TEST_F(FisIBGETest, ExpiredCacheIsDeletedAndDownloadedAgain)
{
    NewLookup()->BuscarPorCodigo(3550308);
    // The extra hour keeps the age clear of a day boundary: 29 days give 697 hours, under the
    // limit of 720 for 30 days, and 31 days give 745, above it.
    const auto age = [&](int days) {
        std::filesystem::last_write_time(cache.toStdString(), std::filesystem::file_time_type::clock::now() -
                                                                  std::chrono::hours(24 * days + 1));
    };

    age(29);
    server.ClearPaths();
    auto valid = NewLookup();
    valid->SetCacheDiasValidade(30);
    EXPECT_EQ(valid->BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath}));

    age(31);
    server.ClearPaths();
    auto expired = NewLookup();
    expired->SetCacheDiasValidade(30);
    // Called directly so that the deletion and the empty lists can be seen before the search below
    // downloads and writes the file anew.
    expired->CarregarCache();
    EXPECT_FALSE(QFile::exists(cache));
    EXPECT_EQ(expired->ListaUFs().Count(), 0);
    EXPECT_EQ(expired->BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath, MunicipiosPath(35)}));
    ExpectCacheBlocks({35});
}

TEST_F(FisIBGETest, CacheEventsCanTakeOverTheFile)
{
    QStringList saved;
    int buscas = 0;
    {
        auto ibge = NewLookup();
        // The lines are copied because the list belongs to the lookup. Setting tratado is what
        // keeps the file from being written, as checked below.
        ibge->SetOnGravarCache([&](QStringList &linhas, bool &tratado) {
            saved = linhas;
            tratado = true;
        });
        ibge->SetOnBuscaEfetuada([&] { ++buscas; });
        ibge->BuscarPorCodigo(3550308);
        ibge->BuscarPorNome(QStringLiteral("Santos"), QStringLiteral("SP"), true);
    }
    // One event for each of the two searches, including the second, which finds São Paulo already
    // loaded.
    EXPECT_EQ(buscas, 2);
    EXPECT_FALSE(QFile::exists(cache));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved[0], u"35|SP|São Paulo|SE|Sudeste|0|0");

    server.ClearPaths();
    auto ibge = NewLookup();
    // Supplies the lines captured from the first lookup, so Santos is found without a
    // municipalities request. They hold one state, hence the single request for the list of
    // states.
    ibge->SetOnLerCache([&](QStringList &linhas, bool &tratado) {
        linhas = saved;
        tratado = true;
    });
    EXPECT_EQ(ibge->BuscarPorCodigo(3548500), 1);
    EXPECT_EQ(ibge->Cidades()[0].Municipio, u"Santos");
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath}));
}

TEST_F(FisIBGETest, ItemLinesAndCacheFileName)
{
    TFisIBGEUF uf;
    uf.SetAsString(QStringLiteral("35|SP|São Paulo|SE|Sudeste|0|0"));
    EXPECT_EQ(uf.CodUF, 35);
    EXPECT_EQ(uf.Regiao, u"Sudeste");
    uf.Area = 248219.481;
    // The area is written with a decimal point and as many digits as it needs, and a zero as plain
    // "0", so that lines read back and written again stay the same.
    EXPECT_EQ(uf.AsString(), u"35|SP|São Paulo|SE|Sudeste|248219.481|0");
    EXPECT_EQ(MessageOf([&] { uf.SetAsString(QStringLiteral("35|SP|São Paulo|SE|Sudeste|0")); }),
              u"Linha de UF inválida: 35|SP|São Paulo|SE|Sudeste|0");

    TFisIBGECidade cidade;
    cidade.SetAsString(QStringLiteral("3550308|São Paulo|35|SP|1521.11|11451245"));
    EXPECT_EQ(cidade.AsString(), u"3550308|São Paulo|35|SP|1521.11|11451245");
    EXPECT_EQ(MessageOf([&] { cidade.SetAsString(QStringLiteral("x|São Paulo|35|SP|0|0")); }),
              u"Linha de Cidade inválida: x|São Paulo|35|SP|0|0");

    TFisIBGE ibge;
    // A bare name gets a folder put in front, while the path set below already has one and comes
    // back unchanged.
    EXPECT_TRUE(ibge.CacheArquivo().endsWith(QStringLiteral("/FisIBGE.txt")));
    EXPECT_NE(ibge.CacheArquivo(), u"FisIBGE.txt");
    ibge.SetCacheArquivo(QStringLiteral("/data/x.txt"));
    EXPECT_EQ(ibge.CacheArquivo(), u"/data/x.txt");
}

TEST_F(FisIBGETest, SharedLookupOfTheDocumentRoutines)
{
    TFisIBGE &shared = FisDFeUtil::GetFisIBGE(dir.path());
    EXPECT_EQ(shared.CacheArquivo(), dir.filePath(QStringLiteral("FisIBGE.txt")));
    EXPECT_EQ(&FisDFeUtil::GetFisIBGE(dir.path()), &shared);
    // The settings stay on the shared object, so the routines below, given the same folder, reach
    // the test server. They have to be made before the first routine is called.
    shared.SetBaseURL(QString::fromStdString(server.BaseUrl()));
    shared.SetArquivoCA(QString::fromStdString(server.CaFile()));

    // Without an abbreviation, the state comes from the code itself: 3550308 belongs to 35.
    EXPECT_EQ(FisDFeUtil::ObterNomeMunicipio(QString(), 3550308, dir.path()), u"São Paulo");
    EXPECT_EQ(FisDFeUtil::ObterNomeMunicipio(QStringLiteral("SP"), 3550309, dir.path()), QString());
    EXPECT_EQ(FisDFeUtil::ObterCodigoMunicipio(QStringLiteral("São Paulo"), QStringLiteral("SP"), dir.path()), 3550308);
    EXPECT_EQ(FisDFeUtil::ObterCodigoMunicipio(QStringLiteral("Campinas"), QStringLiteral("SP"), dir.path()), 3509502);
    // The search starts at "Zacarias" for this text; no name begins with it.
    EXPECT_EQ(FisDFeUtil::ObterCodigoMunicipio(QStringLiteral("Xyzzy"), QStringLiteral("SP"), dir.path()), 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("FisIBGE.txt"))));
    // Five routine calls cost two requests, which shows that they work on one lookup and its
    // loaded lists.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{kEstadosPath, MunicipiosPath(35)}));
}
