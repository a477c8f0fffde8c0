/*
 * Exercises the list's rules as plain functions, with no window, database or network. The
 * contingency question is replaced by a lambda that records whether it was asked and returns a
 * fixed answer. The SQL is compared as text, so a change to its columns, the order of its
 * conditions or its sorting has to be made here too.
 */
#include "issuing/nfe_entry/nfe_list_rules.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(NFeListRules, HeaderExamples)
{
    // Only the CNPJ is given, so a single parameter is expected, stripped of its punctuation.
    const TConsultaNFe c = fMontaConsultaNFe({.cnpj = "11.222.333/0001-81"});
    ASSERT_EQ(c.parametros.size(), 1u);
    EXPECT_EQ(c.parametros[0].first, "CGC");
    EXPECT_EQ(c.parametros[0].second.toString(), "11222333000181");
    EXPECT_TRUE(fServicoEmOperacao(" servico em operacao "));
    EXPECT_FALSE(fEnvioNFe(std::nullopt, [] { return false; }).enviar);
}

TEST(NFeListRules, TheReasonOfAServiceInOperation)
{
    for (const char *motivo :
         {"Serviço em Operação", "Servico em Operacao", "  SERVIÇO EM OPERAÇÃO ", "servico em operacao"})
        EXPECT_TRUE(fServicoEmOperacao(QString::fromUtf8(motivo))) << motivo;
    // The last text differs from an accepted one only by its full stop, which shows that the match
    // is on the whole reason and not on its beginning.
    for (const char *motivo : {"", "Servico Paralisado Momentaneamente", "Serviço em Operação."})
        EXPECT_FALSE(fServicoEmOperacao(QString::fromUtf8(motivo))) << motivo;
}

// The status service's answer and the user's answer to the contingency question.
TEST(NFeListRules, TheSendAfterTheStatusService)
{
    struct Caso {
        std::optional<QString> motivo;   // none: unreachable
        bool sim;
        // The expected outcome: whether the question is asked, then the two fields of the result.
        bool pergunta, enviar, contingencia;
    };
    // The first case answers Yes and still expects no contingency, which shows that the answer has
    // no effect while the service runs. The two No cases differ only in whether a reason was
    // received.
    const Caso casos[] = {
        {QStringLiteral("Servico em Operacao"), true, false, true, false},
        {QStringLiteral("Servico Paralisado"), true, true, true, true},
        {QStringLiteral("Servico Paralisado"), false, true, true, false},   // No: sent normally
        {std::nullopt, true, true, true, true},
        {std::nullopt, false, true, false, false},                          // No: nothing sent
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.motivo.value_or(QStringLiteral("(unreachable)")).toStdString() + (c.sim ? " Yes" : " No"));
        // Starts as false in each case, so an earlier question cannot count for a later one.
        bool perguntou = false;
        const TEnvioNFe e = fEnvioNFe(c.motivo, [&] {
            perguntou = true;
            return c.sim;
        });
        EXPECT_EQ(perguntou, c.pergunta);
        EXPECT_EQ(e.enviar, c.enviar);
        EXPECT_EQ(e.contingencia, c.contingencia);
    }
}

TEST(NFeListRules, TheStatementHasABoundParameterForEachFilterThatApplies)
{
    // With no filter the statement has no "where" at all.
    EXPECT_EQ(fMontaConsultaNFe({}).sql, "select NR_NF, DTEMI, COD, CODIGO, FIRMA, CGC1, VR_CONT, TPRODU, HORAS, PROTO, "
                                         "CHAVE_NF from ARQ_SAI order by NR_NF desc");
    // The CNPJ is a single blank and must not apply, which leaves three parameters in the order
    // number, name, date. The apostrophe in the name has to arrive unchanged between the
    // wildcards.
    const TConsultaNFe c = fMontaConsultaNFe(
        {.numero = "123", .cnpj = " ", .nome = "O'BRIEN", .emissao = QDate(2026, 3, 2)});
    EXPECT_TRUE(c.sql.endsWith("where NR_NF = :NR and FIRMA like :NOME and DTEMI = :DT order by NR_NF desc"))
        << c.sql.toStdString();
    ASSERT_EQ(c.parametros.size(), 3u);
    EXPECT_EQ(c.parametros[1].second.toString(), "%O'BRIEN%");
    EXPECT_EQ(c.parametros[2].second.toDate(), QDate(2026, 3, 2));
}
