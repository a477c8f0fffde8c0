/*
 * Drives the sequence window as a user would, against notes stored in the test database. One test
 * stores notes around a period, types its two dates, clicks the check button and compares the
 * three result fields. The other types a date into the first field and leaves it with Tab, to see
 * whether focus may move on. Both rely on the fixture emptying the sales tables before each test,
 * since a leftover note would change the numbers found.
 */
#include "issuing/tools/frm_verif_seq.h"

#include "issuing/tools/nfce_tools_test_support.h"
#include "platform/ui/edit_mask.h"

#include <QPlainTextEdit>

namespace {

struct Resultado {
    QString inicial, final, saltos;
};

// Types both dates through the edit mask and clicks the button, so the fields read back are what
// the window shows after its own handler ran. Calling it again on the same window replaces the
// dates.
Resultado Verifica(TfrmVerifSeq &frm, const QString &de, const QString &ate)
{
    SetMaskedText(frm.edDataInicial, de);
    SetMaskedText(frm.edDataFinal, ate);
    QTest::mouseClick(frm.btVerifica, Qt::LeftButton);
    return {frm.edSInicial->text(), frm.edSFinal->text(), frm.mmSaltos->toPlainText()};
}

} // namespace

// 1, 2, 3, 5 and 8 in the period; 8 on its last date; 6 the day after;
// 2 also in a second series; a withdrawn note without number.
TEST_F(NFCeToolsTest, SequenceListsTheMissingNumbersOfThePeriod)
{
    for (int n : {1, 2, 3, 5})
        Nota(n, QStringLiteral("2026-03-0%1").arg(n));
    Nota(8, QStringLiteral("2026-03-10"));
    Nota(6, QStringLiteral("2026-03-11"));
    // Number 2 now exists twice, which must neither add a gap nor hide one.
    TNota outraSerie;
    outraSerie.numero = QStringLiteral("2");
    outraSerie.serie = QStringLiteral("2");
    Nota(outraSerie);
    TNota excluida;
    excluida.status = QStringLiteral("EXCLUIDA");
    Nota(excluida);

    TfrmVerifSeq frm(Con());
    Mostrar(frm);
    const Resultado r = Verifica(frm, QStringLiteral("01/03/2026"), QStringLiteral("10/03/2026"));
    EXPECT_EQ(r.inicial, "000001");
    EXPECT_EQ(r.final, "000008");
    // 6 is listed although a note carries it, because that note was sent outside the period.
    EXPECT_EQ(r.saltos, "000004,000006,000007");
    Foto(frm, QStringLiteral("frm_verif_seq"));

    // The next day holds 6 alone; a period before every note holds nothing.
    const Resultado dia = Verifica(frm, QStringLiteral("11/03/2026"), QStringLiteral("11/03/2026"));
    // Joined, the three texts prove lowest and highest are both 000006 and the gap list is empty.
    EXPECT_EQ(dia.inicial + dia.final + dia.saltos, "000006000006");
    const Resultado vazio = Verifica(frm, QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"));
    EXPECT_EQ(vazio.inicial, "000000");
    EXPECT_EQ(vazio.final, "000000");
    EXPECT_EQ(vazio.saltos, "");
}

TEST_F(NFCeToolsTest, SequenceRefusesAnInvalidDateOnLeavingTheField)
{
    TfrmVerifSeq frm(Con());
    Mostrar(frm);
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DATA INVALIDA"), ApplicationTitle());
        Digita(frm.edDataInicial, QStringLiteral("31022026"));
        // Lets events still queued after the Tab run before focus and selection are read.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(frm.edDataInicial->hasFocus());
    EXPECT_EQ(frm.edDataInicial->selectedText(), "31/02/2026");
    {
        ScriptedBoxes boxes;   // a valid date passes without a box
        frm.edDataInicial->clear();
        Digita(frm.edDataInicial, QStringLiteral("28022026"));
    }
    EXPECT_FALSE(frm.edDataInicial->hasFocus());
}
