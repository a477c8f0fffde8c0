#include "platform/ui/edit_mask.h"

#include "platform/ui/message_boxes.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {

// Positions not filled show as blanks: "(11)33335555 " reads whole, and an
// empty date shows "  /  /    ".
constexpr QChar kBlank = u' ';

// The mask characters and Qt's for each; the other characters of Qt's mask
// language are escaped so that they stay literals.
QChar QtMaskChar(QChar c)
{
    switch (c.unicode()) {
    case u'9': return u'0';  // optional digit
    case u'0': return u'9';  // required digit
    case u'A': return u'N';  // required letter or digit
    case u'a': return u'n';  // optional letter or digit
    case u'>': return u'>';  // the letters that follow in upper case
    default: return {};
    }
}

bool HasRequiredPositions(const QString &mask)
{
    return mask.contains(u'0') || mask.contains(u'A');
}

// Refuses to let an edited, incomplete edit go; Esc restores its text.
class RequiredMaskFilter : public QObject {
public:
    explicit RequiredMaskFilter(QLineEdit *edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!Passing(static_cast<QFocusEvent *>(event)) && left_) {
                onEntry_ = edit_->text();
                left_ = false;
            }
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && edit_->isModified()) {
                edit_->setText(onEntry_);
                return true;
            }
            break;
        case QEvent::FocusOut:
            if (Passing(static_cast<QFocusEvent *>(event)) || checking_)
                break;
            if (!edit_->isModified() || edit_->hasAcceptableInput()) {
                left_ = true;
            } else {
                // As an exit handler that keeps the focus: the control the
                // user went to gets no focus-in.
                checking_ = true;
                QPointer<QObject> alive(this);
                edit_->setFocus(Qt::OtherFocusReason);
                ShowMessage(QString::fromUtf16(kMascaraIncompleta));
                if (alive)
                    checking_ = false;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool Passing(const QFocusEvent *e)
    {
        return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    }

    QLineEdit *edit_;
    QString onEntry_;
    bool checking_ = false;
    bool left_ = true;   // the focus left the edit (a refused exit does not count)
};

// Puts the cursor of an edit with nothing typed at its first position,
// wherever the click landed, so that typing fills the mask from its start.
class EmptyMaskStartFilter : public QObject {
public:
    EmptyMaskStartFilter(QLineEdit *edit, const QString &literals) : QObject(edit), edit_(edit), literals_(literals)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && NothingTyped() && !edit_->hasSelectedText())
            edit_->setCursorPosition(0);
        return false;
    }

private:
    // The text holds the mask's literals alone (Qt drops the blanks from it).
    bool NothingTyped() const
    {
        const QString t = edit_->text();
        return std::all_of(t.begin(), t.end(), [this](QChar c) { return literals_.contains(c); });
    }

    QLineEdit *edit_;
    const QString literals_;   // the mask's literal characters
};

} // namespace

void SetEditMask(QLineEdit *edit, const QString &mask)
{
    QString qt;
    QString literals;
    for (QChar c : mask) {
        if (const QChar q = QtMaskChar(c); !q.isNull()) {
            qt += q;
            continue;
        }
        literals += c;
        if (QStringLiteral("AaNnXx0Dd#HhBb><!;[]{}\\9").contains(c))
            qt += u'\\';
        qt += c;
    }
    edit->setInputMask(qt + u';' + kBlank);
    new EmptyMaskStartFilter(edit, literals);
    if (HasRequiredPositions(mask))
        new RequiredMaskFilter(edit);
}

QString MaskedText(const QLineEdit *edit)
{
    if (edit->inputMask().isEmpty())
        return edit->text();
    return edit->displayText();
}

void SetMaskedText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
}
