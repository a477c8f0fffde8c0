/*
 * Drives masks, typing rules, focus moves, modal windows, file dialogs and the text-fit check with
 * simulated keys and clicks or scripted answers. The focus tests share FocusForm, a small window
 * whose handlers count or log their runs in locals of the test, so both the order and the number
 * of calls can be compared. Calls that block are ended by a script or by a zero-delay timer queued
 * beforehand, which fires inside their event loop.
 */
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/text_fit_test_support.h"

#include "platform/ui/box_script_test_support.h"
#include "platform/ui/ui_test_support.h"
#include "testing/qstring_printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

TEST(EditMask, TheTextKeepsTheLiteralsAndABlankForEveryPositionNotTyped)
{
    // Declared first in the tests that use widgets: a widget needs a living application, and
    // locals are destroyed in reverse order, so the widgets go before it.
    TestApplication app;
    struct Case {
        const char *mask, *typed, *text;
    };
    // In "123a4" the "a" is refused, as no later position takes a letter, and 1234 fills "12.34 ".
    // The same happens to "x" and "y" at the check digits of the CNPJ. The plate stays in lower
    // case because its mask has no ">".
    const Case cases[] = {
        {"99.999.999/9999-99", "12345678000195", "12.345.678/0001-95"},
        {"99.999.999/9999-99", "", "  .   .   /    -  "},
        {"99.999.999/9999-99", "123a4", "12.34 .   /    -  "},
        {"(99)999999999", "11987654321", "(11)987654321"},
        {"(99)999999999", "1133335555", "(11)33335555 "},
        {"99999-999", "01310100", "01310-100"},
        {"99999-999", "", "     -   "},
        {"AAA-9999/AA", "abc1234sp", "abc-1234/sp"},
        {"AAA-9999/AA", "", "   -    /  "},
        // The CNPJ, which may hold letters: upper case, its check digits digits only.
        {">AA.AAA.AAA/AAAA-00", "12abc34501de35", "12.ABC.345/01DE-35"},
        {">AA.AAA.AAA/AAAA-00", "12345678000195", "12.345.678/0001-95"},
        {">AA.AAA.AAA/AAAA-00", "12abc34501dexy", "12.ABC.345/01DE-  "},
        {">AA.AAA.AAA/AAAA-00", "", "  .   .   /    -  "},
    };
    for (const Case &c : cases) {
        QLineEdit ed;
        SetEditMask(&ed, c.mask);
        ed.show();
        ed.setFocus();
        // Typing starts at the mask's first position, with nothing selected.
        ed.home(false);
        QTest::keyClicks(&ed, c.typed);
        EXPECT_EQ(Q(MaskedText(&ed)), Q(QString(c.text))) << c.mask << " typed " << c.typed;
        // The text read back holds literals and blanks, so a second edit with the same mask must
        // put each character back in its own position; a blank in the middle, as after "12.34",
        // must not pull the later ones to the left.
        QLineEdit again;
        SetEditMask(&again, c.mask);
        SetMaskedText(&again, MaskedText(&ed));
        EXPECT_EQ(Q(MaskedText(&again)), Q(QString(c.text))) << "stored and shown again";
    }
}

namespace {

// Three edits, one disabled between the second and the third, and a button.
struct FocusForm {
    FocusForm()
    {
        auto *l = new QVBoxLayout(&dlg);
        // The casts give the braced list one common type. The controls were created in this same
        // order, which is also Qt's default Tab order.
        for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(off),
                           static_cast<QWidget *>(c), static_cast<QWidget *>(ok)})
            l->addWidget(w);
        off->setEnabled(false);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++clicks; });
        EnterMovesFocus(&dlg);
        dlg.show();
        // A widget becomes the application's focus widget only while its window is active, so the
        // tests could not check the focus without this.
        QApplication::setActiveWindow(&dlg);
        a->setFocus();
    }
    // Must stay the first member: members are initialised in the order of declaration, and the
    // controls below take it as their parent.
    QDialog dlg;
    QLineEdit *a = new QLineEdit(&dlg), *b = new QLineEdit(&dlg), *off = new QLineEdit(&dlg), *c = new QLineEdit(&dlg);
    QPushButton *ok = new QPushButton("OK", &dlg);
    int clicks = 0;
};

} // namespace

TEST(EnterMovesFocus, EnterGoesToTheNextEnabledControlAndClicksAButton)
{
    TestApplication app;
    FocusForm f;
    ASSERT_EQ(QApplication::focusWidget(), f.a);
    // Return and keypad Enter are different keys in Qt; both are tried here, and both must move
    // the focus.
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    QTest::keyClick(f.b, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), f.c); // the disabled edit is skipped
    QTest::keyClick(f.c, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.ok);
    QTest::keyClick(f.ok, Qt::Key_Return);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.dlg.isVisible()); // Enter is not the dialog's accept
}

TEST(SetOnExit, TheExitRunsBeforeTheNextControlAndAnExitThatSetsTheFocusStopsTheMove)
{
    TestApplication app;
    FocusForm f;
    QStringList log;
    struct FocusInLog : QObject {
        QStringList *log;
        explicit FocusInLog(QStringList *l) : log(l) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::FocusIn)
                *log << "in " + o->objectName();
            // False lets the event go on to the edit, so the logger only watches.
            return false;
        }
    } inLog(&log);
    f.b->setObjectName("b");
    f.c->setObjectName("c");
    f.b->installEventFilter(&inLog);
    f.c->installEventFilter(&inLog);

    enum { Nothing, Keep, ToC } what = Nothing;
    // The handler reads `what` by reference, so this one exit serves the three runs below: let go,
    // keep the focus, or send it elsewhere.
    SetOnExit(f.a, [&] {
        log << "exit a";
        if (what == Keep)
            f.a->setFocus();
        else if (what == ToC)
            f.c->setFocus();
    });
    QTest::keyClick(f.a, Qt::Key_Tab);
    EXPECT_EQ(Q(log), Q(QStringList{"exit a", "in b"}));
    EXPECT_EQ(QApplication::focusWidget(), f.b);

    log.clear();
    f.a->setFocus();
    what = Keep;
    QTest::keyClick(f.a, Qt::Key_Return);
    // No "in b" here: the exit took the focus back before b got a focus-in.
    EXPECT_EQ(Q(log), Q(QStringList{"exit a"}));
    EXPECT_EQ(QApplication::focusWidget(), f.a);

    log.clear();
    what = ToC;
    QTest::keyClick(f.a, Qt::Key_Tab);
    // Tab alone would go to b; the exit's own setFocus wins, and b is passed over without a
    // focus-in.
    EXPECT_EQ(Q(log), Q(QStringList{"exit a", "in c"}));
    EXPECT_EQ(QApplication::focusWidget(), f.c);
}

// Three fields counting their handlers: an exit that refuses keeps the focus,
// and the field the user went to runs neither its enter nor its exit.
TEST(SetOnExit, ARefusingExitRunsNoHandlerOfTheNextField)
{
    TestApplication app;
    FocusForm f;
    int saidasA = 0, saidasB = 0, entradasB = 0, saidasC = 0;
    SetOnExit(f.a, [&] {
        ++saidasA;
        f.a->setFocus();
    });
    SetOnExit(f.b, [&] { ++saidasB; });
    OnEnter(f.b, [&] { ++entradasB; });
    SetOnExit(f.c, [&] { ++saidasC; });
    QTest::keyClick(f.a, Qt::Key_Tab);
    // Runs what is still queued, so that a handler called late would be counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.a);
    EXPECT_EQ(saidasA, 1);
    // The sum is zero only if none of the three handlers ran, as the counters only go up.
    EXPECT_EQ(saidasB + entradasB + saidasC, 0);
}

// Once edited, a mask with required positions cannot be left incomplete;
// Esc gives back the text it had, and an edit not touched leaves freely.
TEST(EditMask, ARequiredPositionKeepsTheFocusUntilFilledOrAbandoned)
{
    TestApplication app;
    FocusForm f;
    SetEditMask(f.a, "AAA-9999/AA");
    // FocusForm gave a the focus before the mask's filter was installed. Going to b and back lets
    // the filter see a focus-in and note the text that Esc will restore.
    f.b->setFocus();
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.b) << "not edited";
    {
        // The script lives only for the refused exit: its destructor fails the test if the box did
        // not come.
        ScriptedBoxes boxes;
        boxes.Expect(QString::fromUtf16(kMascaraIncompleta), ApplicationTitle());
        f.a->setFocus();
        f.a->home(false);
        // The three letters and two of the optional digits are filled, but the two required
        // positions after the slash are not, so the edit is incomplete.
        QTest::keyClicks(f.a, "ABC12");
        QTest::keyClick(f.a, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.a);
    }
    // The refused exit did not count as leaving, so the text noted on entry is still the empty one
    // and not "ABC12". Restoring it with setText also clears the modified flag, which is why the
    // next Tab leaves without a box.
    QTest::keyClick(f.a, Qt::Key_Escape);
    EXPECT_EQ(Q(MaskedText(f.a)), Q(QString("   -    /  ")));
    QTest::keyClick(f.a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    f.a->setFocus();
    f.a->home(false);
    // After "12" the cursor stands on an optional digit; "S" does not fit there and goes to the
    // next position that takes a letter, behind the slash. That leaves two blanks, as in "ABC-12
    // /SP".
    QTest::keyClicks(f.a, "ABC12SP");   // the digits are optional
    QTest::keyClick(f.a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    EXPECT_EQ(Q(MaskedText(f.a)), Q(QString("ABC-12  /SP")));
}

TEST(SetDigitsOnly, OnlyDigitsAreTaken)
{
    TestApplication app;
    QLineEdit ed;
    SetDigitsOnly(&ed);
    ed.show();
    ed.setFocus();
    // The keys are judged one by one, so "." "a" and "-" drop out and leave "123"; Backspace then
    // takes the 3, which shows that editing keys still work.
    QTest::keyClicks(&ed, "12.a3-");
    QTest::keyClick(&ed, Qt::Key_Backspace);
    EXPECT_EQ(Q(ed.text()), Q(QString("12")));
    ed.clear();
    // insert hands over its text as one change, like a paste, so the "a" makes the validator
    // refuse the digits with it.
    ed.insert("4a5");
    EXPECT_EQ(Q(ed.text()), Q(QString()));
}

// Digits and letters, the letters upper-cased; with the punctuation also
// ".", "/" and "-"; anything else refused as typed, a paste holding it whole.
TEST(SetDigitsAndLetters, DigitsAndUpperCaseLettersAreTaken)
{
    TestApplication app;
    struct Case {
        bool pontuacao;
        const char *typed, *text, *pasted, *afterPaste;
    };
    // Without the punctuation "12.ab3-ç" loses ".", "-" and "ç" as typed and gives "12AB3", while
    // the pasted "12.ab" is refused whole for its one dot. With it the dots, slash and dash stay,
    // but a blank or "*" is still refused.
    const Case cases[] = {
        {false, "12.ab3-ç", "12AB3", "1a2b", "1A2B"},
        {false, "a1 b2", "A1B2", "12.ab", ""},
        {true, "12.ab3/0001-9ç", "12.AB3/0001-9", "12.abc.345/01de-35", "12.ABC.345/01DE-35"},
        {true, "a b", "AB", "a*b", ""},
    };
    for (const Case &c : cases) {
        QLineEdit ed;
        SetDigitsAndLetters(&ed, c.pontuacao);
        ed.show();
        ed.setFocus();
        // Decoded from UTF-8 first, so that "ç" is one character and not two bytes.
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(&ed, char(ch.unicode()));
            else   // a key of no ASCII character, by its text
                QTest::sendKeyEvent(QTest::Click, &ed, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        EXPECT_EQ(Q(ed.text()), Q(QString(c.text))) << c.typed;
        ed.clear();
        ed.insert(QString::fromUtf8(c.pasted));
        EXPECT_EQ(Q(ed.text()), Q(QString(c.afterPaste))) << c.pasted;
    }
}

// The focused control's key handler sees Enter first; one that takes it keeps
// the focus where it left it; a shown pick list is left its Enter; Esc goes back.
TEST(EnterMovesFocus, TheControlSeesEnterFirstAndEscGoesBackWhereAsked)
{
    TestApplication app;
    FocusForm f;
    bool lista = false, tomar = false;
    QStringList log;
    OnKeyDown(f.b, [&](QKeyEvent *e) {
        log << (IsEnterKey(e) ? "enter b" : "key b");
        return tomar;
    });
    // FocusForm already called this without options, so the window now gets them by a second call.
    // The log below holds one entry for each key, so the handler must not run twice.
    EnterMovesFocus(&f.dlg, {.leaveEnter = [&] { return lista; }, .escMovesBack = true});
    f.b->setFocus();
    QTest::keyClick(f.b, Qt::Key_X);
    QTest::keyClick(f.b, Qt::Key_Return);
    EXPECT_EQ(Q(log), Q(QStringList{"key b", "enter b"}));
    EXPECT_EQ(QApplication::focusWidget(), f.c);
    f.b->setFocus();
    tomar = true;
    QTest::keyClick(f.b, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    tomar = false;
    // With leaveEnter true the focus stays on b although its handler did not take the key; the
    // handler still runs, once.
    lista = true;
    log.clear();
    QTest::keyClick(f.b, Qt::Key_Return);
    EXPECT_EQ(Q(log), Q(QStringList{"enter b"})); // by the control's own handler
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    f.c->setFocus();
    // Going back from c skips the disabled edit, as going forward does.
    QTest::keyClick(f.c, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), f.b);
    // b has a key handler, but it returns false here, so Esc still moves the focus.
    QTest::keyClick(f.b, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), f.a);
    // A QDialog closes on Esc by default; here the key must only move the focus.
    EXPECT_TRUE(f.dlg.isVisible());
}

// A message box shown while a control has the focus runs no exit of it.
TEST(SetOnExit, AMessageBoxRunsNoExit)
{
    TestApplication app;
    FocusForm f;
    int saidas = 0;
    SetOnExit(f.a, [&] { ++saidas; });
    // ShowMessage blocks until its box is closed, so the closing is queued first and runs while
    // the box is the active modal widget.
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    ShowMessage("AVISO");
    EXPECT_EQ(saidas, 0);
    // Asks the window for the focus it remembers, which does not depend on the window being active
    // again after the box.
    EXPECT_EQ(f.dlg.focusWidget(), f.a);
}

// Three fields counting their handlers: a box shown by an exit that then
// refuses runs no second exit, and the next field sees no handler.
TEST(SetOnExit, AMessageBoxShownInAnExitRunsNoSecondExit)
{
    TestApplication app;
    FocusForm f;
    int saidasA = 0, entradasB = 0, saidasB = 0;
    // The exit loses the focus twice in one go: first by Tab, then to the box it shows itself.
    // Only the first may count, or saidasA would reach 2.
    SetOnExit(f.a, [&] {
        ++saidasA;
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        ShowMessage("Erro na Data Informada");
        f.a->setFocus();
    });
    OnEnter(f.b, [&] { ++entradasB; });
    SetOnExit(f.b, [&] { ++saidasB; });
    QTest::keyClick(f.a, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(saidasA, 1);
    EXPECT_EQ(entradasB + saidasB, 0);
    EXPECT_EQ(f.dlg.focusWidget(), f.a);
}

// A window closed and destroyed with the focus in a control runs no exit of
// it: the exit would see the window's members already gone.
TEST(SetOnExit, AClosedWindowRunsNoExitWhenItIsDestroyed)
{
    TestApplication app;
    // Declared outside the block because the form is destroyed at its end, and the handler's
    // reference must still be valid then.
    int saidas = 0;
    {
        FocusForm f;
        SetOnExit(f.a, [&] { ++saidas; });
        // The window closes with the focus still in a, and the destructor follows at once at the
        // closing brace.
        f.dlg.close();
    }
    EXPECT_EQ(saidas, 0);
}

TEST(TModalScript, EachWindowShownIsHandedToItsStepByNameAndStrayOnesAreFailures)
{
    TestApplication app;
    QDialog first, stray;
    // The script knows a window by its object name; `stray` has none and is logged by its class,
    // "QDialog".
    first.setObjectName("TfrmEmpresa");
    auto *ok = new QPushButton("GRAVAR", &first);
    QObject::connect(ok, &QPushButton::clicked, &first, &QDialog::accept);
    TModalScript modals;
    modals.Expect("TfrmEmpresa", [](QDialog &d) {
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.findChild<QPushButton *>(), Qt::LeftButton);
    });
    // Left unused by design of the check: the stray window does not match it, so the failures list
    // both the window nobody expected and the step that never came.
    modals.Expect("TfrmNunca", [](QDialog &) {});
    EXPECT_EQ(ShowModalWindow(first), QDialog::Accepted);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(ShowModalWindow(stray), QDialog::Rejected);
    EXPECT_EQ(Q(modals.Log()), Q(QStringList{"TfrmEmpresa", "QDialog"}));
    EXPECT_EQ(Q(modals.Failures()), Q(QStringList{"unexpected window: QDialog", "window never shown: TfrmNunca"}));
}

// A modal window that took the focus gives it back to the opener's control
// on closing, through exec() (closed from inside) or a script's step.
TEST(ShowModalWindow, TheFocusGoesBackToTheOpenersControlAndEnterMovesOn)
{
    TestApplication app;
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *primeiro = new QLineEdit(&janela), *cliente = new QLineEdit(&janela), *produto = new QLineEdit(&janela);
    for (QLineEdit *e : {primeiro, cliente, produto})
        layout->addWidget(e);
    EnterMovesFocus(&janela);
    janela.show();
    janela.activateWindow();
    // Focus checks mean nothing until the window is really active, and activation may arrive
    // through the event loop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    for (const bool script : {false, true}) {
        SCOPED_TRACE(script ? "script" : "exec");
        cliente->setFocus();
        QDialog dlg(&janela);
        dlg.setObjectName("TfrmConfFIS");
        auto *campo = new QLineEdit(&dlg);
        // The same steps serve both ways of showing the window. It waits until campo has the
        // focus, since otherwise cliente would never have lost it, and hiding the dialog is what
        // ends exec().
        const auto usar = [&](QDialog &d) {
            d.activateWindow();
            campo->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([&] { return campo->hasFocus(); }));
            d.hide();
        };
        // Made only in the second pass, so that the first one goes through exec(); it goes out of
        // scope with each pass.
        std::unique_ptr<TModalScript> modals;
        if (script) {
            modals = std::make_unique<TModalScript>();
            modals->Expect("TfrmConfFIS", usar);
        } else {
            QTimer::singleShot(0, &dlg, [&] { usar(dlg); });
        }
        ShowModalWindow(dlg);
        // The activation comes back through the event loop, before any key typed after it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == cliente; }, 2000));
        // The key goes to whatever holds the focus, as a user's would, and must lead from cliente
        // to produto.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), produto);
    }
}

TEST(TOpenDialog, TheScriptChoosesOrCancelsAndTheFilterBecomesQtsForm)
{
    ScriptedBoxes boxes;
    boxes.ExpectOpenFile("Selecione o Certificado", "/srv/bd/NFCE.FDB");
    boxes.ExpectOpenFile("Selecione o Certificado", "", mrCancel);
    TOpenDialog dlg;
    dlg.Title = "Selecione o Certificado";
    dlg.Filter = "Arquivos FDB (*.fdb)|*.fdb|Todos os Arquivos (*.*)|*.*";
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "/srv/bd/NFCE.FDB");
    // A cancelled dialog returns false and leaves the name chosen before untouched.
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "/srv/bd/NFCE.FDB");
    // A description that already shows its pattern keeps it once. "Texto" has none, so its
    // patterns are added in parentheses, with the semicolon turned into a blank.
    EXPECT_EQ(Q(QtFileFilter(dlg.Filter)), Q(QString("Arquivos FDB (*.fdb);;Todos os Arquivos (*.*)")));
    EXPECT_EQ(Q(QtFileFilter("Texto|*.txt;*.csv")), Q(QString("Texto (*.txt *.csv)")));
}

TEST(TSaveDialog, ProposesTheNameInTheFolderAndAddsTheDefaultExtension)
{
    ScriptedBoxes boxes;
    // A chosen name without an extension gets DefaultExt, so "maio" becomes "maio.txt"; "maio.dat"
    // in the next step keeps its own, though the filter lists only *.txt.
    boxes.ExpectSaveFile("Salvar Arquivo", "/srv/fiscal/maio");
    boxes.ExpectSaveFile("Salvar Arquivo", "/srv/fiscal/maio.dat");
    boxes.ExpectSaveFile("Salvar Arquivo", "", mrCancel);
    TSaveDialog dlg;
    dlg.Title = "Salvar Arquivo";
    dlg.Filter = "Arquivos Texto|*.txt";
    dlg.DefaultExt = "txt";
    dlg.InitialDir = "/opt/vnfiscor";
    dlg.FileName = "ArquivoSintegraVCL";
    ASSERT_TRUE(dlg.Execute());
    // Read before the next Execute, as the script holds a single proposed path. It joins
    // InitialDir and FileName, without the default extension.
    EXPECT_EQ(Q(boxes.Proposed()), Q(QString("/opt/vnfiscor/ArquivoSintegraVCL")));
    EXPECT_EQ(Q(dlg.FileName), Q(QString("/srv/fiscal/maio.txt")));
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(Q(dlg.FileName), Q(QString("/srv/fiscal/maio.dat")));
    EXPECT_FALSE(dlg.Execute());
    // A cancelled dialog is logged too, by its kind and title.
    EXPECT_EQ(Q(boxes.Log().last()), Q(QString("save file Salvar Arquivo")));
}

TEST(TextFit, EachControlNarrowerThanItsTextIsNamed)
{
    TestApplication app;
    QWidget janela;
    janela.resize(600, 400);
    // Gives each control a fixed width under the window, which then owns it. They all lie at the
    // same corner; the overlap is not among the findings expected below.
    const auto em = [&janela](QWidget *w, int largura) {
        w->setParent(&janela);
        w->setGeometry(0, 0, largura, 24);
        return w;
    };
    em(new QLabel("CFOP - NAT. DA OPERAÇÃO"), 40)->setObjectName("cortado");
    em(new QLabel("CFOP"), 200)->setObjectName("inteiro");
    em(new QPushButton("CADASTRO EMPRESA"), 50)->setObjectName("botao");
    em(new QCheckBox("VALIDA ESTOQUE"), 40)->setObjectName("caixa");
    auto *cpf = static_cast<QLineEdit *>(em(new QLineEdit, 40));
    cpf->setObjectName("cpf");
    // The edit is empty and still named below: the 14 characters of its mask do not fit in 40
    // pixels.
    cpf->setInputMask("999.999.999-99");
    auto *chave = static_cast<QLineEdit *>(em(new QLineEdit, 60));
    chave->setObjectName("chave");
    // Also named while empty: up to 44 characters in a width fixed at 60.
    chave->setMaxLength(44);
    chave->setFixedWidth(60);
    // A read-only edit is judged by the value it shows; an editable one scrolls.
    auto *natureza = static_cast<QLineEdit *>(em(new QLineEdit("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"), 120));
    natureza->setObjectName("natureza");
    natureza->setReadOnly(true);
    // An editable one scrolls as typed; a text the window put there shows its start.
    auto *digitado = static_cast<QLineEdit *>(em(new QLineEdit, 120));
    digitado->setObjectName("digitado");
    em(new QLineEdit("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"), 120)->setObjectName("fim");
    // Same text and width as `fim`, whose cursor stays at the end and shows the last words. Only
    // `fim` is named.
    auto *inicio = static_cast<QLineEdit *>(em(new QLineEdit, 120));
    inicio->setObjectName("inicio");
    SetTextFromStart(inicio, "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS");
    // A mask shows its blanks as blanks.
    auto *fone = static_cast<QLineEdit *>(em(new QLineEdit, 200));
    fone->setObjectName("fone");
    fone->setInputMask("(99)999999999;_");
    auto *cep = static_cast<QLineEdit *>(em(new QLineEdit, 200));
    cep->setObjectName("cep");
    // Same width as `fone`, but SetEditMask fills open positions with blanks, while the mask of
    // `fone` shows "_"; only `fone` is named.
    SetEditMask(cep, "99999-999");
    // A grid's number column by its display format; a grid inside the window.
    TClientDataSet itens(QStringLiteral("cdsItens"));
    itens.FieldDefs().Add("QUANT", ftFloat);
    itens.FieldDefs().Add("V_UNIT", ftFloat);
    itens.FieldDefs().Add("V_TOTAL", ftCurrency);
    itens.CreateDataSet();
    auto *grade = new TDBGrid(&janela);
    grade->setObjectName("grade");
    grade->SetDataSet(&itens);
    grade->AddColumn("QUANT", QString(), 60);
    grade->AddColumn("V_UNIT", QString(), 60, true, "0.00");
    grade->AddColumn("V_TOTAL", QString(), 60, true);
    grade->setGeometry(0, 100, 200, 100);
    auto *lista = new TDBGrid(&janela);
    lista->setObjectName("lista");
    // Top 350 plus height 100 makes 450, past the window's 400.
    lista->setGeometry(300, 350, 200, 100);   // below the window's bottom
    // A page scrolls up and down only.
    auto *pagina = new QScrollArea(&janela);
    pagina->setObjectName("pagina");
    pagina->setGeometry(300, 0, 100, 100);
    auto *conteudo = new QWidget;
    // The page may stretch its content but not shrink it below this minimum, so 250 pixels stand
    // in a view of 100 and the sides are cut. The height of 50 fits.
    conteudo->setMinimumSize(250, 50);
    pagina->setWidget(conteudo);
    pagina->setWidgetResizable(true);
    // A combo box by its longest line, chosen or not.
    auto *frete = new QComboBox;
    frete->addItems({"0 - EMITENTE", "9 - SEM COBRANÇA"});
    // The line chosen is the first one, but the width must also hold "9 - SEM COBRANÇA".
    em(frete, 110)->setObjectName("frete");
    auto *curta = new QComboBox;
    curta->addItems({"S", "N"});
    em(curta, 60)->setObjectName("curta");
    // A label whole in its own room but below its panel's bottom.
    auto *painel = new QWidget(&janela);
    painel->setGeometry(300, 300, 200, 40);
    auto *baixo = new QLabel("Suporte: consulte o seu revendedor", painel);
    baixo->setObjectName("baixo");
    // At 30 in a panel 40 high only 10 pixels are left for the line; adjustSize gives the label
    // its full size, so its own box cuts nothing.
    baixo->move(10, 30);
    baixo->adjustSize();
    (new QLabel("vnFiscor", painel))->setObjectName("dentro");
    janela.show();
    digitado->setFocus();
    // Ends with the text and width of `fim`, but typed, which sets the edit's modified flag; it
    // must not be named.
    QTest::keyClicks(digitado, "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS");
    janela.setFocus();
    QStringList nomes;
    // The second word of each finding is the object name; the rest of the line is not compared.
    for (const QString &c : TextFit::TextosCortados(janela))
        nomes << c.section(u' ', 1, 1);
    // The order counts and is not that of creation: `baixo` was made near the end but comes before
    // `cpf`. A name may return, as `grade` does.
    EXPECT_EQ(Q(nomes), Q(QStringList{"cortado", "botao", "caixa", "baixo", "cpf", "chave", "natureza", "fim", "fone",
                                      "lista", "grade", "grade", "pagina", "frete"}));
    // At 110 pixels the box was named; at the width of its own size hint it must no longer be.
    frete->setMinimumWidth(frete->minimumSizeHint().width());   // what a layout gives it
    frete->resize(frete->minimumSizeHint());
    EXPECT_FALSE(TextFit::TextosCortados(janela).join(u'\n').contains("frete"))
        << Q(TextFit::TextosCortados(janela).join(u'\n'));
}
