/*
 * Pins the wording of the pending sale box and the reading of the key behind it. The first test
 * runs a table of sales through TextoVendaPendente and compares the whole text, so a change to any
 * word or line break in the box has to be made here too. The second gives keys straight to
 * ImpressaEmContingencia.
 */
#include "app/counter/pending_sale.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PendingSale, TheBoxNamesTheSaleWhereItStandsAndWhatEachButtonDoes)
{
    // This key and the next differ only in the digit at index 34, right after the number
    // 000000042: 1 here, 9 there.
    const QString chaveNormal = u"35261211222333000181650010000000421000000513"_s;
    const QString chaveContingencia = u"35261211222333000181650010000000429000000513"_s;
    const QString inicio = u"NFCE Anterior Pendente!\rVENDA 12 DE 05/03/2026, TOTAL 10,00\r"_s;
    // Shared by the cases that may be discarded; the contingency case spells out its own ending,
    // which has no line for the No button.
    const QString descarta = u"\r\rSIM: ENVIAR NOVAMENTE\rNÃO: DESCARTAR A VENDA"_s;
    struct Caso {
        const char *nome;
        // The never sent case gives the series as "1 " and expects "SÉRIE 1,", which pins the
        // trimming.
        TVendaPendente venda;
        QString texto;
    } casos[] = {
        {"stored, never numbered", {12, u"GERADA"_s, 0, QString(), u"05/03/2026"_s, u"10,00"_s, QString(), QString()},
         inicio + u"AINDA SEM NÚMERO DE NFC-e"_s + descarta + u"\rCANCELAR: DECIDIR DEPOIS"_s},
        {"numbered, never sent", {12, u"GERADA"_s, 42, u"1 "_s, u"05/03/2026"_s, u"10,00"_s, QString(), QString()},
         inicio + u"NFC-e 000042, SÉRIE 1, AINDA NÃO ENVIADA"_s + descarta +
             u" E INUTILIZAR O NÚMERO 000042\rCANCELAR: DECIDIR DEPOIS"_s},
        {"refused",
         {12, u"PENDENTE"_s, 42, u"1"_s, u"05/03/2026"_s, u"10,00"_s, chaveNormal, u"Rejeição: NCM inexistente"_s},
         inicio + u"NFC-e 000042, SÉRIE 1, NÃO AUTORIZADA\rÚLTIMA RESPOSTA: Rejeição: NCM inexistente"_s + descarta +
             u" E INUTILIZAR O NÚMERO 000042\rCANCELAR: DECIDIR DEPOIS"_s},
        // Its key is on the customer's receipt: only sent again, never discarded.
        {"printed in contingency, refused",
         {12, u"PENDENTE"_s, 42, u"1"_s, u"05/03/2026"_s, u"10,00"_s, chaveContingencia, u"Rejeição: x"_s},
         inicio + u"NFC-e 000042, SÉRIE 1, IMPRESSA EM CONTINGÊNCIA E RECUSADA PELA SEFAZ\rÚLTIMA RESPOSTA: "
                  u"Rejeição: x\r\rSIM: ENVIAR NOVAMENTE, COM A MESMA CHAVE (CORRIJA ANTES O QUE A SEFAZ RECUSOU)\r"
                  u"CANCELAR: DECIDIR DEPOIS"_s},
    };
    // The case name goes into the failure message, and EXPECT_EQ lets the remaining cases run
    // after a mismatch.
    for (const Caso &c : casos)
        EXPECT_EQ(TextoVendaPendente(c.venda), c.texto) << c.nome;
}

TEST(PendingSale, OnlyAFullKeyWithTpEmis9IsPrintedInContingency)
{
    EXPECT_TRUE(ImpressaEmContingencia(u"35261211222333000181650010000000429000000513"_s));
    EXPECT_FALSE(ImpressaEmContingencia(u"35261211222333000181650010000000421000000513"_s));
    // The 9 is still at index 34 here, so only the length test can turn this key down.
    EXPECT_FALSE(ImpressaEmContingencia(u"3526121122233300018165001000000042900000051"_s));   // 43 digits
    EXPECT_FALSE(ImpressaEmContingencia(QString()));
}

} // namespace
