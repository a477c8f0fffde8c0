// The record lists: the first record of a code wins in 74, 75 and 88EAN,
// indexed access, and each record freed exactly once.
#include "sintegra/sintegra_records.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace Sintegra;
using namespace Qt::StringLiterals;

namespace {

// The raw pointer is meant to go straight into Add, which takes ownership and may free it at once
// when the code repeats, so a caller must not use it afterwards. The description tells apart two
// records of one code.
TRegistro75 *Produto(const QString &codigo, const QString &descricao = QString())
{
    auto *r = new TRegistro75;
    r->Codigo = codigo;
    r->Descricao = descricao;
    return r;
}

// Returns a unique_ptr so that the test goes through the other overload of Add.
std::unique_ptr<TRegistro74> Estoque(const QString &codigo, double quantidade)
{
    auto r = std::make_unique<TRegistro74>();
    r->Codigo = codigo;
    r->Quantidade = quantidade;
    return r;
}

// The code is 64 bits wide because 13 digits do not fit in 32.
TRegistro88Ean *Ean(int64_t codigo, const QString &descricao = QString())
{
    auto *r = new TRegistro88Ean;
    r->Codigo = codigo;
    r->Descricao = descricao;
    return r;
}

// Counts the records alive, to see who frees them.
struct Contado {
    // Shared by all the records, so it must be back at 0 when a test ends.
    static inline int Vivos = 0;
    int Codigo = 0;
    explicit Contado(int codigo = 0) : Codigo(codigo) { ++Vivos; }
    ~Contado() { --Vivos; }
};

} // namespace

TEST(SintegraLists, HeaderExample)
{
    TRegistros75 lista;
    EXPECT_EQ(lista.Add(Produto(u"A1"_s)), 0);
    EXPECT_EQ(lista.Add(Produto(u"A1"_s)), 0);
    EXPECT_EQ(lista.Count(), 1);
}

TEST(SintegraLists, TheFirstRecordOfACodeWins)
{
    TRegistros75 lista;
    lista.Add(Produto(u"B1"_s, u"PRIMEIRO"_s));
    lista.Add(Produto(u"A1"_s));
    // A1 is at 1, so index 2 shows that the trailing blank makes another key.
    EXPECT_EQ(lista.Add(Produto(u"A1 "_s)), 2); // no trimming in the comparison
    EXPECT_EQ(lista.Add(Produto(u"a1"_s)), 3);  // case-sensitive
    EXPECT_EQ(lista.Add(Produto(u"B1"_s, u"SEGUNDO"_s)), 0);
    EXPECT_EQ(lista.Count(), 4);
    EXPECT_EQ(lista.Objects(0)->Descricao, u"PRIMEIRO"_s);

    TRegistros74 estoque;
    estoque.Add(Estoque(u"P1"_s, 5));
    EXPECT_EQ(estoque.Add(Estoque(u"P1"_s, 9)), 0);
    // The quantity of the repeated record is dropped, not summed: 5 and not 14.
    EXPECT_EQ(estoque.Objects(0)->Quantidade, 5);

    TRegistros88Ean ean;
    ean.Add(Ean(7891234567895, u"PRIMEIRO"_s));
    EXPECT_EQ(ean.Add(Ean(7891234567895, u"SEGUNDO"_s)), 0);
    EXPECT_EQ(ean.Add(Ean(7891234567896)), 1);
    EXPECT_EQ(ean.Count(), 2);
    EXPECT_EQ(ean.Objects(0)->Descricao, u"PRIMEIRO"_s);
}

TEST(SintegraLists, EachRecordIsFreedExactlyOnce)
{
    {
        TSintegraUniqueList<Contado, &Contado::Codigo> lista;
        auto *primeiro = new Contado(1);
        lista.Add(primeiro);
        lista.Add(new Contado(1)); // freed at once
        EXPECT_EQ(Contado::Vivos, 1);
        // Add finds the key at 0 and sees that the record there is this same pointer, so it lets
        // go of it without freeing. Otherwise the list would keep a freed record.
        EXPECT_EQ(lista.Add(primeiro), 0); // the listed record itself stays
        EXPECT_EQ(Contado::Vivos, 1);
        lista.Add(new Contado(2));
        lista.SetObjects(0, new Contado(3)); // the replaced record is freed
        EXPECT_EQ(Contado::Vivos, 2);
        EXPECT_EQ(lista.Objects(0)->Codigo, 3);
        EXPECT_EQ(lista.Objects(1)->Codigo, 2);
        // Putting a record in its own place does nothing; without that early return it would be
        // deleted and then added again.
        lista.SetObjects(1, lista.Objects(1));
        EXPECT_EQ(Contado::Vivos, 2);
    }
    EXPECT_EQ(Contado::Vivos, 0);
}

TEST(SintegraLists, AnIndexOutsideTheListIsRefused)
{
    TRegistros50 lista;
    // New works here because this list is not one of those that keep one record per key, where it
    // is deleted.
    lista.New();
    EXPECT_THROW(lista.Objects(1), std::out_of_range);
    EXPECT_THROW(lista.Objects(-1), std::out_of_range);
    // The index is checked before anything is deleted or added, so the null record never enters
    // the list.
    EXPECT_THROW(lista.SetObjects(1, nullptr), std::out_of_range);
}

TEST(SintegraLists, TheFirstRecordOfACodeStillWinsAfterTheListIsChanged)
{
    struct Case {
        const char *name;
        std::function<void(TRegistros75 &)> change;
        QString codigo;
        int listed; // the index Add returns; -1: appended
    };
    // Three-way order for Sort: negative, zero or positive.
    const auto porCodigo = [](const TRegistro75 &a, const TRegistro75 &b) {
        return a.Codigo < b.Codigo ? -1 : (b.Codigo < a.Codigo ? 1 : 0);
    };
    // Each case starts from C1, B1, A1 at 0, 1, 2. Sorting and exchanging keep the count, so the
    // stale position is noticed only because the record there has another code; a deletion is
    // noticed by the count. After the sort, A1 is looked up at 2, C1 is found there, and the index
    // made again gives 0.
    const Case cases[] = {
        {"sorted", [&](TRegistros75 &l) { l.Sort(porCodigo); }, u"A1"_s, 0},
        {"a record deleted", [](TRegistros75 &l) { l.Delete(0); }, u"C1"_s, -1},
        {"a record deleted before", [](TRegistros75 &l) { l.Delete(0); }, u"B1"_s, 0},
        {"records exchanged", [](TRegistros75 &l) { l.Exchange(0, 2); }, u"C1"_s, 2},
        {"a record put in place of another", [](TRegistros75 &l) { l.SetObjects(1, Produto(u"D1"_s)); },
         u"D1"_s, 1},
        {"the code replaced is free again", [](TRegistros75 &l) { l.SetObjects(1, Produto(u"D1"_s)); },
         u"B1"_s, -1},
        {"emptied", [](TRegistros75 &l) { l.Clear(); }, u"C1"_s, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRegistros75 lista;
        for (const QString &codigo : {u"C1"_s, u"B1"_s, u"A1"_s})
            lista.Add(Produto(codigo));
        c.change(lista);
        // Taken after the change, because an appended record gets the count of that moment as its
        // index.
        const int antes = lista.Count();
        const int index = lista.Add(Produto(c.codigo));
        EXPECT_EQ(index, c.listed < 0 ? antes : c.listed);
        EXPECT_EQ(lista.Count(), c.listed < 0 ? antes + 1 : antes);
        EXPECT_EQ(lista.Objects(index)->Codigo, c.codigo);
    }
}

// The second round must return the indexes of the first and leave its descriptions, hence "0" at
// the end. A scan of the list at each Add would compare 400 million codes over the two rounds.
TEST(SintegraLists, ManyProductsKeepOneRecordACode)
{
    TRegistros75 lista;
    constexpr int produtos = 20000;
    for (int vez = 0; vez < 2; ++vez)
        for (int i = 0; i < produtos; ++i)
            EXPECT_EQ(lista.Add(Produto(QString::number(i), QString::number(vez))), i);
    // Stops the test here, since the next line needs the last index to exist.
    ASSERT_EQ(lista.Count(), produtos);
    EXPECT_EQ(lista.Objects(produtos - 1)->Descricao, u"0"_s);
}
