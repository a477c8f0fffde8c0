// A scripted answerer of message and input boxes: installed for its
// lifetime, it expects the boxes in order, each by its exact text and
// title, answers them and logs every box shown. A box that was not
// expected, or one expected and never shown, is a failure with its text.
//
//   TBoxScript script;
//   script.Expect("Deseja enviar?", "Atenção", mrYes);
//   script.ExpectInput("Sequencia", "Informe o numero", "16");
//   script.ExpectOpenFile("Selecione o Certificado", "/srv/bd/NFCE.FDB");
//   script.ExpectSaveFile("Salvar Arquivo", "/tmp/sintegra.txt");
//   ... run the window ...
//   EXPECT_TRUE(script.Failures().isEmpty());   // box_script_test_support.h does this
//
// Made with OthersAnswered, it also answers the boxes it does not expect
// (with the answers given to AnswerOthers in turn, then OK) and only logs
// them: for boxes whose text comes from elsewhere, an engine's error or an
// authority's answer, which the test reads back from Texts() or Log().
//
//   TBoxScript boxes(TBoxScript::OthersAnswered);
//   boxes.AnswerOthers({{mrOk, "10"}});          // the first input box gets "10"
//   boxes.Texts();                               // {"Número Inicial", ...}
//
// ExpectShown lets an expected message box come up as the program shows it
// (Qt's box over the program's windows): while it is up, the screen - the box
// over the visible windows - is saved as a PNG and a look at the windows
// behind it runs; then its button is pressed.
//
//   script.ExpectShown("NENHUMA VERSÃO NOVA\r...", "vnRenova", dir + "/nenhuma.png",
//                      [&] { EXPECT_FALSE(frm.btAtuNow->isVisible()); });
//   script.ButtonTexts();                        // {"OK"}: the buttons of each box shown so
//
// RefuseWhile makes every box shown while a condition holds a failure,
// expected or not, answered as ever: for boxes that must never be shown
// over a blocked input.
//
//   boxes.RefuseWhile([&] { return ui.EntradaBloqueada(); }, "the input is blocked");
#pragma once

#include "platform/ui/message_boxes.h"

#include <QStringList>

#include <deque>
#include <functional>

class QMessageBox;

class TBoxScript : public TBoxHandler {
public:
    // What becomes of a box the script does not expect.
    enum TOthers { OthersFail, OthersAnswered };

    explicit TBoxScript(TOthers others = OthersFail);
    ~TBoxScript() override;
    TBoxScript(const TBoxScript &) = delete;
    TBoxScript &operator=(const TBoxScript &) = delete;

    void Expect(const QString &text, const QString &title, TModalResult answer = mrOk);
    // The same box shown by Qt, saved as `png` while `whileShown` runs, then answered.
    void ExpectShown(const QString &text, const QString &title, const QString &png,
                     std::function<void()> whileShown = {}, TModalResult answer = mrOk);
    // The button texts of the boxes shown by ExpectShown, in turn.
    const QStringList &ButtonTexts() const { return buttonTexts_; }
    // A message box of a failure: the context line, a line break ("\r") and
    // the error's own text, whatever it says (but not empty).
    void ExpectFailure(const QString &context, const QString &title, TModalResult answer = mrOk);
    // A message box whose first line is `line`, whatever the lines after it
    // say (read back from Texts()): a protocol the authority gave.
    void ExpectFirstLine(const QString &line, const QString &title, TModalResult answer = mrOk)
    {
        ExpectFailure(line, title, answer);
    }
    // An input box by its prompt and title, answered with the text (mrOk)
    // or cancelled (answer mrCancel).
    void ExpectInput(const QString &prompt, const QString &title, const QString &typed,
                     TModalResult answer = mrOk);

    // A file dialog by its title, answered with the chosen file (mrOk) or
    // cancelled (answer mrCancel).
    void ExpectOpenFile(const QString &title, const QString &chosen, TModalResult answer = mrOk);
    // A save dialog by its title, likewise; Proposed() gives the path it offered.
    void ExpectSaveFile(const QString &title, const QString &chosen, TModalResult answer = mrOk);
    const QString &Proposed() const { return proposed_; }
    // A folder dialog by its title, answered the same way.
    void ExpectFolder(const QString &title, const QString &chosen, TModalResult answer = mrOk);

    // Every box shown while the condition holds is a failure naming `what`.
    void RefuseWhile(std::function<bool()> condition, const QString &what)
    {
        refuseWhile_ = std::move(condition);
        refuseWhat_ = what;
    }

    TBoxAnswer Show(const TBoxRequest &request) override;

    // With OthersAnswered: the answers of the unexpected boxes, in turn (then OK).
    void AnswerOthers(std::deque<TBoxAnswer> answers) { others_ = std::move(answers); }

    // Every box shown, as "title | text"; its text alone; and both emptied.
    const QStringList &Log() const { return log_; }
    const QStringList &Texts() const { return texts_; }
    void ClearLog()
    {
        log_.clear();
        texts_.clear();
    }
    // Unexpected boxes so far, and then the expected boxes not yet shown.
    QStringList Failures() const;

private:
    struct Step {
        TBoxRequest::Kind kind;
        QString text, title, typed;
        TModalResult answer;
        bool withCause = false; // text is the context line of a failure
        QString png = {};       // ExpectShown: the picture of the screen
        std::function<void()> whileShown = {};
    };
    // Shows the request by Qt's box; takes the picture and answers it once it is up.
    TBoxAnswer ShowByQt(const TBoxRequest &request, const Step &step);
    void Photograph(QMessageBox &box, const Step &step);
    std::deque<Step> pending_;
    TOthers othersMode_;
    std::deque<TBoxAnswer> others_;
    QStringList log_;
    QStringList texts_;
    QStringList unexpected_;
    QStringList buttonTexts_;
    QString proposed_;
    std::function<bool()> refuseWhile_;
    QString refuseWhat_;
    TBoxHandler *previous_;
};
