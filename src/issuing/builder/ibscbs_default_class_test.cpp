/*
 * Runs the settings' default classification from INI keys to verdict, one table row per case. Each
 * row fills an in-memory settings object, reads the pair back and then checks it for a date and a
 * model, so the fallback and the refusal are tested together. The reading is asserted apart from
 * the check, since it must hand over even a pair that the table refuses.
 */
#include "issuing/builder/ibscbs_default_class.h"

#include "fiscal/core/ini_file.h"
#include "issuing/builder/ibscbs_item.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The settings' default classification, checked against the official table
// for the note's date and model: refused with a message naming the setting.
TEST(ClassificacaoPadraoIbsCbs, FromTheSettingsCheckedAgainstTheTable)
{
    // The pair 000 / 000003 comes twice on the same date to show that the model alone decides: 55
    // accepts it, 65 refuses it.
    const struct {
        QString cst, cClassTrib;   // the settings' keys; empty: absent
        QDate emissao;
        int modelo;
        QString recusa;            // part of the message; empty: accepted
    } casos[] = {
        {u""_s, u""_s, QDate(2026, 3, 2), 65, u""_s},   // the default's default, 000 / 000001
        {u"200"_s, u"200034"_s, QDate(2026, 3, 2), 65, u""_s},
        {u"000"_s, u"000003"_s, QDate(2026, 3, 2), 55, u""_s},   // indNFe 1, indNFCe 0
        {u"000"_s, u"000003"_s, QDate(2026, 3, 2), 65, u"CCLASSTRIB_PADRAO=000003): cClassTrib não permitido na NFC-e"_s},
        {u"000"_s, u"999999"_s, QDate(2026, 3, 2), 55, u"cClassTrib inexistente na tabela oficial"_s},
        {u"999"_s, u"000001"_s, QDate(2026, 3, 2), 55, u"CST_PADRAO=999, CCLASSTRIB_PADRAO=000001): CST inexistente"_s},
        {u"000"_s, u"200034"_s, QDate(2026, 3, 2), 55, u"cClassTrib de outro CST (200)"_s},
        {u""_s, u""_s, QDate(2025, 12, 31), 55, u"CST_PADRAO=000, CCLASSTRIB_PADRAO=000001): cClassTrib fora de vigência em 31/12/2025"_s},
    };
    for (const auto &c : casos) {
        TMemIniFile ini;
        // The leading space must be gone when the pair is read back, which tests the trim; an
        // empty cell leaves the key unwritten, the absent case.
        if (!c.cst.isEmpty())
            ini.WriteString(u"IBSCBS"_s, u"CST_PADRAO"_s, u" "_s + c.cst);
        if (!c.cClassTrib.isEmpty())
            ini.WriteString(u"IBSCBS"_s, u"CCLASSTRIB_PADRAO"_s, c.cClassTrib);
        const TClassificacaoIbsCbs p = ClassificacaoPadraoIbsCbsDasConfiguracoes(ini);
        EXPECT_EQ(p.cst, c.cst.isEmpty() ? u"000"_s : c.cst);
        EXPECT_EQ(p.cClassTrib, c.cClassTrib.isEmpty() ? u"000001"_s : c.cClassTrib);
        // Stays empty when nothing is raised, which is how an accepted row is told from a refused
        // one.
        QString erro;
        try {
            ConfereClassificacaoPadraoIbsCbs(p, c.emissao, c.modelo);
        } catch (const EIbsCbs &e) {
            erro = e.Message();
        }
        if (c.recusa.isEmpty())
            EXPECT_EQ(erro, QString()) << Q(c.cClassTrib);
        else
            EXPECT_TRUE(erro.startsWith(u"Classificação padrão do IBS/CBS das configurações (seção IBSCBS, "_s) &&
                        erro.contains(c.recusa))
                << Q(erro);
    }
}

} // namespace
