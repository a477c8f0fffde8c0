#include "issuing/builder/number_reservation.h"

#include "issuing/issuing_test_support.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/db/db_error.h"
#include "nfe/model/nfe.h"
#include "testing/firebird_server.h"

#include <latch>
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

} // namespace
