// Test support for either SPED generator: a block whose record raises,
// mended and written again (a step again, or SaveFileTXT again), must give
// the clean run's file byte for byte; a value beyond the layout is cut and
// reported, or refused with nothing written; one at its edge written whole.
//
//   TSpoil FillBlockH(TFisSPEDFiscal &g);             // fills block H, gives the third H010's QTD to spoil
//   SpedTest::ExpectRetriesGiveTheCleanFile<TFisSPEDFiscal>(u"efd_retry_H"_s, Entity,   // Entity(g): block 0
//       {"H", FillBlockH, [](TFisSPEDFiscal &g) { g.WriteBloco_H(); }});
//   SpedTest::ExpectLayoutCase<TFisSPEDFiscal>(u"efd_layout"_s, Entity, {"NCM", set, QString(), u"(0200) ..."_s});
#pragma once

#include "sped/testing/sped_checker.h"
#include "sped/testing/sped_test_support.h"

#include "fiscal/txtfile/fis_txt_class.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace SpedTest {

// A generator of January 2021 writing to its own file, filled by `entity`,
// whose OnError raises at a text's control character: a caller that stops
// at the first fault, the way a record without numbers is made to raise.
template <class G>
struct TMonth {
    std::unique_ptr<G> gerador = Novo();
    G &g = *gerador;
    QString path;
    TMonth(const QString &stem, void (*entity)(G &)) : path(TestFile(stem))
    {
        QFile::remove(path);
        g.SetArquivo(path);
        g.SetOnError([](const QString &m) {
            if (m.contains(QStringLiteral("caractere de controle")))
                throw EFisTXTClassErro(m);
        });
        g.SetDT_INI(EncodeDate(2021, 1, 1));
        g.SetDT_FIN(EncodeDate(2021, 1, 31));
        entity(g);
    }
    QByteArray Bytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    // A component without an owner.
    static std::unique_ptr<G> Novo()
    {
        if constexpr (std::is_default_constructible_v<G>)
            return std::make_unique<G>();
        else
            return std::make_unique<G>(nullptr);
    }
};

// Sets the spoiled value (true) or the mended one (false).
using TSpoil = std::function<void(bool)>;

// A block's case: it fills the block and gives the value to spoil and mend.
template <class G>
struct TRetryCase {
    const char *block;
    TSpoil (*fill)(G &);
    void (*step)(G &);
};

// The clean run, the file without faults; the step that raises, mended and
// written again; the file at once that raises, mended and saved again: the
// same bytes.
template <class G>
void ExpectRetriesGiveTheCleanFile(const QString &stem, void (*entity)(G &), const TRetryCase<G> &c)
{
    SCOPED_TRACE(c.block);
    TMonth<G> limpo(stem + QStringLiteral("_clean"), entity);
    c.fill(limpo.g)(false);
    limpo.g.SaveFileTXT();
    const QStringList faults = SpedChecker::CheckFile(limpo.path, SpedChecker::TBytes::Check);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    TMonth<G> etapas(stem + QStringLiteral("_steps"), entity);
    etapas.g.IniciaGeracao();
    const TSpoil etapa = c.fill(etapas.g);
    etapa(true);
    EXPECT_ANY_THROW(c.step(etapas.g));
    etapa(false);
    c.step(etapas.g);
    etapas.g.SaveFileTXT();
    EXPECT_EQ(etapas.Bytes(), limpo.Bytes());

    TMonth<G> junto(stem + QStringLiteral("_at_once"), entity);
    const TSpoil tudo = c.fill(junto.g);
    tudo(true);
    EXPECT_ANY_THROW(junto.g.SaveFileTXT());
    EXPECT_FALSE(QFile::exists(junto.path));
    tudo(false);
    junto.g.SaveFileTXT();
    EXPECT_EQ(junto.Bytes(), limpo.Bytes());
}

// A value beyond the layout: reported through OnError with the file written
// and checked, or raised with no file; a value at the layout's edge: written
// and checked with nothing reported (both null). A written file holds no
// number in exponent form ("E+", "e+").
template <class G>
struct TLayoutCase {
    const char *name;
    std::function<void(G &)> set;
    QString reported;
    QString raised;
};

template <class G>
void ExpectLayoutCase(const QString &stem, void (*entity)(G &), const TLayoutCase<G> &c)
{
    SCOPED_TRACE(c.name);
    TMonth<G> mes(stem, entity);
    QStringList reported;
    mes.g.SetOnError([&](const QString &m) { reported << m; });
    c.set(mes.g);
    if (c.raised.isEmpty()) {
        mes.g.SaveFileTXT();
        EXPECT_EQ(reported.filter(QStringLiteral("Campo")),
                  c.reported.isNull() ? QStringList() : QStringList{c.reported});
        const QStringList faults = SpedChecker::CheckFile(mes.path, SpedChecker::TBytes::Check);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QByteArray bytes = mes.Bytes();
        EXPECT_FALSE(bytes.contains("E+") || bytes.contains("e+")) << bytes.toStdString();
        return;
    }
    try {
        mes.g.SaveFileTXT();
        ADD_FAILURE() << "not refused";
    } catch (const EFisTXTClassErro &e) {
        EXPECT_EQ(e.Message(), c.raised);
    }
    EXPECT_FALSE(QFile::exists(mes.path));
    mes.g.CancelaGeracao();
}

} // namespace SpedTest
