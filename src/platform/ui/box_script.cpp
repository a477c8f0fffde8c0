/*
 * Answers the application's modal boxes from a script, so that a test runs without a user.
 * Constructing a TBoxScript installs it as the box handler and destroying it puts the previous
 * handler back. The Expect methods queue steps, and Show() compares each box with the front of
 * that queue, consuming the step only on a match. A step with a picture path is shown by Qt,
 * photographed and then clicked. Mismatches gather in unexpected_, which Failures() returns
 * together with the steps still queued.
 */
#include "platform/ui/box_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace {

// File and folder dialogs are described by title alone; an input gives "input Title | Prompt" and
// a message "Title | Text".
QString Describe(TBoxRequest::Kind kind, const QString &title, const QString &text)
{
    if (kind == TBoxRequest::OpenFile)
        return QStringLiteral("file ") + title;
    if (kind == TBoxRequest::SaveFile)
        return QStringLiteral("save file ") + title;
    if (kind == TBoxRequest::Folder)
        return QStringLiteral("folder ") + title;
    return (kind == TBoxRequest::Input ? QStringLiteral("input ") : QString()) + title + QStringLiteral(" | ") + text;
}

} // namespace

// SetBoxHandler hands back the handler it replaces, so nested scripts must be destroyed in reverse
// order of creation.
TBoxScript::TBoxScript(TOthers others) : othersMode_(others), previous_(SetBoxHandler(this)) {}

TBoxScript::~TBoxScript() { SetBoxHandler(previous_); }

void TBoxScript::Expect(const QString &text, const QString &title, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Message, text, title, QString(), answer});
}

void TBoxScript::ExpectShown(const QString &text, const QString &title, const QString &png,
                             std::function<void()> whileShown, TModalResult answer)
{
    // The false is withCause: the text must match exactly. A non-empty png is what sends the step
    // through ShowByQt.
    pending_.push_back({TBoxRequest::Message, text, title, QString(), answer, false, png, std::move(whileShown)});
}

void TBoxScript::ExpectFailure(const QString &context, const QString &title, TModalResult answer)
{
    // The final true makes the context a prefix, to be followed by '\r' and a cause.
    pending_.push_back({TBoxRequest::Message, context, title, QString(), answer, true});
}

void TBoxScript::ExpectInput(const QString &prompt, const QString &title, const QString &typed, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Input, prompt, title, typed, answer});
}

void TBoxScript::ExpectOpenFile(const QString &title, const QString &chosen, TModalResult answer)
{
    pending_.push_back({TBoxRequest::OpenFile, QString(), title, chosen, answer});
}

void TBoxScript::ExpectSaveFile(const QString &title, const QString &chosen, TModalResult answer)
{
    pending_.push_back({TBoxRequest::SaveFile, QString(), title, chosen, answer});
}

void TBoxScript::ExpectFolder(const QString &title, const QString &chosen, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Folder, QString(), title, chosen, answer});
}

TBoxAnswer TBoxScript::Show(const TBoxRequest &r)
{
    log_ << Describe(r.kind, r.title, r.text);
    texts_ << r.text;
    // Records the failure but goes on, so the box still gets its answer.
    if (refuseWhile_ && refuseWhile_())
        unexpected_ << QStringLiteral("box shown while ") + refuseWhat_ + QStringLiteral(": ") +
                           Describe(r.kind, r.title, r.text);
    const bool dialog =
        r.kind == TBoxRequest::OpenFile || r.kind == TBoxRequest::SaveFile || r.kind == TBoxRequest::Folder;
    if (r.kind == TBoxRequest::SaveFile)
        proposed_ = r.value;
    // Only the front step is tried, so boxes must come in the order expected; a mismatch leaves
    // the step queued.
    if (!pending_.empty()) {
        const Step &s = pending_.front();
        // With context "Erro", the text "Erro\rdisco cheio" matches, while "Erro" and "Erro\r" do
        // not, as a cause has to follow. Dialogs skip the text comparison because their steps
        // store none.
        const QString causeAfter = s.text + u'\r';
        const bool sameText = s.withCause ? r.text.startsWith(causeAfter) && r.text.size() > causeAfter.size()
                                          : s.text == r.text || dialog;
        if (s.kind == r.kind && sameText && s.title == r.title) {
            if (!s.png.isEmpty()) {
                // Copied because s refers to the queue element that pop_front destroys.
                const Step shown = s;
                pending_.pop_front();
                return ShowByQt(r, shown);
            }
            // The scripted value is returned only with mrOk. Under another answer a dialog yields
            // an empty value, and other boxes the value they were asked with.
            const QString unchanged = dialog ? QString() : r.value;
            const TBoxAnswer a{s.answer, s.answer == mrOk ? s.typed : unchanged};
            pending_.pop_front();
            return a;
        }
    }
    // In this mode an unmatched box is no failure: it takes the next queued answer, or a default
    // TBoxAnswer when none is left.
    if (othersMode_ == OthersAnswered) {
        if (others_.empty())
            return {};
        const TBoxAnswer a = others_.front();
        others_.pop_front();
        return a;
    }
    unexpected_ << QStringLiteral("unexpected box: ") + Describe(r.kind, r.title, r.text);
    return {mrCancel, r.value};
}

TBoxAnswer TBoxScript::ShowByQt(const TBoxRequest &r, const Step &step)
{
    // Waits, event by event, for Qt's box to be up (a few seconds at most).
    auto espera = std::make_shared<std::function<void(int)>>();
    *espera = [this, step, espera](int restam) {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
            Photograph(*box, step);
            return;
        }
        if (restam > 0)
            QTimer::singleShot(10, [espera, restam] { (*espera)(restam - 1); });
        else
            unexpected_ << QStringLiteral("Qt's box never came up: ") + step.text;
    };
    // Queued before AskBox so that it runs from the event loop while the box is up; 500 retries 10
    // ms apart make about five seconds.
    QTimer::singleShot(0, [espera] { (*espera)(500); });
    // With no handler installed, AskBox shows Qt's own box instead of coming back to Show().
    SetBoxHandler(nullptr);
    const TBoxAnswer a = AskBox(r);
    SetBoxHandler(this);
    return a;
}

void TBoxScript::Photograph(QMessageBox &box, const Step &step)
{
    // The visible windows behind, then the box, where each stands.
    QRect area = box.frameGeometry();
    QList<QWidget *> behind;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible()) {
            behind << w;
            // The area grows to enclose each window, and its top left becomes the picture's
            // origin: with the area at (100, 50), a box at (300, 200) is drawn at (200, 150).
            area |= w->geometry();
        }
    QPixmap shot(area.size());
    shot.fill(Qt::darkGray);
    {
        // The inner scope ends the painter before the pixmap is saved.
        QPainter p(&shot);
        for (QWidget *w : behind)
            p.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
        p.drawPixmap(box.geometry().topLeft() - area.topLeft(), box.grab());
    }
    if (!shot.save(step.png, "PNG"))
        unexpected_ << QStringLiteral("picture not saved: ") + step.png;
    // Runs before the click below, which closes the box.
    if (step.whileShown)
        step.whileShown();
    // Drops the mnemonic marker, so "&Sim" is kept as "Sim".
    for (QAbstractButton *b : box.buttons())
        buttonTexts_ << b->text().remove(u'&');
    // Answers other than yes, no and cancel press OK.
    const QMessageBox::StandardButton botao = step.answer == mrYes      ? QMessageBox::Yes
                                              : step.answer == mrNo     ? QMessageBox::No
                                              : step.answer == mrCancel ? QMessageBox::Cancel
                                                                        : QMessageBox::Ok;
    // A box lacking that button is rejected, so it closes all the same.
    if (QAbstractButton *b = box.button(botao))
        b->click();
    else
        box.reject();
}

// Call it after the last expected box, since steps still queued count as failures. The "\\r"
// prints as a visible backslash and r, not as a carriage return.
QStringList TBoxScript::Failures() const
{
    QStringList all = unexpected_;
    for (const Step &s : pending_)
        all << QStringLiteral("box never shown: ") +
                   Describe(s.kind, s.title, s.withCause ? s.text + QStringLiteral("\\r<cause>") : s.text);
    return all;
}
