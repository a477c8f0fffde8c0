/*
 * Checks the texts of the event types and the values that TInfEvento and TDetEvento fall back to
 * when a field is left empty. One test walks the whole enumeration to hold descriptions, titles
 * and codes in step, and the others pin chosen texts and fallbacks. No test leaves state behind
 * for another, so their order does not matter.
 */
#include "nfe/engine/event_types.h"
#include "nfe/engine/inf_evento.h"

#include "engine_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using EngineTest::Q;

TEST(EventTypes, HeaderExample)
{
    EXPECT_EQ(Q(EventTypes::Descricao(teCancelamento)), "Cancelamento");
    EXPECT_EQ(Q(EventTypes::Titulo(teCancelamento)), "CANCELAMENTO DE NF-e");
    EXPECT_EQ(Q(EventTypes::Titulo(tePrestDesacordo)), "Não Definido");
}

// Every type with a description is one the authority knows by a code, and
// its description fits descEvento (4 to 60 characters).
TEST(EventTypes, DescribedTypesHaveACodeAndFitTheMessage)
{
    int descritos = 0;
    for (int i = 0; i < TpcnTpEventoCount; ++i) {
        const auto tipo = static_cast<TpcnTpEvento>(i);
        const QString d = EventTypes::Descricao(tipo);
        if (d.isEmpty()) {
            // A type without a description must have the fallback title too, so a title added
            // alone fails here with the enumeration index.
            EXPECT_EQ(Q(EventTypes::Titulo(tipo)), "Não Definido") << i;
            continue;
        }
        ++descritos;
        EXPECT_EQ(TpEventoToStr(tipo).size(), 6) << Q(d);
        EXPECT_GE(d.size(), 4) << Q(d);
        EXPECT_LE(d.size(), 60) << Q(d);
        EXPECT_FALSE(EventTypes::Titulo(tipo).isEmpty()) << Q(d);
    }
    // A type that lost both texts would pass the loop as undescribed; this total catches it, and
    // it must change when a described type is added.
    EXPECT_EQ(descritos, 38);
}

TEST(EventTypes, TitlesAndDescriptions)
{
    struct Caso {
        TpcnTpEvento tipo;
        const char *descricao;
        const char *titulo;
    };
    const Caso casos[] = {
        {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
        {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
        {teEncerramento, "Encerramento", "ENCERRAMENTO"},
        {teCancSubst, "Cancelamento por substituicao", "Cancelamento por substituicao"},
        {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
        {teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado"},
        {tePrestDesacordo, "", "Não Definido"},
        {teNaoMapeado, "", "Não Definido"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(Q(EventTypes::Descricao(c.tipo)), c.descricao) << c.titulo;
        EXPECT_EQ(Q(TInfEvento::DescricaoTipoEvento(c.tipo)), c.titulo) << c.descricao;
    }
    // Substitution shares its code with closing; the NF-e reading picks substitution.
    EXPECT_EQ(Q(TpEventoToStr(teCancSubst)), Q(TpEventoToStr(teEncerramento)));
}

TEST(TInfEvento, OrganCodeFallsBackToTheKeysState)
{
    TInfEvento ev;
    EXPECT_EQ(ev.cOrgao(), 0);
    ev.chNFe = QStringLiteral("35210611222333000181650010000001231000001322");
    EXPECT_EQ(ev.cOrgao(), 35);
    // An organ code that is set wins over the key's first two digits, 35. Setting 0 brings the key
    // back into use, and a key starting with X5 then gives 0.
    ev.SetcOrgao(91);
    EXPECT_EQ(ev.cOrgao(), 91);
    ev.SetcOrgao(0);
    ev.chNFe = QStringLiteral("X5210611222333000181650010000001231000001322");
    EXPECT_EQ(ev.cOrgao(), 0);

    ev.tpEvento = teCancelamento;
    EXPECT_EQ(Q(ev.TipoEvento()), "110111");
    EXPECT_EQ(Q(ev.DescEvento()), "Cancelamento");
}

TEST(TDetEvento, EmptyConditionOfUseStoresTheCorrectionLetterText)
{
    TDetEvento d;
    EXPECT_TRUE(d.xCondUso().isEmpty());
    d.SetxCondUso(QStringLiteral("outro texto"));
    EXPECT_EQ(Q(d.xCondUso()), "outro texto");
    // A fresh object has no text; it takes a call with an empty string to store the standard one.
    d.SetxCondUso(QString());
    EXPECT_TRUE(d.xCondUso().startsWith(QStringLiteral("A Carta de Correcao e disciplinada pelo paragrafo 1o-A")));
    EXPECT_TRUE(d.xCondUso().endsWith(QStringLiteral("III - a data de emissao ou de saida.")));
}
