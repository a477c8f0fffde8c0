/*
 * Turns message, input, file and folder boxes into one request that AskBox passes to a handler.
 * The public functions choose the title, type and buttons and read the answer back. An installed
 * handler takes the request in place of the Qt dialogs, which is how code can run without anyone
 * to answer. The handler and the application title are held in function-level statics, shared by
 * the whole program.
 */
#include "platform/ui/message_boxes.h"

#include "platform/ui/focus_return.h"
#include "platform/ui/input_block.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButton QtButton(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    }
    // Reached only by a value outside the enumeration.
    return QMessageBox::Ok;
}

TModalResult ResultOf(int qtButton)
{
    switch (qtButton) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Abort: return mrAbort;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Ignore: return mrIgnore;
    // Any result without a button of its own counts as a cancel, so an unknown answer is never
    // taken as consent.
    default: return mrCancel;
    }
}

QMessageBox::Icon QtIcon(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// The Qt dialogs, modal on the active window.
class QtBoxHandler : public TBoxHandler {
public:
    TBoxAnswer Show(const TBoxRequest &r) override
    {
        // With no active window the parent is null, and the dialog opens on its own.
        QWidget *parent = QApplication::activeWindow();
        if (r.kind == TBoxRequest::OpenFile) {
            const QString f = QFileDialog::getOpenFileName(parent, r.title, r.value, r.text);
            // Qt reports a cancelled file dialog as an empty path. For files, the request's text
            // is the name filter and its value the starting path.
            return f.isEmpty() ? TBoxAnswer{mrCancel, QString()} : TBoxAnswer{mrOk, f};
        }
        if (r.kind == TBoxRequest::SaveFile) {
            const QString f = QFileDialog::getSaveFileName(parent, r.title, r.value, r.text);
            return f.isEmpty() ? TBoxAnswer{mrCancel, QString()} : TBoxAnswer{mrOk, f};
        }
        if (r.kind == TBoxRequest::Folder) {
            // The dialog offers to create a folder.
            const QString d = QFileDialog::getExistingDirectory(parent, r.title, r.value);
            return d.isEmpty() ? TBoxAnswer{mrCancel, QString()} : TBoxAnswer{mrOk, d};
        }
        if (r.kind == TBoxRequest::Input) {
            QInputDialog dlg(parent);
            dlg.setWindowTitle(r.title);
            dlg.setLabelText(r.text);
            dlg.setTextValue(r.value);
            // Room for the whole title beside the title bar's buttons.
            constexpr int kBotoesDaBarra = 150;
            // A dialog sizes itself to its contents, not to its title, so a long title over a
            // short prompt would be cut.
            dlg.setMinimumWidth(dlg.fontMetrics().horizontalAdvance(r.title) + kBotoesDaBarra);
            const bool ok = dlg.exec() == QDialog::Accepted;
            // A cancel gives back the starting value, not what was typed.
            return ok ? TBoxAnswer{mrOk, dlg.textValue()} : TBoxAnswer{mrCancel, r.value};
        }
        QMessageBox box(QtIcon(r.type), r.title, r.text, QMessageBox::NoButton, parent);
        for (TMsgDlgBtn b : r.buttons)
            box.addButton(QtButton(b));
        return {ResultOf(box.exec()), QString()};
    }
};

// Returns the pointer itself by reference, so SetBoxHandler can assign through it. The handler is
// not owned and must live as long as it is installed.
TBoxHandler *&Installed()
{
    static TBoxHandler *handler = nullptr;
    return handler;
}

QString &Title()
{
    static QString title = QStringLiteral("vnFiscor");
    return title;
}

} // namespace

TBoxAnswer AskBox(const TBoxRequest &r)
{
    const TInputBlockPause pausa;   // a box under the input block can be answered
    if (TBoxHandler *h = Installed())
        return h->Show(r);
    // Locals end in reverse order: first the focus goes back, while the pause still keeps the
    // windows enabled, and then the pause ends. In the opposite order the focus would be given to
    // a disabled window, which cannot take it. An installed handler returns before this point.
    const TFocoDeVolta foco;   // the opener active again, its control focused
    QtBoxHandler qt;
    return qt.Show(r);
}

// Returns the former handler so that the caller can put it back; null brings the Qt dialogs back.
TBoxHandler *SetBoxHandler(TBoxHandler *handler)
{
    TBoxHandler *previous = Installed();
    Installed() = handler;
    return previous;
}

void SetApplicationTitle(const QString &title) { Title() = title; }
QString ApplicationTitle() { return Title(); }

// A box opened from a titled modal window carries that window's title. It is read before the box
// opens, since the box would then be the active modal widget itself.
QString BoxTitle()
{
    if (const QWidget *janela = QApplication::activeModalWidget(); janela && !janela->windowTitle().isEmpty())
        return janela->windowTitle();
    return ApplicationTitle();
}

QString MsgDlgTitle(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Aviso");
    case mtError: return QStringLiteral("Erro");
    case mtInformation: return QStringLiteral("Informação");
    case mtConfirmation: return QStringLiteral("Confirmação");
    // A custom box has no caption of its own and takes the one from BoxTitle.
    case mtCustom: break;
    }
    return BoxTitle();
}

void ShowMessage(const QString &text)
{
    AskBox({TBoxRequest::Message, text, BoxTitle(), mtCustom, {mbOK}, QString()});
}

TModalResult MessageDlg(const QString &text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons)
{
    return MessageBox(text, MsgDlgTitle(type), type, buttons);
}

TModalResult MessageBox(const QString &text, const QString &title, TMsgDlgType type,
                        std::initializer_list<TMsgDlgBtn> buttons)
{
    return AskBox({TBoxRequest::Message, text, title, type, buttons, QString()}).result;
}

bool InputQuery(const QString &title, const QString &prompt, QString &value)
{
    // The request takes the prompt before the title, the reverse of this function's parameters.
    const TBoxAnswer a = AskBox({TBoxRequest::Input, prompt, title, mtCustom, {mbOK, mbCancel}, value});
    if (a.result != mrOk)
        return false;
    // The caller's value changes only on OK. An empty text confirmed with OK still returns true
    // and empties it.
    value = a.value;
    return true;
}

QString InputBox(const QString &title, const QString &prompt, const QString &defaultValue)
{
    QString v = defaultValue;
    // The caller cannot tell a cancel from an OK on the unchanged default; InputQuery makes that
    // difference.
    return InputQuery(title, prompt, v) ? v : defaultValue;
}
