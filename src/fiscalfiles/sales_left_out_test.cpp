/*
 * Runs the rule for a single sale over a table of cases for May 2024, with no database. A row
 * holds the sale, the situations the file accepts and the exact line expected. The rows cover
 * sales the file takes and every reason the rule can give.
 */
#include "fiscalfiles/sales_left_out.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SalesLeftOut, EachSaleTheFileDoesNotTakeWithItsReason)
{
    // The date in nenhuma is a valid QDate, so it tests the empty day-count date apart from the
    // null QDate() of other rows.
    const QDate ini(2024, 5, 1), fim(2024, 5, 31), nenhuma(1899, 12, 30);
    // The cancelled sale 3 runs against both lists: the first takes it, the second reports it.
    const QStringList sped = {u"AUTORIZADA"_s, u"CANCELADA"_s}, sintegra = {u"AUTORIZADA"_s};
    const struct {
        TVendaDoPeriodo venda;
        QStringList situacoes;
        QString linha; // empty: in the file
    } casos[] = {
        {{2, QDate(2024, 5, 10), QDate(2024, 5, 10), u"AUTORIZADA"_s}, sped, {}},
        {{3, QDate(2024, 5, 10), QDate(2024, 5, 11), u"CANCELADA"_s}, sped, {}},
        {{3, QDate(2024, 5, 10), QDate(2024, 5, 11), u"CANCELADA"_s}, sintegra,
         u"NFC-e 000000003 de 10/05/2024 (CANCELADA) fora do arquivo: cancelada"_s},
        {{4, QDate(2024, 5, 12), nenhuma, u"CONTIGENCIA"_s}, sped,
         u"NFC-e 000000004 de 12/05/2024 (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda não autorizada"_s},
        {{0, QDate(2024, 5, 13), QDate(), u"GERADA"_s}, sintegra,
         u"NFC-e sem número de 13/05/2024 (GERADA) fora do arquivo: nunca enviada"_s},
        {{5, QDate(2024, 5, 14), QDate(2024, 5, 14), u"PENDENTE"_s}, sped,
         u"NFC-e 000000005 de 14/05/2024 (PENDENTE) fora do arquivo: enviada e não autorizada"_s},
        {{6, QDate(2024, 5, 31), QDate(2024, 6, 1), u"AUTORIZADA"_s}, sped,
         u"NFC-e 000000006 de 31/05/2024 (AUTORIZADA) fora do arquivo: enviada em 01/06/2024, fora do período"_s},
        {{7, QDate(2024, 5, 20), nenhuma, u"AUTORIZADA"_s}, sped,
         u"NFC-e 000000007 de 20/05/2024 (AUTORIZADA) fora do arquivo: sem data de envio"_s},
        {{8, QDate(2024, 5, 21), QDate(2024, 5, 21), u"EXCLUIDA"_s}, sped,
         u"NFC-e 000000008 de 21/05/2024 (EXCLUIDA) fora do arquivo: excluída"_s},
        {{9, QDate(2024, 5, 22), QDate(), QString()}, sped,
         u"NFC-e 000000009 de 22/05/2024 (sem situação) fora do arquivo: situação que o arquivo não informa"_s},
    };
    for (const auto &c : casos) {
        // Names the sale when a row fails, since all rows share one assertion.
        SCOPED_TRACE(c.venda.numero);
        const std::optional<QString> linha = VendaForaDoArquivo(c.venda, ini, fim, c.situacoes);
        // No line becomes an empty text here, which lets one comparison serve both outcomes.
        EXPECT_EQ(linha.value_or(QString()), c.linha);
    }
}
