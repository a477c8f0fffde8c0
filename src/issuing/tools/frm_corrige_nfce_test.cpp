/*
 * Drives the correction dialog through its widgets against the fixture's database. Each of the
 * first three tests stores notes with Nota before building the dialog, because the list is read in
 * the constructor, and then checks the screen, the table through Isql, or both. Message boxes and
 * file dialogs are answered by a ScriptedBoxes object, whose expectations are set before the
 * action that opens them.
 */
#include "issuing/tools/frm_corrige_nfce.h"

#include "issuing/tools/nfce_tools_test_support.h"
#include "platform/ui/edit_mask.h"

#include <QComboBox>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The codes in the order shown; column 0 of the list is CODIGO.
QStringList Codigos(const TfrmCorrigeNFCe &frm)
{
    QStringList r;
    for (int i = 0; i < frm.dbgListaNFce->rowCount(); ++i)
        r << frm.dbgListaNFce->item(i, 0)->text();
    return r;
}

// Makes the row current, which is what the dialog's handlers read through currentRow. A code that
// is not listed leaves the current row unchanged.
void SelecionaLinha(TfrmCorrigeNFCe &frm, int codigo)
{
    for (int i = 0; i < frm.dbgListaNFce->rowCount(); ++i)
        if (frm.dbgListaNFce->item(i, 0)->text() == QString::number(codigo))
            frm.dbgListaNFce->setCurrentCell(i, 3);
}

} // namespace

TEST_F(NFCeToolsTest, CorrectionListsTheNotesWithIncompleteSendingData)
{
    // An empty string marks a value the note lacks; listada is whether the dialog should show it.
    struct Caso {
        const char *numero, *chave, *protocolo, *envio, *hora, *status;
        bool listada;
    };
    // The first six cases have a number and vary one sending value at a time. The last three lack
    // a positive number, and there the status alone decides: AUTORIZADA is listed, GERADA and
    // CONTIGENCIA are not.
    const Caso casos[] = {
        {"10", "K", "P", "2026-03-02", "10:00:00", "AUTORIZADA", false},   // complete
        {"11", "K", "", "2026-03-02", "10:00:00", "AUTORIZADA", true},     // key without protocol
        {"12", "", "P", "2026-03-02", "10:00:00", "AUTORIZADA", true},     // no key
        {"13", "K", "P", "1899-12-30", "10:00:00", "AUTORIZADA", true},    // the placeholder send date
        {"14", "K", "P", "", "10:00:00", "AUTORIZADA", true},              // no send date
        {"15", "K", "P", "2026-03-02", "", "PENDENTE", true},              // no send time
        {"", "", "", "", "", "GERADA", false},                             // no number, not authorised
        {"", "", "", "", "", "AUTORIZADA", true},                          // no number, authorised
        {"0", "", "", "", "", "CONTIGENCIA", false},                       // number 0
    };
    QStringList esperados;
    for (const Caso &c : casos) {
        TNota n;
        n.numero = QString::fromLatin1(c.numero);
        n.chave = QString::fromLatin1(c.chave);
        n.protocolo = QString::fromLatin1(c.protocolo);
        n.envio = QString::fromLatin1(c.envio);
        n.hora = QString::fromLatin1(c.hora);
        n.status = QString::fromLatin1(c.status);
        const int codigo = Nota(n);
        if (c.listada)
            esperados << QString::number(codigo);
    }
    TfrmCorrigeNFCe frm(Con(), QString());
    QStringList lista = Codigos(frm);
    // Both sides are sorted as text, so the comparison does not depend on where the database
    // places rows with a null number.
    lista.sort();
    esperados.sort();
    EXPECT_EQ(lista, esperados);
    EXPECT_FALSE(frm.edNumero->isEnabled());
}

TEST_F(NFCeToolsTest, CorrectionLoadsANoteByItsNumberAndRefusesOthers)
{
    TNota n;
    n.numero = QStringLiteral("5");
    // The missing protocol is what puts the note in the list and later blocks the confirmation.
    n.protocolo.clear();
    Nota(n);
    TfrmCorrigeNFCe frm(Con(), QString());
    Mostrar(frm);
    {
        ScriptedBoxes boxes;
        // The two refusals are expected in this order: first for the empty field, then for number
        // 77.
        boxes.Expect(QStringLiteral("NUMERO DO CUPOM INVALIDO"), ApplicationTitle());
        boxes.Expect(QStringLiteral("CUPOM NÃO ENCONTRADO"), ApplicationTitle());
        Clica(frm.btAjusManual);
        EXPECT_TRUE(frm.edNumero->isEnabled());
        QTest::keyClick(frm.edNumero, Qt::Key_Tab);       // empty
        EXPECT_TRUE(frm.edNumero->hasFocus());
        frm.edNumero->setText(QStringLiteral("77"));
        QTest::keyClick(frm.edNumero, Qt::Key_Tab);       // no such note
        // Pending events are handled before the focus and the selection are checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(frm.edNumero->hasFocus());
        EXPECT_EQ(frm.edNumero->selectedText(), "77");
        frm.edNumero->clear();
        Digita(frm.edNumero, QStringLiteral("5"));
    }
    // The number comes back padded to six digits and locked, which shows that the note was loaded.
    EXPECT_EQ(frm.edNumero->text(), "000005");
    EXPECT_FALSE(frm.edNumero->isEnabled());
    EXPECT_EQ(frm.edChave->text(), QString(44, u'3'));
    EXPECT_EQ(frm.edProtocolo->text(), "");
    EXPECT_EQ(MaskedText(frm.edDataEnvio), "02/03/2026 10:00:00");
    EXPECT_EQ(frm.edXML->text(), "/home/loja/xml/n.xml");
    EXPECT_EQ(frm.cbStatus->currentText(), "AUTORIZADA");
    Foto(frm, QStringLiteral("frm_corrige_nfce"));

    // A missing protocol refuses the confirmation; typed, it is written.
    {
        ScriptedBoxes boxes;
        // The status is still AUTORIZADA from the loading, so the check for empty fields applies.
        boxes.Expect(QStringLiteral("ALGUM CAMPO VAZIO PARA CONFIRMAR AJUSTE"), ApplicationTitle());
        Clica(frm.btConfirmar);
    }
    EXPECT_EQ(Isql("select PROT_NF from NFCE_CAPA where NUMERO_NF = 5"), "<null>");
    frm.edProtocolo->setText(QStringLiteral("135260000000099"));
    // A new date and time are set too, so the query below proves that the typed values are written
    // and not the loaded ones.
    SetMaskedText(frm.edDataEnvio, QStringLiteral("03/03/2026 11:12:13"));
    Clica(frm.btConfirmar);
    EXPECT_EQ(Isql("select PROT_NF || ' ' || DT_ENVIO || ' ' || HORA_ENVIO || ' ' || STATUS_NF from NFCE_CAPA"),
              "135260000000099 2026-03-03 11:12:13.0000 AUTORIZADA");
    EXPECT_EQ(frm.edNumero->text(), "");
    // With its protocol in place the note is complete, so the reloaded list is empty.
    EXPECT_EQ(frm.dbgListaNFce->rowCount(), 0);
}

TEST_F(NFCeToolsTest, CorrectionWithdrawsANoteFromThePopupAndResetsOneToGenerated)
{
    TNota n;
    n.numero = QStringLiteral("7");
    // The cleared key carries over to the second note, because n is reused; that is why both are
    // listed.
    n.chave.clear();
    const int excluida = Nota(n);
    n.numero = QStringLiteral("8");
    const int gerada = Nota(n);
    TfrmCorrigeNFCe frm(Con(), QString());
    Mostrar(frm);
    ASSERT_EQ(Codigos(frm), QStringList({QString::number(excluida), QString::number(gerada)}));

    SelecionaLinha(frm, excluida);
    // The action is triggered directly, without opening the menu. It works on the row made current
    // just before.
    frm.pComandos->actions().first()->trigger();   // "NOTA EXCLUIDA", without a question
    EXPECT_EQ(Codigos(frm), QStringList{QString::number(gerada)});
    // In SQL a null operand makes the whole concatenation null, so each column is turned into 'N'.
    // The six letters stand for number, series, protocol, send date, send time and XML path.
    EXPECT_EQ(Isql(QStringLiteral("select STATUS_NF || ' ' || coalesce(NUMERO_NF, 'N') || coalesce(SERIE_NF, 'N') || "
                                  "coalesce(PROT_NF, 'N') || coalesce(DT_ENVIO, 'N') || coalesce(HORA_ENVIO, 'N') || "
                                  "coalesce(CAM_XML, 'N') from NFCE_CAPA where CODIGO = %1").arg(excluida)),
              "EXCLUIDA NNNNNN");

    // "GERADA" on the loaded note: the question empties the fields, the row follows by its CODIGO.
    SelecionaLinha(frm, gerada);
    // The remaining note is now in row 0. The event goes to the viewport, which is where a table
    // receives its mouse input, at the middle of the number's cell.
    QTest::mouseDClick(frm.dbgListaNFce->viewport(), Qt::LeftButton, {},
                       frm.dbgListaNFce->visualItemRect(frm.dbgListaNFce->item(0, 3)).center());
    EXPECT_EQ(frm.edNumero->text(), "000008");
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Sera Zerado todos os campos referente envio da Nota\rCONFIRMA?"),
                     QStringLiteral("Atenção"), mrYes);
        // The handler runs when the box loses the focus, so the box needs the focus first. Index 0
        // is GERADA, and moving on to the button brings up the question.
        frm.cbStatus->setFocus();
        frm.cbStatus->setCurrentIndex(0);
        frm.btConfirmar->setFocus();
    }
    // The edits are empty, yet the confirmation below still finds the row, since the loaded CODIGO
    // is kept.
    EXPECT_EQ(frm.edNumero->text() + frm.edProtocolo->text() + frm.edXML->text(), "");
    Clica(frm.btConfirmar);
    // The number 8 survives a reset to GERADA, unlike the withdrawal above; protocol, send date
    // and path are null.
    EXPECT_EQ(Isql(QStringLiteral("select STATUS_NF || ' ' || NUMERO_NF || ' ' || coalesce(PROT_NF, 'N') || "
                                  "coalesce(DT_ENVIO, 'N') || coalesce(CAM_XML, 'N') from NFCE_CAPA where CODIGO = %1")
                       .arg(gerada)),
              "GERADA 8 NNN");
}

TEST_F(NFCeToolsTest, CorrectionXmlButtonGivesTheFolderWithItsSeparator)
{
    TfrmCorrigeNFCe frm(Con(), QStringLiteral("/srv/loja/ARQ. NFCE/nfe"));
    ScriptedBoxes boxes;
    boxes.ExpectOpenFile(QString(),
                         QStringLiteral("/home/loja/xml/35260311222333000181650010000000081000000089-nfe.xml"));
    // The second dialog is cancelled, to show that the folder already chosen is kept.
    boxes.ExpectOpenFile(QString(), QString(), mrCancel);
    frm.sbXML->click();
    EXPECT_EQ(frm.edXML->text(), "/home/loja/xml/");
    frm.sbXML->click();   // cancelled: unchanged
    EXPECT_EQ(frm.edXML->text(), "/home/loja/xml/");
}
