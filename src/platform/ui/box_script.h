// A scripted answerer of message and input boxes: installed for its
// lifetime, it expects the boxes in order, each by its exact text and
// title, answers them and logs every box shown. A box that was not
// expected, or one expected and never shown, is a failure with its text.
//
//   TBoxScript script;
//   script.Expect("Deseja enviar?", "Atenção", mrYes);
//   script.ExpectInput("Sequencia", "Informe o numero", "16");
//   script.ExpectOpenFile("Selecione o Certificado", "/srv/bd/NFCE.FDB");
//   ... run the window ...
//   EXPECT_TRUE(script.Failures().isEmpty());   // box_script_test_support.h does this
#pragma once

#include "platform/ui/message_boxes.h"

#include <QStringList>

#include <deque>

class TBoxScript : public TBoxHandler {
public:
    TBoxScript();
    ~TBoxScript() override;
    TBoxScript(const TBoxScript &) = delete;
    TBoxScript &operator=(const TBoxScript &) = delete;

    void Expect(const QString &text, const QString &title, TModalResult answer = mrOk);
    // An input box by its prompt and title, answered with the text (mrOk)
    // or cancelled (answer mrCancel).
    void ExpectInput(const QString &prompt, const QString &title, const QString &typed,
                     TModalResult answer = mrOk);

    // A file dialog by its title, answered with the chosen file (mrOk) or
    // cancelled (answer mrCancel).
    void ExpectOpenFile(const QString &title, const QString &chosen, TModalResult answer = mrOk);
    // A folder dialog by its title, answered the same way.
    void ExpectFolder(const QString &title, const QString &chosen, TModalResult answer = mrOk);

    TBoxAnswer Show(const TBoxRequest &request) override;

    // Every box shown, as "title | text".
    const QStringList &Log() const { return log_; }
    // Unexpected boxes so far, and then the expected boxes not yet shown.
    QStringList Failures() const;

private:
    struct Step {
        TBoxRequest::Kind kind;
        QString text, title, typed;
        TModalResult answer;
    };
    std::deque<Step> pending_;
    QStringList log_;
    QStringList unexpected_;
    TBoxHandler *previous_;
};
