/*
 * Checks the box script by raising message and input boxes while one is alive and comparing the
 * answers, the log and the failures it gathered. One test runs with no script, so Qt's own dialogs
 * come up and a zero-delay timer answers them from inside their event loop. Tests that want
 * failures use the plain TBoxScript and read Failures(), since ScriptedBoxes would turn each entry
 * into a failure of the running test on leaving scope.
 */
#include "platform/ui/box_script.h"

#include "testing/qstring_printer.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/ui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TBoxScript, AnswersTheExpectedBoxesInOrderAndLogsThem)
{
    ScriptedBoxes boxes;
    boxes.Expect("Deseja enviar?", "Confirmação", mrNo);
    // ExpectInput takes the prompt before the title, while InputBox and InputQuery take the title
    // first, so the two strings swap places between step and call.
    boxes.ExpectInput("Informe o numero", "Sequencia", "16");
    boxes.Expect("AJUSTE PROCESSADO", "vnFiscor");
    boxes.ExpectInput("Informe o numero", "Sequencia", "99", mrCancel);
    EXPECT_EQ(MessageDlg("Deseja enviar?", mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(InputBox("Sequencia", "Informe o numero", "15"), "16");
    ShowMessage("AJUSTE PROCESSADO");
    // The cancelled step carries "99", which must not reach v: InputQuery returns false and leaves
    // "15".
    QString v = "15";
    EXPECT_FALSE(InputQuery("Sequencia", "Informe o numero", v));
    EXPECT_EQ(v, "15");
    EXPECT_EQ(Q(boxes.Log()), Q(QStringList({"Confirmação | Deseja enviar?", "input Sequencia | Informe o numero",
                                              "vnFiscor | AJUSTE PROCESSADO", "input Sequencia | Informe o numero"})));
}

TEST(TBoxScript, UnexpectedAndMissingBoxesAreFailuresWithTheirText)
{
    TBoxScript script;
    script.Expect("PRIMEIRA", "vnFiscor");
    script.Expect("NUNCA", "Atenção", mrYes);
    ShowMessage("PRIMEIRA");
    // Titles are compared with their case, so the step stays pending and this one call yields two
    // failures: the box as unexpected and the step as never shown.
    EXPECT_EQ(MessageBox("NUNCA", "ATENÇÃO", mtConfirmation, {mbYes, mbNo}), mrCancel); // title differs
    EXPECT_EQ(Q(script.Failures()), Q(QStringList({"unexpected box: ATENÇÃO | NUNCA",
                                                   "box never shown: Atenção | NUNCA"})));
}

// A failure's box: its context line, a line break and any cause after it.
TEST(TBoxScript, AFailureIsItsContextLineThenItsCause)
{
    struct Case {
        const char *shown;
        bool matches;
    };
    // Only the first row has the exact context, the "\r" and a cause after it. The others lack the
    // break, the cause and the right context, in that order.
    const Case cases[] = {{"ERRO AO GRAVAR\rdisco cheio", true},
                          {"ERRO AO GRAVAR", false},
                          {"ERRO AO GRAVAR\r", false},
                          {"ERRO AO LER\rdisco cheio", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        TBoxScript script;
        script.ExpectFailure("ERRO AO GRAVAR", "vnFiscor");
        ShowMessage(c.shown);
        EXPECT_EQ(script.Failures().isEmpty(), c.matches) << script.Failures().join(u'\n').toStdString();
    }
}

TEST(MessageBoxes, WithoutAScriptTheQtDialogsShowTheBox)
{
    // Must be set before the QApplication is made, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so these locals are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "platform_ui_test";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QString seenTitle, seenText;
    // Queued before the call below because MessageDlg blocks: the callback runs in the box's own
    // event loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MessageDlg("Deseja enviar?", mtConfirmation, {mbYes, mbNo}), mrYes);
    EXPECT_EQ(seenTitle, "Confirmação");
    EXPECT_EQ(seenText, "Deseja enviar?");
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->setTextValue("42");
        dlg->accept();
    });
    EXPECT_EQ(InputBox("Sequencia", "Informe o numero", "15"), "42");
}

TEST(TBoxScript, OthersAnsweredTakesTheUnexpectedBoxesInTurnAndKeepsTheirTexts)
{
    TBoxScript script(TBoxScript::OthersAnswered);
    script.Expect("Esperada", "T");
    // One answer for three unexpected boxes: the first input box uses up "10", and the two after
    // it get the default, which is why "x" is replaced by an empty text.
    script.AnswerOthers({{mrOk, "10"}});
    QString valor;
    EXPECT_TRUE(InputQuery("Inutilizar", "Número Inicial", valor));
    EXPECT_EQ(valor, "10");
    ShowMessage("Esperada");  // the application's title: not the expected box, answered as another
    QString outro = "x";
    EXPECT_TRUE(InputQuery("Inutilizar", "Número Final", outro));  // then OK with an empty text
    EXPECT_EQ(outro, "");
    EXPECT_EQ(script.Texts(), (QStringList{"Número Inicial", "Esperada", "Número Final"}));
    EXPECT_EQ(script.Log().first(), "input Inutilizar | Número Inicial");
    EXPECT_EQ(script.Failures(), QStringList{"box never shown: T | Esperada"});
    // This empties the log and the texts alone; the pending steps and the recorded failures stay.
    script.ClearLog();
    EXPECT_TRUE(script.Texts().isEmpty());
    EXPECT_TRUE(script.Log().isEmpty());
}

// A box over a blocked input is a failure, expected or not, and still answered.
TEST(TBoxScript, ABoxShownWhileTheConditionHoldsIsAFailure)
{
    bool bloqueada = false;
    // With OthersAnswered an unexpected box is no failure in itself, so both failures below come
    // from the condition alone.
    TBoxScript script(TBoxScript::OthersAnswered);
    script.RefuseWhile([&] { return bloqueada; }, "the input is blocked");
    script.Expect("ESPERADA", "vnFiscor", mrYes);
    ShowMessage("LIVRE");
    bloqueada = true;
    // The box matches its step and gets mrYes, yet is still recorded as a failure; the step is
    // used up, so no "never shown" entry follows.
    EXPECT_EQ(MessageBox("ESPERADA", "vnFiscor", mtConfirmation, {mbYes, mbNo}), mrYes);
    ShowMessage("OUTRA");
    bloqueada = false;
    ShowMessage("DEPOIS");
    EXPECT_EQ(script.Texts(), (QStringList{"LIVRE", "ESPERADA", "OUTRA", "DEPOIS"}));
    EXPECT_EQ(script.Failures(), (QStringList{"box shown while the input is blocked: vnFiscor | ESPERADA",
                                              "box shown while the input is blocked: vnFiscor | OUTRA"}));
}

// A box shown from a window carries that window's title; with no window
// open over the main one, the program's title.
TEST(MessageBoxes, EachWindowsBoxesCarryItsOwnTitle)
{
    TestApplication app;
    ScriptedBoxes boxes;
    boxes.Expect("CLIENTE GRAVADO", "Clientes");
    boxes.Expect("PRODUTO GRAVADO", "Produtos");
    boxes.Expect("Deseja sair?", "Clientes", mrYes);
    boxes.Expect("NFC-e AUTORIZADA", ApplicationTitle());
    QDialog clientes;
    clientes.setWindowTitle("Clientes");
    // The title follows the window on top: "Clientes", then "Produtos" while the nested window is
    // open, "Clientes" again once it is accepted, and the program's title when both are closed.
    // Each accept comes last in its callback, to let the blocking ShowModalWindow return.
    QTimer::singleShot(0, &clientes, [&] {
        ShowMessage("CLIENTE GRAVADO");
        QDialog produtos(&clientes);
        produtos.setWindowTitle("Produtos");
        QTimer::singleShot(0, &produtos, [&] {
            ShowMessage("PRODUTO GRAVADO");
            produtos.accept();
        });
        ShowModalWindow(produtos);
        MessageDlg("Deseja sair?", mtCustom, {mbYes, mbNo});
        clientes.accept();
    });
    ShowModalWindow(clientes);
    ShowMessage("NFC-e AUTORIZADA");
}
