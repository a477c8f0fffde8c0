// Every message box and input box of the program goes through this one
// service: windows call these functions, the installed handler shows the
// box (Qt dialogs by default) or, in tests, answers it from a script
// (box_script.h).
//
//   ShowMessage("AJUSTE PROCESSADO");
//   if (MessageDlg("Deseja enviar?", mtConfirmation, {mbYes, mbNo}) == mrYes) ...
//   QString n = InputBox("Sequencia", "Informe o numero", "15");
#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// One box as the program asks for it.
struct TBoxRequest {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder } kind = Message;
    QString text;  // the message, the input box's prompt, or the file dialog's filter
    QString title;
    TMsgDlgType type = mtCustom;
    std::vector<TMsgDlgBtn> buttons{mbOK};
    QString value; // the input box's initial text, the open or folder dialog's starting folder, the save dialog's proposed path
};

struct TBoxAnswer {
    TModalResult result = mrOk;
    QString value; // the input box's text, or the chosen file or folder, when answered with mrOk
};

class TBoxHandler {
public:
    virtual ~TBoxHandler() = default;
    virtual TBoxAnswer Show(const TBoxRequest &request) = 0;
};

// Shows one box through the installed handler (the file dialogs use it too).
TBoxAnswer AskBox(const TBoxRequest &request);

// Installs a handler (nullptr restores the Qt dialogs); returns the previous one.
TBoxHandler *SetBoxHandler(TBoxHandler *handler);

// The program's title; "vnFiscor" by default.
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();
// The title of ShowMessage boxes: that of the modal window open on top
// (each window's boxes carry its own title), else the program's.
QString BoxTitle();
// The title MessageDlg gives a box of that type ("Aviso", "Erro", ...).
QString MsgDlgTitle(TMsgDlgType type);

// A box with the text and an OK button, titled BoxTitle().
void ShowMessage(const QString &text);
TModalResult MessageDlg(const QString &text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons);
// A box with its own title.
TModalResult MessageBox(const QString &text, const QString &title, TMsgDlgType type,
                        std::initializer_list<TMsgDlgBtn> buttons);
// True and the typed text in value when confirmed; value is its initial text.
bool InputQuery(const QString &title, const QString &prompt, QString &value);
// The typed text, or the default when cancelled.
QString InputBox(const QString &title, const QString &prompt, const QString &defaultValue);
