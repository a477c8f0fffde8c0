#include "issuing/builder/number_reservation.h"

#include "issuing/issuing_test_support.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/db/db_error.h"
#include "nfe/model/nfe.h"
#include "testing/firebird_server.h"

#include <latch>
#include <optional>
#include <mutex>
#include <set>
#include <thread>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

void Servidor(TZConnection &con, const vnftest::FirebirdServer &fb)
{
    con.HostName = u"127.0.0.1"_s;
    con.Port = fb.Port();
    con.Password = fb.Password();
    con.Database = fb.Path(u"NFCE.FDB"_s);
}

// Two counters, each with its own data module and issuing service on its
// own connection to the shop's server, build their sales at the same
// moment: every sale gets a number of its own, and the sequence ends at
// the last one.
TEST(NumberReservationServerTest, TwoCountersBuildingAtOnceGetDifferentNumbers)
{
    vnftest::FirebirdServer fb(u"reserva_fbserver"_s);
    ASSERT_TRUE(fb.Running()) << Q(fb.Diagnostics());
    TZConnection admin;
    Servidor(admin, fb);
    admin.CreateDatabase();
    CriarEsquema(admin);
    CriarTabelas(admin, 41);

    constexpr int kVendas = 12;
    Venda v;
    v.itens = {Produto{u"1"_s, 10}};
    v.pagamentos = {{1, 10}};
    std::vector<int> vendas[2];
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kVendas; ++i)
            vendas[c].push_back(NovaVenda(admin, v));

    const QString pasta = vnftest::TempDir(u"reserva_servidor"_s);
    std::mutex modulo;  // the data modules are made and ended one at a time
    std::latch largada(2);
    std::vector<int> numeros[2];
    QString erros[2];
    auto caixa = [&](int c) {
        std::unique_ptr<TdmConexao> dm;
        {
            std::lock_guard<std::mutex> g(modulo);
            dm = std::make_unique<TdmConexao>();
        }
        Servidor(dm->conexFDB, fb);
        dm->adConexao.Folder = pasta;
        {
            TReciboTeste recibo;
            TfrmConfFIS conf(*dm, recibo, pasta + u"/vnFiscor.ini"_s, pasta);
            conf.emitUF = u"SP"_s;
            conf.emitCNPJ = u"11222333000181"_s;
            conf.emitCEP = u"01310100"_s;
            conf.emitCidade = u"SAO PAULO"_s;
            conf.emitCRT = u"3"_s;
            dm->conexFDB.Connect();
            largada.arrive_and_wait();
            for (int codigo : vendas[c]) {
                dm->FisNFCE.NotasFiscais()->Clear();
                if (!TfrmConfFISTeste::Gerar(conf, codigo))
                    erros[c] += QStringLiteral("sale %1 not built; ").arg(codigo);
                else
                    numeros[c].push_back(dm->FisNFCE.NotasFiscais()->Items(0).NFe().Ide.nNF);
            }
            dm->FisNFCE.NotasFiscais()->Clear();
            dm->conexFDB.Disconnect();
        }
        std::lock_guard<std::mutex> g(modulo);
        dm.reset();
    };
    std::thread a(caixa, 0), b(caixa, 1);
    a.join();
    b.join();
    EXPECT_TRUE(erros[0].isEmpty()) << Q(erros[0]);
    EXPECT_TRUE(erros[1].isEmpty()) << Q(erros[1]);

    std::set<int> todos(numeros[0].begin(), numeros[0].end());
    todos.insert(numeros[1].begin(), numeros[1].end());
    EXPECT_EQ(todos.size(), std::size_t(2 * kVendas));
    EXPECT_EQ(*todos.begin(), 42);
    EXPECT_EQ(*todos.rbegin(), 41 + 2 * kVendas);

    // Each sale's row holds the number its document got.
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < numeros[c].size(); ++i) {
            TZQuery q(&admin);
            q.SQL.Add(u"select NUMERO_NF from NFCE_CAPA where CODIGO = :C"_s);
            q.ParamByName(u"C"_s).SetAsInteger(vendas[c][i]);
            q.Open();
            EXPECT_EQ(q.FieldByName(u"NUMERO_NF"_s).AsInteger(), numeros[c][i]);
        }
    TZQuery seq(&admin);
    seq.SQL.Add(u"select SEQUENCIA_NF from NFCE_PARAM"_s);
    seq.Open();
    EXPECT_EQ(seq.FieldByName(u"SEQUENCIA_NF"_s).AsInteger(), 41 + 2 * kVendas);
    admin.Disconnect();
}

// A sale that already carries its number keeps it; the parameter row is
// not touched again.
TEST(NumberReservationTest, ASaleWithANumberKeepsIt)
{
    TempSchemaDatabase db;
    CriarTabelas(db.connection, 41);
    Venda v;
    v.itens = {Produto{u"1"_s, 10}};
    const int codigo = NovaVenda(db.connection, v);
    const TNumeroNFCe primeiro = ReservaNumeroNFCe(db.connection, codigo);
    EXPECT_EQ(primeiro.numero, 42);
    EXPECT_EQ(primeiro.modelo, 65);
    EXPECT_EQ(primeiro.serie, 1);
    EXPECT_EQ(ReservaNumeroNFCe(db.connection, codigo).numero, 42);
    EXPECT_EQ(ReservaNumeroNFCe(db.connection, NovaVenda(db.connection, v)).numero, 43);
}

TEST(NumberReservationTest, WithoutAParameterRowNothingIsReserved)
{
    TempSchemaDatabase db;
    CriarTabelas(db.connection, 41);
    ExecSql(db.connection, "delete from NFCE_PARAM");
    Venda v;
    v.itens = {Produto{u"1"_s, 10}};
    const int codigo = NovaVenda(db.connection, v);
    EXPECT_THROW(ReservaNumeroNFCe(db.connection, codigo), EZSQLException);
}

// A new NF-e's number: one more than the greater of SEQNFE and the numbers
// stored under series "001" (others and non-digits passed over), stored with
// its header in one transaction; a header refused for another cause keeps
// no number and gives its own message.
TEST(NumberReservationTest, ANewNFeTakesTheNextNumberWithItsHeader)
{
    struct Caso {
        int64_t seqNFe;
        std::vector<const char *> gravadas;   // "NR_NF/SERIE"
        const char *numero;
    };
    const Caso casos[] = {
        {41, {}, "000042"},
        {41, {"000045/001"}, "000046"},                 // a copy ended before writing SEQNFE
        {41, {"000041/001"}, "000042"},
        {41, {"000007/001"}, "000042"},                 // SEQNFE set ahead on the panel
        {41, {"000099/002", "ABC/001"}, "000042"},      // another series, a number that is no number
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        TempSchemaDatabase db;
        for (const char *g : c.gravadas) {
            const QStringList par = QString::fromLatin1(g).split(u'/');
            ExecSql(db.connection, QStringLiteral("insert into ARQ_SAI (NR_NF, SERIE) values ('%1', '%2')").arg(par[0], par[1]));
        }
        QString erro;
        const std::optional<QString> nr = ReservaNumeroNFe(
            db.connection, c.seqNFe,
            [&](const QString &n, QString &) {
                ExecSql(db.connection, QStringLiteral("insert into ARQ_SAI (NR_NF, SERIE, CODIGO) values ('%1', '001', '00007')").arg(n));
                return true;
            },
            erro);
        ASSERT_TRUE(nr) << Q(erro);
        EXPECT_EQ(*nr, QString::fromLatin1(c.numero));
        TZQuery q(&db.connection);
        q.SQL.Add(u"select CODIGO from ARQ_SAI where NR_NF = :NR and SERIE = '001'"_s);
        q.ParamByName(u"NR"_s).SetAsString(*nr);
        q.Open();
        EXPECT_EQ(q.FieldByName(u"CODIGO"_s).AsString(), u"00007"_s);
    }

    // Refused for another cause: the header's own message, nothing stored, no second try.
    TempSchemaDatabase db;
    int chamadas = 0;
    QString erro;
    const std::optional<QString> nr = ReservaNumeroNFe(
        db.connection, 41,
        [&](const QString &n, QString &e) {
            ++chamadas;
            ExecSql(db.connection, QStringLiteral("insert into ARQ_SAI (NR_NF, SERIE) values ('%1', '001')").arg(n));
            e = u"Erro: valor inválido"_s;
            return false;
        },
        erro);
    EXPECT_FALSE(nr);
    EXPECT_EQ(erro, u"Erro: valor inválido"_s);
    EXPECT_EQ(chamadas, 1);
    TZQuery q(&db.connection);
    q.SQL.Add(u"select count(*) as N from ARQ_SAI"_s);
    q.Open();
    EXPECT_EQ(q.FieldByName(u"N"_s).AsInteger(), 0);   // rolled back with its transaction
}

} // namespace
